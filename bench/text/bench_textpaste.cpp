// How long a large paste holds the window in each tab that takes pastes (the text compare with
// editing on, the merge tab's merged text, the editor), and its undo and redo: for each it prints
// the longest gap between two turns of the event loop from the key press until the whole text is
// in (or out again), then until the text compare's other pane has its filler rows again, and the
// times that took. Run offscreen, with the sizes in megabytes:
//   QT_QPA_PLATFORM=offscreen build/bench/text/bench_textpaste 10 40
// A name after the sizes ("compare", "merge", "editor") measures that tab alone.
#include "CppLines.h"
#include "LoopWatch.h"
#include "TimedApplication.h"
#include "core/ComparePaths.h"
#include "text/TextComparePanes.h"
#include "text/TextCompareWidget.h"
#include "text/TextEditWidget.h"
#include "text/ThreeWayMergeWidget.h"
#include "textview/DiffTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <memory>

namespace {

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(target, &up);
}

// A tab with its editable pane holding three short lines, the cursor at the end.
struct PastingTab {
    std::unique_ptr<QWidget> tab;
    QPlainTextEdit* pane = nullptr;
    // The text compare's other pane, which its re-compare gives a filler row for each line pasted.
    QPlainTextEdit* other = nullptr;

    // What follows a change of the pane is done: the other pane's rows match its rows again.
    bool settled() const { return !other || other->document()->blockCount() == pane->document()->blockCount(); }
};

PastingTab openTab(const QString& kind, const QTemporaryDir& dir)
{
    PastingTab made;
    if (kind == QLatin1String("compare")) {
        auto* widget = new TextCompareWidget;
        made.tab.reset(widget);
        widget->resize(1400, 900);
        widget->show();
        widget->pathEdit(Side::Left)->setText(writeBenchFile(dir, QStringLiteral("a.cpp"), cppLines(3, false)));
        widget->pathEdit(Side::Right)->setText(writeBenchFile(dir, QStringLiteral("b.cpp"), cppLines(3, true)));
        widget->onCompare();
        while (widget->isComparing())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        widget->switchEditing(true);
        made.pane = widget->findChild<TextComparePanes*>()->pane(Side::Left);
        made.other = widget->findChild<TextComparePanes*>()->pane(Side::Right);
    } else if (kind == QLatin1String("merge")) {
        auto* widget = new ThreeWayMergeWidget;
        made.tab.reset(widget);
        widget->resize(1400, 900);
        widget->show();
        ComparePaths paths;
        paths.base = writeBenchFile(dir, QStringLiteral("base.cpp"), cppLines(3, false));
        paths.path[Side::Left] = writeBenchFile(dir, QStringLiteral("left.cpp"), cppLines(3, true));
        paths.path[Side::Right] = writeBenchFile(dir, QStringLiteral("right.cpp"), cppLines(3, false));
        widget->startWithPaths(paths);
        while (widget->isMerging())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        made.pane = widget->findChild<QPlainTextEdit*>(QStringLiteral("mergedEdit"));
    } else {
        made.tab = std::make_unique<TextEditWidget>();
        made.tab->resize(1400, 900);
        made.tab->show();
        made.pane = made.tab->findChild<QPlainTextEdit*>();
        made.pane->setPlainText(QString::fromLatin1(cppLines(3, false)));
    }
    made.pane->setFocus();
    made.pane->moveCursor(QTextCursor::End);
    waitMs(300);
    return made;
}

// Presses the key and lets the loop run until `inOrOut`, then on until `settled`; prints the
// longest gap until the text was in (or out) and until all was settled, and the times taken.
void timeKey(QTextStream& out, const char* what, QWidget* target, int key, Qt::KeyboardModifiers modifiers,
             const std::function<bool()>& inOrOut, const std::function<bool()>& settled)
{
    LoopWatch watch;
    watch.start();
    TimedApplication* app = TimedApplication::instance();
    app->watchTimer = &watch.timer;
    app->slowest.clear();
    app->recording = true;
    QElapsedTimer taken;
    taken.start();
    press(target, key, modifiers);
    const double keyMs = taken.nsecsElapsed() / 1e6;
    while (!inOrOut())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double textMs = taken.nsecsElapsed() / 1e6;
    const double textGapMs = watch.longestMs();
    while (!settled())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = taken.nsecsElapsed() / 1e6;
    // The turn after the last step, so that a step that ended the wait is counted too.
    QCoreApplication::processEvents();
    app->recording = false;
    out << "    " << what << ": longest gap " << qRound(textGapMs) << " ms (the key itself " << qRound(keyMs)
        << " ms), text done in " << qRound(textMs) << " ms; with what follows, longest gap " << qRound(watch.longestMs())
        << " ms, done in " << qRound(ms) << " ms" << Qt::endl;
    // What held the window longest, to tell which step to look at.
    for (const Delivery& slow : app->slowest)
        out << "      " << qRound(slow.ms) << " ms: event " << slow.eventType << " to " << slow.receiver.c_str() << Qt::endl;
}

void run(const QString& kind, int megabytes, QTextStream& out)
{
    QTemporaryDir dir;
    PastingTab tab = openTab(kind, dir);
    QTextDocument* document = tab.pane->document();
    const QByteArray line = "    int value = compute(alpha, \"beta\", gamma); // a pasted line of code\n";
    const QString pasted = QString::fromLatin1(line.repeated(qsizetype(megabytes) * 1024 * 1024 / line.size()));
    QGuiApplication::clipboard()->setText(pasted);
    const int before = document->characterCount();
    const int after = before + int(pasted.size());
    out << "  " << kind << ", " << megabytes << " MB (" << pasted.count(QLatin1Char('\n')) << " lines)" << Qt::endl;
    const auto settled = [&] { return tab.settled(); };
    timeKey(out, "paste", tab.pane, Qt::Key_V, Qt::ControlModifier, [&] { return document->characterCount() >= after; },
            settled);
    waitMs(1500);
    timeKey(out, "undo", tab.pane, Qt::Key_Z, Qt::ControlModifier,
            [&] { return document->characterCount() <= before + 8; }, settled);
    waitMs(1500);
    timeKey(out, "redo", tab.pane, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier,
            [&] { return document->characterCount() >= after; }, settled);
    waitMs(1500);
}

} // namespace

int main(int argc, char** argv)
{
    TimedApplication app(argc, argv);
    QTextStream out(stdout);
    QList<int> sizes;
    QStringList kinds;
    for (int i = 1; i < argc; ++i) {
        bool number = false;
        const int size = QByteArray(argv[i]).toInt(&number);
        if (number)
            sizes << size;
        else
            kinds << QString::fromLocal8Bit(argv[i]);
    }
    if (sizes.isEmpty())
        sizes = {10, 40};
    if (kinds.isEmpty())
        kinds = {QStringLiteral("compare"), QStringLiteral("merge"), QStringLiteral("editor")};
    out << "Paste, undo and redo of a large text, longest event-loop gap:" << Qt::endl;
    for (const QString& kind : kinds) {
        for (const int size : sizes)
            run(kind, size, out);
    }
    return 0;
}
