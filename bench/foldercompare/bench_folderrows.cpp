// How long the folder compare tab holds the window while it shows a run's rows, run by hand
// (offscreen is fine):
//   bench_folderrows [workdir] [--runs N]
// On two folders of 50,000 files each (all at the top level) and on the folder benchmark's pair of
// 100,000 files in 5,000 folders, for a listing and for a content compare by rules: the time from
// the start to the first rows in the left tree, and the longest time the event loop went without
// a turn from the start until the tab is idle again, the rows' placing included. Best and median
// of N runs each (3 by default), with the load average.

#include "foldercompare/FolderCompareWidget.h"

#include "BenchTrees.h"
#include "BestOf.h"
#include "LoopWatch.h"
#include "ProcessStatus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFlatFiles = 50000;
// The tab counts as idle once the event loop has had nothing to do for this long.
constexpr qint64 kIdleMs = 500;

void makeFlatPair(const QString& root)
{
    if (QFileInfo::exists(root + "/done"))
        return;
    std::printf("making the flat pair in %s ...\n", qPrintable(root));
    const qint64 time = qint64(1700000000) * 1000;
    for (const char* side : {"left", "right"}) {
        QDir().mkpath(root + "/" + side);
        for (int i = 0; i < kFlatFiles; ++i) {
            // Every hundredth file differs in size, so both views have rows to show and to hide.
            const QByteArray content = (i % 100 == 0 && side[0] == 'r') ? "xy" : "x";
            writeFile(root + "/" + side + QString("/entry%1.txt").arg(i), content, time);
        }
    }
    writeFile(root + "/done", "", time);
}

struct Figures {
    double toRowsMs = 0;
    double longestStallMs = 0;
};

// One run of the tab, from `start` until the tab has been idle for kIdleMs.
Figures measure(FolderCompareWidget& widget, QTreeView* leftView, const std::function<void()>& start)
{
    LoopWatch watch;
    QElapsedTimer clock;
    Figures figures;
    watch.start();
    clock.start();
    start();
    QElapsedTimer idle;
    for (;;) {
        const bool busy = widget.controller().isBusy();
        if (figures.toRowsMs == 0 && !busy && leftView->model()->rowCount() > 0)
            figures.toRowsMs = clock.nsecsElapsed() / 1e6;
        if (busy || figures.toRowsMs == 0) {
            idle.invalidate();
        } else {
            if (!idle.isValid())
                idle.start();
            if (idle.elapsed() >= kIdleMs)
                break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    figures.longestStallMs = watch.longestMs();
    watch.timer.stop();
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void report(const char* what, const std::vector<Figures>& runs)
{
    std::vector<double> rows;
    std::vector<double> stalls;
    for (const Figures& run : runs) {
        rows.push_back(run.toRowsMs);
        stalls.push_back(run.longestStallMs);
    }
    std::printf("%-34s to rows best %8.1f ms, median %8.1f ms; longest stall best %7.1f ms, median %7.1f ms"
                " (load %s)\n",
                what, *std::min_element(rows.begin(), rows.end()), median(rows),
                *std::min_element(stalls.begin(), stalls.end()), median(stalls), qPrintable(loadAverage()));
}

void benchPair(const char* name, const QString& left, const QString& right, int runs)
{
    std::vector<Figures> listings;
    std::vector<Figures> compares;
    std::vector<Figures> diffs;
    std::vector<Figures> alls;
    for (int run = 0; run < runs; ++run) {
        // A new tab each time, as a user opens one.
        FolderCompareWidget widget;
        widget.resize(1200, 800);
        widget.show();
        QTreeView* leftView = widget.findChildren<QTreeView*>().value(0);
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        listings.push_back(measure(widget, leftView, [&] { widget.applyPathsAndLoad(); }));
        compares.push_back(measure(widget, leftView, [&] { widget.startContentCompare(CompareMethod::Rules); }));
        const QList<QToolButton*> buttons = widget.findChildren<QToolButton*>();
        const auto button = [&](const QString& text) {
            const auto found = std::find_if(buttons.cbegin(), buttons.cend(),
                                            [&](const QToolButton* b) { return b->text() == text; });
            return found == buttons.cend() ? nullptr : *found;
        };
        QToolButton* diff = button(QStringLiteral("Diff"));
        QToolButton* all = button(QStringLiteral("All"));
        if (diff && all) {
            diffs.push_back(measure(widget, leftView, [&] { diff->click(); }));
            alls.push_back(measure(widget, leftView, [&] { all->click(); }));
        }
    }
    report(qPrintable(QStringLiteral("%1, listing:").arg(QLatin1String(name))), listings);
    report(qPrintable(QStringLiteral("%1, content compare:").arg(QLatin1String(name))), compares);
    if (!diffs.empty()) {
        report(qPrintable(QStringLiteral("%1, to Diff:").arg(QLatin1String(name))), diffs);
        report(qPrintable(QStringLiteral("%1, back to All:").arg(QLatin1String(name))), alls);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const int runs = takeRunsOption(&args, 3);
    const QString work = args.value(1, QDir::tempPath());

    const QString flat = work + "/ombre-bench-flat50k";
    makeFlatPair(flat);
    const QString trees = work + "/ombre-bench-trees2";
    makeTrees(trees);

    std::printf("load at the start: %s\n", qPrintable(loadAverage()));
    benchPair("50,000 files a side", flat + "/left", flat + "/right", runs);
    benchPair("100,000 files in 5,000 folders", trees + "/left", trees + "/right", runs);
    return 0;
}
