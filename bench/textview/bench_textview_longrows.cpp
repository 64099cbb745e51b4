// Scrolls a pair of views a page at a time through rows of a given length, equal or with every
// other row changed in a tenth of its characters, and prints the average and worst time a page
// holds the window, for the read-only rows views and for the editable panes: pages back to back,
// and pages a reader turns, with the window left to itself for a moment between two. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/bench/textview/bench_textview_longrows 400 10000 200
// (the number of rows, then one or more row lengths).
#include "diff/DiffLine.h"
#include "diff/DiffRows.h"
#include "textview/DiffRowsView.h"
#include "textview/DiffTextEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QHBoxLayout>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

// Words of code, so that the shaping of a row costs what a real one does.
QString codeText(int length, QRandomGenerator& random)
{
    static const char* const words[] = {"value", "= ", "compute(", "alpha", ", ", "beta", ");", " // ", "return ",
                                        "index", "+ 1", "\t", "if (", "nullptr", "{ ", "} "};
    QString text;
    text.reserve(length + 16);
    while (text.size() < length)
        text += QLatin1String(words[random.bounded(int(std::size(words)))]) + QLatin1Char(' ');
    text.truncate(length);
    return text;
}

// A tenth of the characters changed, in runs of five spread over the row.
QString changedText(QString text)
{
    for (int start = 0; start + 5 <= text.size(); start += 50) {
        for (int k = start; k < start + 5; ++k)
            text[k] = QLatin1Char('A' + k % 26);
    }
    return text;
}

QList<DiffLine> makeRows(int count, int length, bool changed)
{
    QRandomGenerator random(length);
    QList<DiffLine> rows;
    for (int i = 0; i < count; ++i) {
        DiffLine row;
        row.text[Side::Left] = row.text[Side::Right] = codeText(length, random);
        row.kind = DiffLineKind::Equal;
        if (changed && i % 2 == 1) {
            row.kind = DiffLineKind::Modified;
            row.text[Side::Right] = changedText(row.text[Side::Right]);
        }
        row.line[Side::Left] = row.line[Side::Right] = i + 1;
        rows.append(row);
    }
    return rows;
}

// How long a reader looks at a page before turning it.
constexpr int kReadingMs = 300;

double elapsedMs(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Paints both views and runs what they queued, as one frame of the window.
double frame(QWidget& window)
{
    QElapsedTimer timer;
    timer.start();
    window.repaint();
    QCoreApplication::processEvents();
    return elapsedMs(timer);
}

struct Views {
    QScrollBar* bars[2];
};

void leaveAlone(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The average and worst frame while both views go down a page at a time from the top, with
// `pauseMs` between two pages.
QString scrollPages(QWidget& window, const Views& views, int pauseMs)
{
    frame(window);
    leaveAlone(pauseMs);
    QScrollBar* bar = views.bars[0];
    const int page = qMax(1, bar->pageStep());
    QList<double> frames;
    for (int value = 0;; value += page) {
        for (QScrollBar* each : views.bars)
            each->setValue(value);
        frames << frame(window);
        if (value >= bar->maximum())
            break;
        leaveAlone(pauseMs);
    }
    double total = 0;
    for (double ms : frames)
        total += ms;
    return QStringLiteral("%1 pages, mean %2 ms, worst %3 ms")
        .arg(frames.size())
        .arg(total / frames.size(), 0, 'f', 1)
        .arg(*std::max_element(frames.cbegin(), frames.cend()), 0, 'f', 1);
}

QString runRowsViews(const QList<DiffLine>& rows, int pauseMs)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    DiffRowsView* views[2] = {new DiffRowsView, new DiffRowsView};
    for (DiffRowsView* view : views)
        layout->addWidget(view);
    window.resize(1400, 900);
    window.show();
    const DiffRows shared(rows);
    views[0]->setRows(shared, Side::Left);
    views[1]->setRows(shared, Side::Right);
    return scrollPages(window, {{views[0]->verticalScrollBar(), views[1]->verticalScrollBar()}}, pauseMs);
}

QString runPanes(const QList<DiffLine>& rows, int pauseMs)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    DiffTextEdit* panes[2] = {new DiffTextEdit, new DiffTextEdit};
    for (DiffTextEdit* pane : panes)
        layout->addWidget(pane);
    window.resize(1400, 900);
    window.show();
    panes[0]->setLines(rows, Side::Left);
    panes[1]->setLines(rows, Side::Right);
    for (DiffTextEdit* pane : panes) {
        pane->showAllRows();
        pane->markFillerRows();
        pane->highlightDiffLines();
    }
    return scrollPages(window, {{panes[0]->verticalScrollBar(), panes[1]->verticalScrollBar()}}, pauseMs);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int count = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 400;
    QList<int> lengths;
    for (int i = 2; i < argc; ++i)
        lengths << qMax(1, QString::fromLocal8Bit(argv[i]).toInt());
    if (lengths.isEmpty())
        lengths = {10000, 200};
    const std::pair<const char*, std::function<QString(const QList<DiffLine>&, int)>> viewKinds[] = {
        {"rows view", runRowsViews}, {"panes", runPanes}};
    for (const auto& [name, run] : viewKinds) {
        for (int length : lengths) {
            for (bool changed : {true, false}) {
                const QList<DiffLine> rows = makeRows(count, length, changed);
                for (int pauseMs : {0, kReadingMs}) {
                    out << QStringLiteral("%1, %2 rows of %3 characters, %4, %5: %6\n")
                               .arg(QLatin1String(name))
                               .arg(count)
                               .arg(length)
                               .arg(changed ? QStringLiteral("every other changed") : QStringLiteral("equal"))
                               .arg(pauseMs ? QStringLiteral("%1 ms between pages").arg(pauseMs)
                                            : QStringLiteral("back to back"))
                               .arg(run(rows, pauseMs));
                    out.flush();
                }
            }
        }
    }
    return 0;
}
