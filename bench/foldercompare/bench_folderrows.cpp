// How long the folder compare tab holds the window while it shows a run's rows, run by hand
// (offscreen is fine):
//   bench_folderrows [workdir] [--runs N] [--flat | --trees]
// On two folders of 50,000 files each (all at the top level) and on the folder benchmark's pair of
// 100,000 files in 5,000 folders, for a listing and for a content compare by rules: the time from
// the start to the first rows in the left tree, and the longest time the event loop went without
// a turn from the start until the tab is idle again, the rows' placing included. Best and median
// of N runs each (3 by default), with the load average. Then on the same tab: the Diff and All
// views, a name filter typed and cleared, Expand all, Collapse, a column widened and Refresh.
// With --steps, each figure is followed by the slowest event deliveries of its last run (the
// receiver's class and the event's type), which names the step that held the window.
// Each listing also gives the growth of the anonymous resident memory from the empty tab to its
// rows all placed, per row (the engine's rows included), and the part of it that came after the
// run handed its rows over: what the trees cost above the engine's rows. A process's first run
// is the one to read: later ones reuse memory freed by the tab before, so --flat or --trees runs
// one pair alone. Then, for each pair, a new tab's listing
// to its rows all placed, in turns with `rsync -rn --itemize-changes` on the same pair.

#include "foldercompare/FolderCompareWidget.h"

#include "BenchTrees.h"
#include "BestOf.h"
#include "LoopWatch.h"
#include "ProcessStatus.h"
#include "SpawnedRun.h"
#include "TimedApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kFlatFiles = 50000;
// The tab counts as idle once it has had no event to handle for this long.
constexpr qint64 kIdleMs = 500;
constexpr long long kGiveUpMs = 300000;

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

TimedApplication* timedApp()
{
    return TimedApplication::instance();
}

struct Figures {
    double toRowsMs = 0;
    double doneMs = 0; // to the tab's last event of the step
    double longestStallMs = 0;
    std::vector<Delivery> slowest;
};

