// Folder compare tab figures, run by hand (offscreen is fine):
//   bench_foldercompare [workdir]
// On the folder benchmark's generated pair (100,000 files in 5,000 folders): the engine's own
// compareFolderTree time; the time from starting a content compare in the tab to its first level
// shown; the longest gap between two turns of the event loop during that whole run; and the time
// to open a folder of 5,000 entries.
//   bench_foldercompare pair LEFT RIGHT
// On two trees of your own, byte for byte: the engine's time and peak memory, the tab's from the
// start of its content compare until it is done, and diff -rq's time beside them.
//   bench_foldercompare close [LEFT RIGHT]
// Closes the tab at several moments of a running listing and of a running content compare (byte
// for byte) of the generated pair, or of two trees of your own (/proc beside a copy of it lists
// without end): how long closing held the window, and how long after it the walk's threads ended.

#include "foldercompare/FolderCompareSidePane.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"

#include "folder/FolderEngine.h"

#include "BenchTrees.h"
#include "ProcessStatus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace {

// The longest time the event loop went without a turn while `busy` held and for half a second
// after, while the tab finishes opening the first level in slices.
qint64 longestStallMs(const std::function<bool()>& busyNow)
{
    QElapsedTimer idle;
    const auto busy = [&] {
        if (busyNow()) {
            idle.invalidate();
            return true;
        }
        if (!idle.isValid())
            idle.start();
        return idle.elapsed() < 500;
    };
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTurn.elapsed());
        sinceTurn.restart();
    });
    ticker.start();
    while (busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    longest = std::max(longest, sinceTurn.elapsed());
    return longest;
}

void makeWideFolder(const QString& root, int files)
{
    if (QFileInfo::exists(root + "/done"))
        return;
    for (const char* side : {"left", "right"}) {
        QDir().mkpath(root + "/" + side + "/outer/wide");
        for (int i = 0; i < files; ++i)
            writeFile(root + "/" + side + QString("/outer/wide/entry%1.txt").arg(i), "x", qint64(1700000000) * 1000);
    }
    writeFile(root + "/done", "", qint64(1700000000) * 1000);
}

// The tab, shown and listing the pair.
void showPair(FolderCompareWidget* widget, const QString& left, const QString& right)
{
    widget->resize(1200, 800);
    widget->show();
    widget->pathEdit(Side::Left)->setText(left);
    widget->pathEdit(Side::Right)->setText(right);
    widget->applyPathsAndLoad();
}

// The engine, the tab and diff -rq comparing two trees byte for byte, each after a run that
// warms the cache.
int comparePair(const QString& left, const QString& right)
{
    compareFolderTree(left, right, "", CompareMethod::Binary, nullptr, 0, {});
    resetPeakResident();
    const qint64 startKiB = statusKiB("VmRSS");
    QElapsedTimer timer;
    timer.start();
    const int rows = int(compareFolderTree(left, right, "", CompareMethod::Binary, nullptr, 0, {}).size());
    std::printf("engine, byte for byte: %.3f s (%d rows), peak %lld MiB above the start\n",
                timer.nsecsElapsed() / 1e9, rows, (statusKiB("VmHWM") - startKiB) / 1024);

    QElapsedTimer diff;
    diff.start();
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("diff -rq \"$0\" \"$1\" > /dev/null"),
                                              left, right});
    std::printf("diff -rq:              %.3f s\n", diff.nsecsElapsed() / 1e9);

    FolderCompareWidget widget;
    showPair(&widget, left, right);
    longestStallMs([&] { return widget.controller().isBusy(); });
    // Timed as a user meets it, the event loop waiting for work; the stalls are watched in a
    // second run, as watching turns the loop without pause and takes a core from the compare.
    resetPeakResident();
    const qint64 tabStartKiB = statusKiB("VmRSS");
    timer.restart();
    widget.startContentCompare(CompareMethod::Binary);
    while (widget.controller().isBusy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double done = timer.nsecsElapsed() / 1e9;
    const qint64 peakKiB = statusKiB("VmHWM") - tabStartKiB;
    widget.startContentCompare(CompareMethod::Binary);
    const qint64 stall = longestStallMs([&] { return widget.controller().isBusy(); });
    std::printf("tab, byte for byte:    %.3f s, longest stall %lld ms, peak %lld MiB above the start\n", done,
                qlonglong(stall), peakKiB / 1024);
    return 0;
}

