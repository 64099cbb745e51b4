// How long the text compare holds the window while a user edits a 100,000-line pair: typing a
// word into a line (the live re-compare that follows it), the same a dozen times over both panes
// (the longest and the typical of those), typing a line that becomes a removed and added pair,
// and Ctrl+End / Ctrl+Home with editing off and on, and a search typed into the find bar one
// key at a time. For each it prints the longest gap between two turns of the event loop from the
// key press until the re-compare (or the search's count) is shown. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/bench/text/bench_textcompare_typing
// With a number of lines (such as 250000), a pair of that size; past the tab's limit for editable
// panes (such as 1000000) only the find bar and the keys with editing off, in the read-only rows.
#include "LoopWatch.h"
#include "CppLines.h"
#include "text/TextCompareFindBar.h"
#include "text/TextComparePanes.h"
#include "text/TextCompareWidget.h"
#include "textview/DiffRowsView.h"
#include "textview/DiffTextEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>

namespace {

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &up);
}

// Types `text` at the end of row `row` of the pane, one key every 60 ms as a quick typist does,
// then waits for the re-compare; returns the longest event-loop gap from the first key on.
double typeAndWait(TextCompareWidget& widget, DiffTextEdit* pane, int row, const QString& text)
{
    QTextCursor cursor(pane->document()->findBlockByNumber(row));
    cursor.movePosition(QTextCursor::EndOfBlock);
    pane->setTextCursor(cursor);
    pane->setFocus();
    LoopWatch watch;
    watch.start();
    for (const QChar c : text) {
        press(pane, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        waitMs(60);
    }
    waitMs(2500); // the re-compare after the pause, and whatever follows it
    (void)widget;
    return watch.longestMs();
}

double keyGap(QAbstractScrollArea* pane, int key)
{
    LoopWatch watch;
    watch.start();
    QElapsedTimer t;
    t.start();
    press(pane, key, Qt::ControlModifier);
    pane->repaint();
    const double pressMs = t.nsecsElapsed() / 1e6;
    waitMs(300);
    return qMax(pressMs, watch.longestMs());
}

// Types `text` into the find bar one key every 60 ms; the longest event-loop gap from the first
// key until the count of the last one shows, which `found` takes.
double findKeysGap(TextCompareWidget& widget, const QString& text, QString* found)
{
    widget.onFind();
    QLineEdit* findEdit = nullptr;
    for (QLineEdit* edit : widget.findChildren<QLineEdit*>()) {
        if (edit->placeholderText() == QLatin1String("Enter search text..."))
            findEdit = edit;
    }
    findEdit->clear();
    waitMs(300);
    QString count;
    const auto counted = [&widget, &count]() {
        for (QLabel* label : widget.findChildren<QLabel*>()) {
            if (label->text().startsWith(QLatin1String("L: "))) {
                count = label->text();
                return true;
            }
        }
        return false;
    };
    LoopWatch watch;
    watch.start();
    for (const QChar c : text) {
        press(findEdit, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        waitMs(60);
    }
    while (!counted())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    waitMs(300);
    *found = count;
    return watch.longestMs();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const auto write = [&dir](const QString& name, const QByteArray& bytes) { return writeBenchFile(dir, name, bytes); };
    const int lines = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const QString left = write(QStringLiteral("a.cpp"), cppLines(lines, false));
    const QString right = write(QStringLiteral("b.cpp"), cppLines(lines, true));

    TextCompareWidget widget;
    widget.resize(1400, 900);
    widget.show();
    widget.pathEdit(Side::Left)->setText(left);
    widget.pathEdit(Side::Right)->setText(right);
    widget.onCompare();
    const TextComparePanes* views = widget.findChild<TextComparePanes*>();
    const auto loading = [&widget, views]() {
        if (widget.isComparing())
            return true;
        for (const Side side : kBothSides) {
            if (views->rowsView(side)->isVisible())
                return views->rowsView(side)->rowCount() == 0;
        }
        return !views->pane(Side::Left)->allRowsShown() || !views->pane(Side::Right)->allRowsShown();
    };
    while (loading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // While editing is off the rows are shown read-only; past the tab's limit for editable panes
    // only find and the keys apply to them.
    const bool findOnly = views->rowsReadOnly() && views->rowsView(Side::Left)->rowCount() > TextCompareWidget::kReadOnlyRowLimit;
    waitMs(findOnly ? 5000 : 1500);

    out << QLocale::c().toString(lines) << "-line pair, longest event-loop gap:" << Qt::endl;
    for (const QString& text : {QStringLiteral("compute"), QStringLiteral("value4242"), QStringLiteral("zqxj")}) {
        QString found;
        const double gap = findKeysGap(widget, text, &found);
        out << "  find, one key at a time, \"" << text << "\" (" << found << "): " << qRound(gap) << " ms"
            << Qt::endl;
    }
    widget.findChild<TextCompareFindBar*>()->close();
    out << "  Ctrl+End, editing off: " << qRound(keyGap(views->rowsView(Side::Left), Qt::Key_End)) << " ms" << Qt::endl;
    out << "  Ctrl+Home, editing off: " << qRound(keyGap(views->rowsView(Side::Left), Qt::Key_Home)) << " ms" << Qt::endl;
    if (findOnly)
        return 0;
    widget.switchEditing(true);
    while (!views->pane(Side::Left)->allRowsShown() || !views->pane(Side::Right)->allRowsShown())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    waitMs(1500);
    out << "  Ctrl+End, editing on: " << qRound(keyGap(views->pane(Side::Left), Qt::Key_End)) << " ms" << Qt::endl;
    out << "  Ctrl+Home, editing on: " << qRound(keyGap(views->pane(Side::Left), Qt::Key_Home)) << " ms" << Qt::endl;
    // The lines typed into are placed as in the 100,000-line pair, in proportion to the pair's size.
    const auto at = [lines](int per100k) { return int(qint64(lines) * per100k / 100000); };
    out << "  typing a word in line " << QLocale::c().toString(at(50000)) << " and the re-compare after it: "
        << qRound(typeAndWait(widget, views->pane(Side::Left), at(50000), QStringLiteral("abc"))) << " ms" << Qt::endl;
    QList<double> rounds;
    for (int round = 0; round < 12; ++round) {
        DiffTextEdit* pane = views->pane(round % 2 == 0 ? Side::Right : Side::Left);
        rounds << typeAndWait(widget, pane, at(8000 + 7000 * round), QStringLiteral("word"));
    }
    std::sort(rounds.begin(), rounds.end());
    out << "  typing a word, 12 times over both panes: longest " << qRound(rounds.last()) << " ms, typical (median) "
        << qRound((rounds[5] + rounds[6]) / 2) << " ms" << Qt::endl;
    out << "  typing that makes line " << QLocale::c().toString(at(60000)) << " a removed and added pair: "
        << qRound(typeAndWait(widget, views->pane(Side::Left), at(60000), QStringLiteral(" xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx")))
        << " ms" << Qt::endl;
    return 0;
}