// One run of the tab, from `start` until the tab has been idle for kIdleMs.
Figures measure(FolderCompareWidget& widget, QTreeView* leftView, const std::function<void()>& start)
{
    LoopWatch watch;
    QElapsedTimer clock;
    Figures figures;
    timedApp()->slowest.clear();
    timedApp()->watchTimer = &watch.timer;
    timedApp()->sinceWork.start();
    watch.start();
    clock.start();
    start();
    for (;;) {
        const bool busy = widget.controller().isBusy();
        if (figures.toRowsMs == 0 && !busy && leftView->model()->rowCount() > 0)
            figures.toRowsMs = clock.nsecsElapsed() / 1e6;
        if (!busy && figures.toRowsMs > 0 && timedApp()->sinceWork.elapsed() >= kIdleMs)
            break;
        if (clock.elapsed() > kGiveUpMs) {
            std::printf("the tab was still at work after %lld ms\n", kGiveUpMs);
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    figures.doneMs = (clock.nsecsElapsed() - timedApp()->sinceWork.nsecsElapsed()) / 1e6;
    figures.longestStallMs = watch.longestMs();
    figures.slowest = timedApp()->slowest;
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
    std::vector<double> done;
    std::vector<double> stalls;
    for (const Figures& run : runs) {
        rows.push_back(run.toRowsMs);
        done.push_back(run.doneMs);
        stalls.push_back(run.longestStallMs);
    }
    const auto best = [](const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); };
    std::printf("%-48s to rows %7.1f/%7.1f ms, all done %7.1f/%7.1f ms, longest stall %6.1f/%6.1f ms (best/median;"
                " load %s)\n",
                what, best(rows), median(rows), best(done), median(done), best(stalls), median(stalls),
                qPrintable(loadAverage()));
    if (!timedApp()->recording)
        return;
    for (const Delivery& delivery : runs.back().slowest)
        std::printf("    %7.1f ms  %s, event %d\n", delivery.ms, delivery.receiver.c_str(), delivery.eventType);
}

void benchPair(const char* name, const QString& left, const QString& right, int runs)
{
    // Every step on the same tab, in this order, run after run.
    const QStringList steps{"listing", "content compare", "to Diff", "back to All", "name filter typed",
                            "name filter cleared", "Expand all", "Collapse", "column widened", "Refresh"};
    std::vector<std::vector<Figures>> figures(steps.size());
    std::vector<double> bytesPerRow;
    std::vector<double> treeBytesPerRow;
    for (int run = 0; run < runs; ++run) {
        // A new tab each time, as a user opens one.
        FolderCompareWidget widget;
        widget.resize(1200, 800);
        widget.show();
        // The tab's first paint is its own, before any folder is read.
        while (timedApp()->sinceWork.elapsed() < kIdleMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QTreeView* leftView = widget.findChildren<QTreeView*>().value(0);
        widget.pathEdit(Side::Left)->setText(left);
        widget.pathEdit(Side::Right)->setText(right);
        const QList<QToolButton*> buttons = widget.findChildren<QToolButton*>();
        const auto click = [&](const QString& text) {
            const auto found = std::find_if(buttons.cbegin(), buttons.cend(),
                                            [&](const QToolButton* b) { return b->text() == text; });
            if (found != buttons.cend())
                (*found)->click();
        };
        QComboBox* nameFilter = widget.findChild<QComboBox*>();
        const std::vector<std::function<void()>> starts{
            [&] { widget.applyPathsAndLoad(); },
            [&] { widget.startContentCompare(CompareMethod::Rules); },
            [&] { click(QStringLiteral("Diff")); },
            [&] { click(QStringLiteral("All")); },
            [&] { nameFilter->setEditText(QStringLiteral("*1.txt")); },
            [&] { nameFilter->setEditText(QStringLiteral("*.*")); },
            [&] { click(QStringLiteral("Expand")); },
            [&] { click(QStringLiteral("Collapse")); },
            [&] { leftView->header()->resizeSection(0, leftView->header()->sectionSize(0) + 40); },
            [&] { click(QStringLiteral("Refresh")); },
        };
        const qint64 emptyKiB = statusKiB("RssAnon");
        // The tab shows the run's first rows as it hands them over, in the same turn: what is
        // resident then is the engine's rows and one slice of the trees'.
        qint64 handedOverKiB = -1;
        const QMetaObject::Connection handedOver =
            QObject::connect(&widget.controller(), &FolderCompareController::runFinished, [&] {
                if (handedOverKiB < 0)
                    handedOverKiB = statusKiB("RssAnon");
            });
        for (size_t step = 0; step < starts.size(); ++step) {
            figures[step].push_back(measure(widget, leftView, starts[step]));
            if (step == 0) {
                const qint64 placedKiB = statusKiB("RssAnon");
                const double rows = std::max<qsizetype>(1, widget.controller().rows().size());
                bytesPerRow.push_back((placedKiB - emptyKiB) * 1024.0 / rows);
                treeBytesPerRow.push_back((placedKiB - handedOverKiB) * 1024.0 / rows);
                QObject::disconnect(handedOver);
            }
        }
    }
    for (int step = 0; step < steps.size(); ++step)
        report(qPrintable(QStringLiteral("%1, %2:").arg(QLatin1String(name), steps.at(step))), figures[step]);
    std::printf("%s, listing: resident growth %.0f bytes a row in the first run, %.0f of them after the rows were "
                "handed over (the trees' part); %.0f/%.0f (best/median of %zu runs)\n",
                name, bytesPerRow.front(), treeBytesPerRow.front(),
                *std::min_element(bytesPerRow.begin(), bytesPerRow.end()), median(bytesPerRow), bytesPerRow.size());
}

// A new tab's listing to its rows all placed, in turns with rsync's dry run on the same pair.
void turnsWithRsync(const char* name, const QString& left, const QString& right, int runs)
{
    std::vector<double> ours;
    std::vector<double> rsync;
    for (int run = 0; run < std::max(runs, kLeastTurns); ++run) {
        QElapsedTimer clock;
        clock.start();
        {
            FolderCompareWidget widget;
            widget.resize(1200, 800);
            widget.show();
            widget.pathEdit(Side::Left)->setText(left);
            widget.pathEdit(Side::Right)->setText(right);
            QTreeView* leftView = widget.findChildren<QTreeView*>().value(0);
            measure(widget, leftView, [&] { widget.applyPathsAndLoad(); });
            // Up to the tab's last event: the idle wait that tells the end is not the tab's.
            ours.push_back((clock.nsecsElapsed() - timedApp()->sinceWork.nsecsElapsed()) / 1e6);
        }
        rsync.push_back(1000 * secondsOf([&] {
            return runQuietly(QStringLiteral("rsync"), {QStringLiteral("-rn"), QStringLiteral("--itemize-changes"),
                                                        left + QLatin1Char('/'), right + QLatin1Char('/')});
        }));
    }
    const auto best = [](const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); };
    std::printf("%s, new tab to rows placed: %.0f/%.0f ms; rsync -rn --itemize-changes %.0f/%.0f ms; %.2fx by the "
                "medians (best/median of %zu turns; load %s)\n",
                name, best(ours), median(ours), best(rsync), median(rsync), median(ours) / median(rsync), ours.size(),
                qPrintable(loadAverage()));
}

} // namespace

int main(int argc, char** argv)
{
    TimedApplication app(argc, argv);
    app.sinceWork.start();
    QStringList args = app.arguments();
    const int runs = takeRunsOption(&args, 3);
    app.recording = args.removeAll(QStringLiteral("--steps")) > 0;
    const bool onlyTrees = args.removeAll(QStringLiteral("--trees")) > 0;
    const bool onlyFlat = args.removeAll(QStringLiteral("--flat")) > 0;
    const QString work = args.value(1, QDir::tempPath());

    const QString flat = work + "/ombre-bench-flat50k";
    makeFlatPair(flat);
    const QString trees = work + "/ombre-bench-trees2";
    makeTrees(trees);

    std::printf("load at the start: %s\n", qPrintable(loadAverage()));
    if (!onlyTrees)
        benchPair("50,000 files a side", flat + "/left", flat + "/right", runs);
    if (!onlyFlat)
        benchPair("100,000 files in 5,000 folders", trees + "/left", trees + "/right", runs);
    if (!onlyTrees)
        turnsWithRsync("50,000 files a side", flat + "/left", flat + "/right", runs);
    if (!onlyFlat)
        turnsWithRsync("100,000 files in 5,000 folders", trees + "/left", trees + "/right", runs);
    return 0;
}
