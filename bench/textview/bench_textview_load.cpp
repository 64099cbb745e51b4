// Loads N aligned rows into a left and a right view (with a diff map), then scrolls through them
// and re-diffs after an edit, printing the time each step takes. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/bench/textview/bench_textview_load 10000 200000
#include "diff/DiffLine.h"
#include "textview/DiffViewFixtures.h"
#include "ProcessStatus.h"
#include "textview/DiffMapWidget.h"
#include "textview/DiffTextEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTextStream>
#include <QWidget>

#include <algorithm>

namespace {

// Mostly identical rows, with a small diff block of every kind every 50 rows, and texts of an
// ordinary line of code.
QList<DiffLine> makeRows(int count)
{
    QString kinds;
    kinds.reserve(count);
    for (int i = 0; i < count; ++i) {
        static const char pattern[] = "MMAR";
        const int inBlock = i % 50 - 10;
        kinds += QLatin1Char(inBlock >= 0 && inBlock < 4 ? pattern[inBlock] : 'E');
    }
    QList<DiffLine> rows = rowsFromKinds(kinds);
    const QString code = QStringLiteral(" = compute(alpha, beta, gamma); // an ordinary line of code");
    for (DiffLine& row : rows) {
        for (QString& text : row.text) {
            if (!text.isEmpty())
                text += code;
        }
    }
    return rows;
}

double elapsedMs(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Paints both panes and runs what they queued (the row shading), as one frame of the window.
void frame(QWidget& window)
{
    window.repaint();
    QCoreApplication::processEvents();
}

void run(int count, QTextStream& out)
{
    const QList<DiffLine> rows = makeRows(count);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* left = new DiffTextEdit;
    auto* right = new DiffTextEdit;
    auto* map = new DiffMapWidget;
    layout->addWidget(left);
    layout->addWidget(map);
    layout->addWidget(right);
    map->setEditor(left);
    window.resize(1400, 900);
    window.show();
    frame(window);

    QElapsedTimer timer;
    timer.start();
    left->setLines(rows, Side::Left);
    const double loadLeft = elapsedMs(timer);
    right->setLines(rows, Side::Right);
    map->setLines(rows);
    frame(window);
    const double load = elapsedMs(timer);

    // Page by page through the first 300 pages, then 300 jumps spread over the whole document.
    QScrollBar* bar = left->verticalScrollBar();
    const int page = qMax(1, bar->pageStep());
    QList<double> frames;
    const auto scrollTo = [&](int value) {
        QElapsedTimer step;
        step.start();
        bar->setValue(value);
        right->verticalScrollBar()->setValue(value);
        frame(window);
        frames << elapsedMs(step);
    };
    for (int i = 0; i < 300 && i * page <= bar->maximum(); ++i)
        scrollTo(i * page);
    for (int i = 0; i < 300; ++i)
        scrollTo(int(qint64(bar->maximum()) * i / 299));
    double total = 0;
    for (double ms : frames)
        total += ms;
    const double worst = *std::max_element(frames.cbegin(), frames.cend());

    timer.restart();
    left->folding().setShowMode(ShowMode::Differences);
    left->folding().apply();
    left->highlightDiffLines();
    frame(window);
    const double showDifferences = elapsedMs(timer);
    left->folding().setShowMode(ShowMode::All);
    left->folding().apply();
    left->highlightDiffLines();

    // A line typed near the top of the left pane: the right pane gets a filler there.
    bar->setValue(bar->maximum() / 2);
    right->verticalScrollBar()->setValue(bar->maximum() / 2);
    frame(window);
    QList<DiffLine> edited = rows;
    edited.insert(5, DiffLine{DiffLineKind::Removed, {QStringLiteral("typed"), QString()}, {6, -1}});
    timer.restart();
    right->updateLines(edited);
    frame(window);
    const double rediff = elapsedMs(timer);

    out << QStringLiteral("%1 rows: load %2 ms (one pane %8 ms); scroll %3 frames, mean %4 ms, worst %5 ms; "
                          "show differences %6 ms; re-diff with a new row %7 ms; resident %9 MiB\n")
               .arg(count)
               .arg(load, 0, 'f', 1)
               .arg(frames.size())
               .arg(total / frames.size(), 0, 'f', 2)
               .arg(worst, 0, 'f', 1)
               .arg(showDifferences, 0, 'f', 1)
               .arg(rediff, 0, 'f', 1)
               .arg(loadLeft, 0, 'f', 1)
               .arg(statusKiB("VmRSS") / 1024);
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QString::fromLocal8Bit(argv[i]).toInt();
    if (counts.isEmpty())
        counts = {10000, 200000};
    for (int count : counts)
        run(qMax(1, count), out);
    return 0;
}