// Closes a tab `delayMs` into a run of `kind` on the pair: how long the deletion took, and how
// long after it the process was back to `baseline` threads (-1: not within 30 s).
struct Closing {
    bool running = false;
    double closeMs = 0;
    double endMs = 0;
};
Closing closeDuringRun(const QString& left, const QString& right, FolderCompareController::RunKind kind,
                       int delayMs, int baseline)
{
    auto* widget = new FolderCompareWidget;
    widget->pathEdit(Side::Left)->setText(left);
    widget->pathEdit(Side::Right)->setText(right);
    widget->applyPathsAndLoad();
    if (kind == FolderCompareController::RunKind::ContentCompare) {
        while (widget->controller().isBusy())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        widget->startContentCompare(CompareMethod::Binary);
    }
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < delayMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Closing closing;
    closing.running = widget->controller().isBusy();
    QElapsedTimer closed;
    closed.start();
    delete widget;
    closing.closeMs = closed.nsecsElapsed() / 1e6;
    while (threadCount() > baseline && closed.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    closing.endMs = threadCount() > baseline ? -1 : closed.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();
    return closing;
}

int measureClose(const QString& left, const QString& right)
{
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    const int baseline = threadCount();
    double worstClose = 0;
    double worstEnd = 0;
    for (const auto kind : {FolderCompareController::RunKind::Listing, FolderCompareController::RunKind::ContentCompare}) {
        const char* name = kind == FolderCompareController::RunKind::Listing ? "listing" : "content compare";
        for (const int delayMs : {0, 20, 100, 300, 1000, 2000}) {
            const Closing closing = closeDuringRun(left, right, kind, delayMs, baseline);
            std::printf("%-15s closed %4d ms in (%s): closing took %7.2f ms, its threads ended %7.1f ms after\n",
                        name, delayMs, closing.running ? "running" : "done", closing.closeMs, closing.endMs);
            if (closing.running) {
                worstClose = std::max(worstClose, closing.closeMs);
                worstEnd = closing.endMs < 0 || worstEnd < 0 ? -1 : std::max(worstEnd, closing.endMs);
            }
        }
    }
    std::printf("longest close of a running walk %.2f ms; its threads ended at most %.1f ms after "
                "(-1: one never ended within 30 s)\n",
                worstClose, worstEnd);
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("pair") && app.arguments().size() >= 4)
        return comparePair(app.arguments().at(2), app.arguments().at(3));
    const bool close = app.arguments().value(1) == QLatin1String("close");
    if (close && app.arguments().size() >= 4)
        return measureClose(app.arguments().at(2), app.arguments().at(3));
    const QString work = close ? QDir::tempPath() : app.arguments().value(1, QDir::tempPath());
    const QString root = work + "/ombre-bench-trees2";
    makeTrees(root);
    const QString left = root + "/left";
    const QString right = root + "/right";
    if (close)
        return measureClose(left, right);

    compareFolderTree(left, right, "", CompareMethod::Rules, nullptr, 0, {}); // warms the cache
    QElapsedTimer timer;
    timer.start();
    const int rows = int(compareFolderTree(left, right, "", CompareMethod::Rules, nullptr, 0, {}).size());
    const double engine = timer.nsecsElapsed() / 1e9;
    std::printf("compareFolderTree, rules:        %.3f s (%d rows)\n", engine, rows);

    FolderCompareWidget widget;
    showPair(&widget, left, right);
    QElapsedTimer listing;
    listing.start();
    double listed = 0;
    const qint64 listingStall = longestStallMs([&] {
        if (widget.controller().isBusy())
            return true;
        if (listed == 0)
            listed = listing.nsecsElapsed() / 1e9;
        return false;
    });
    std::printf("listing to first level:          %.3f s, longest stall %lld ms\n", listed, qlonglong(listingStall));

    timer.restart();
    widget.startContentCompare(CompareMethod::Rules);
    double shown = 0;
    const qint64 compareStall = longestStallMs([&] {
        if (widget.controller().isBusy())
            return true;
        if (shown == 0)
            shown = timer.nsecsElapsed() / 1e9;
        return false;
    });
    std::printf("content compare to first level:  %.3f s (budget %.3f s), longest stall %lld ms\n", shown,
                1.5 * engine + 0.2, qlonglong(compareStall));

    const QString wideRoot = work + "/ombre-bench-wide";
    makeWideFolder(wideRoot, 5000);
    widget.pathEdit(Side::Left)->setText(wideRoot + "/left");
    widget.pathEdit(Side::Right)->setText(wideRoot + "/right");
    widget.applyPathsAndLoad();
    longestStallMs([&] { return widget.controller().isBusy(); });
    // The top level opens with the run; the folder below it is made when it opens.
    TreeLineTreeWidget* leftTree = widget.findChild<FolderCompareSidePane*>(QStringLiteral("folderSideLeft"))->tree();
    QTreeWidgetItem* wide = leftTree->topLevelItem(0)->child(0);
    timer.restart();
    wide->setExpanded(true);
    std::printf("opening a folder of %d entries:  %.1f ms\n", wide->childCount(), timer.nsecsElapsed() / 1e6);
    return 0;
}
