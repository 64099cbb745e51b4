// Three-way folder merge figures, run by hand:
//   bench_foldermerge [workdir]   three generated trees (base, left, right) of 100,000 files in
//                                 5,000 folders, sizes 100 to 4,100 bytes; each side changes 3%
//                                 of the files, deletes 1% and adds 1% of its own
// The compare (scan, MD5 of every file, classification) is measured against hashing the same
// bytes with find | xargs md5sum and against diff -rq of base with each side, with a warm cache,
// the three in turns, best and median of kRuns runs each, with the load average. The widget's
// compare is timed with its tree shown, and the filling of the
// result tree for each filter on its own, as the window does it after a compare or a filter change.

#include "foldersync/FolderMergeProbe.h"
#include "foldersync/FolderMergeWidget.h"
#include "foldersync/engine/FolderMergeCompare.h"

#include "BestOf.h"
#include "LoopWatch.h"
#include "ProcessStatus.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>

#include <sys/resource.h>

namespace {

constexpr int kRuns = 3;
constexpr int kFolders = 5000;
constexpr int kFilesPerFolder = 20;

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray randomText(QRandomGenerator& random)
{
    QByteArray content(int(100 + random.bounded(4000)), Qt::Uninitialized);
    for (char& c : content)
        c = char('a' + random.bounded(26));
    return content;
}

void makeTrees(const QString& root)
{
    if (QFileInfo::exists(root + "/done"))
        return;
    std::printf("making the trees in %s ...\n", qPrintable(root));
    QRandomGenerator random(26);
    for (int folder = 0; folder < kFolders; ++folder) {
        const QString path = QString("/t%1/s%2").arg(folder / 100).arg(folder % 100);
        for (const char* tree : {"/base", "/left", "/right"})
            QDir().mkpath(root + tree + path);
        for (int f = 0; f < kFilesPerFolder; ++f) {
            const QString name = path + QString("/file%1.txt").arg(f);
            const QByteArray content = randomText(random);
            writeFile(root + "/base" + name, content);
            for (const char* side : {"/left", "/right"}) {
                const int roll = int(random.bounded(100));
                if (roll == 0)
                    continue; // deleted on this side
                writeFile(root + side + name, roll < 4 ? randomText(random) : content);
                if (roll == 4)
                    writeFile(root + side + path + QString("/added%1.txt").arg(f), randomText(random));
            }
        }
    }
    writeFile(root + "/done", "");
}

// Processor time of the whole process so far (all threads, user and system), and its minor page
// faults: what a run costs beside the time it takes on a loaded machine.
struct CpuUse {
    double seconds = 0;
    long faults = 0;

    static CpuUse now()
    {
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        return {double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6,
                use.ru_minflt};
    }
    CpuUse perRunSince(const CpuUse& start) const
    {
        return {(seconds - start.seconds) / kRuns, (faults - start.faults) / kRuns};
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + "/ombre-bench-foldermerge";
    makeTrees(work);
    const FolderMergeRoots roots{work + "/base", work + "/left", work + "/right"};

    const QString md5sum = QStringLiteral("cd '%1' && find base left right -type f -print0 | xargs -0 md5sum > /dev/null").arg(work);
    shellSeconds(md5sum); // warms the cache
    FolderMergeResult result;
    const qint64 peakBefore = statusKiB("VmHWM");
    // This process's own use, which the programs run beside it do not count in.
    const CpuUse engineStart = CpuUse::now();
    const QList<QList<double>> seconds = timeEachInTurns(
        kRuns, {[&] {
                    return secondsOf([&] {
                        result = compareFolderTrees(roots, nullptr, nullptr);
                        return true;
                    });
                },
                [&] { return shellSeconds(md5sum); },
                [&] {
                    // diff answers 1 for trees that differ, which they do.
                    return shellSeconds(QStringLiteral("cd '%1' && { diff -rq base left; diff -rq base right; } > /dev/null; true")
                                            .arg(work));
                }});
    const CpuUse engineUse = CpuUse::now().perRunSince(engineStart);
    const qint64 peakAfter = statusKiB("VmHWM");
    int changed = 0;
    for (const FolderMergeEntry& entry : std::as_const(result.entries))
        changed += entry.status != FolderMergeStatus::Unchanged ? 1 : 0;
    std::printf("folder merge: %d paths, %d changed, %d conflicts (%d runs each, in turns; load average %s)\n",
                int(result.entries.size()), changed, result.conflictCount, std::max(kRuns, kLeastTurns),
                qPrintable(loadAverage()));
    std::printf("  compareFolderTrees          %s (processor %.1f s, %ld page faults a run)\n",
                qPrintable(bestAndMedian(seconds.at(0))), engineUse.seconds, engineUse.faults);
    std::printf("  find | xargs md5sum         %s\n", qPrintable(bestAndMedian(seconds.at(1))));
    std::printf("  diff -rq base left + right  %s\n", qPrintable(bestAndMedian(seconds.at(2))));
    std::printf("  peak resident size %lld KiB before, %lld KiB after\n", peakBefore, peakAfter);

    // The widget as a user has it: shown, so that the view lays out and paints what it is given.
    FolderMergeWidget widget;
    widget.resize(1000, 700);
    widget.show();
    FolderMergeProbe probe(widget);
    widget.basePathEdit()->setText(roots.base);
    widget.pathEdit(Side::Left)->setText(roots.branches[Side::Left]);
    widget.pathEdit(Side::Right)->setText(roots.branches[Side::Right]);
    QSignalSpy finished(&widget, &FolderMergeWidget::comparisonFinished);
    const CpuUse widgetStart = CpuUse::now();
    const qint64 widgetMs = bestOfMs(kRuns, [&] {
        finished.clear();
        probe.compare();
        if (!finished.wait(600000))
            qFatal("the compare did not finish");
        probe.resultTree()->viewport()->repaint();
    });
    const CpuUse widgetUse = CpuUse::now().perRunSince(widgetStart);
    LoopWatch watch;
    watch.start();
    probe.compare();
    if (!finished.wait(600000))
        qFatal("the compare did not finish");
    probe.resultTree()->viewport()->repaint();
    QCoreApplication::processEvents();
    std::printf("  widget compare, tree shown  %6lld ms (processor %.1f s, %ld page faults a run), the window held "
                "at most %.0f ms at once\n",
                widgetMs, widgetUse.seconds, widgetUse.faults, watch.longestMs());
    watch.timer.stop();
    // Each filter rebuilds the tree; the first screens are laid out and painted too.
    const char* filters[] = {"All", "Conflicts only", "Changed", "Added only", "Deleted only"};
    for (int filter = 0; filter < 5; ++filter) {
        probe.filterCombo()->setCurrentIndex(filter);
        const qint64 fillMs = bestOfMs(kRuns, [&probe] {
            probe.refill();
            probe.resultTree()->viewport()->repaint();
        });
        int rows = 0;
        for (QTreeWidgetItemIterator it(probe.resultTree()); *it; ++it)
            ++rows;
        std::printf("  result tree \"%s\" filled and painted in %lld ms (%d rows made)\n", filters[filter], fillMs,
                    rows);
    }
    probe.filterCombo()->setCurrentIndex(0);
    std::printf("  resident size with every path in the tree %lld KiB, peak %lld KiB\n", statusKiB("VmRSS"),
                statusKiB("VmHWM"));
    return 0;
}
