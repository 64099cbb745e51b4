// Folder sync figures, run by hand:
//   bench_foldersync [workdir]   two trees of 20,000 files in 1,000 folders (1% changed, 0.5% only
//                                on each side): analysis and a left-to-right run of the plan,
//                                against rsync -a --delete on the same pair; then the analysis
//                                the tool runs after a sync, which must plan nothing
// The pair is made once in the work folder (default: the temporary folder); every run works on a
// fresh copy of it (kept there for the next time), so each one has the same work to do. Ours and
// rsync run in turns, kRuns times each, best and median; each timed run ends with the same
// flush, syncfs of the copy's file system, so that neither leaves its writes to the other; the
// machine's load average is printed with them.

#include "folder/FolderEngine.h"
#include "folder/SyncPlan.h"
#include "foldersync/engine/FolderSyncRun.h"

#include "BestOf.h"
#include "ProcessStatus.h"
#include "folder/BenchTrees.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>

namespace {

constexpr int kRuns = 5;
constexpr int kSyncTopFolders = 20;
constexpr int kSyncFoldersPerTop = 50; // 1,000 leaf folders
constexpr int kSyncFilesPerFolder = 20; // 20,000 files

void makeSyncTrees(const QString& root)
{
    if (QFileInfo::exists(root + "/done"))
        return;
    std::printf("making the trees in %s ...\n", qPrintable(root));
    QRandomGenerator random(7);
    const qint64 baseTime = qint64(1700000000) * 1000;
    for (int top = 0; top < kSyncTopFolders; ++top) {
        for (int sub = 0; sub < kSyncFoldersPerTop; ++sub) {
            const QString folder = QString("/t%1/s%2").arg(top).arg(sub);
            QDir().mkpath(root + "/left" + folder);
            QDir().mkpath(root + "/right" + folder);
            for (int f = 0; f < kSyncFilesPerFolder; ++f) {
                QByteArray content(int(100 + random.bounded(4000)), 'a');
                content[0] = char('a' + random.bounded(26));
                const QString name = folder + QString("/file%1.txt").arg(f);
                const qint64 time = baseTime + qint64(random.bounded(365 * 86400)) * 1000;
                const int roll = int(random.bounded(200));
                if (roll != 0)
                    writeFile(root + "/left" + name, content, time);
                if (roll == 1 || roll == 2)
                    content[1] = 'b';
                if (roll != 3)
                    writeFile(root + "/right" + name, content, time + (roll == 1 ? 60000 : 0));
            }
        }
    }
    writeFile(root + "/done", "", baseTime);
}

// Puts the copy back to the pair as made. Only what the last run changed is rewritten (a full
// removal costs minutes where the file system discards freed blocks at once), and everything is
// on disk before the timing starts, so no run pays for writing out the one before.
void freshCopy(const QString& root, const QString& copy)
{
    for (const char* side : {"left", "right"}) {
        const QString from = root + "/" + side;
        const QString to = copy + "/" + side;
        const bool restored = QFileInfo(to).isDir()
            ? QProcess::execute("rsync", {"-a", "--delete", from + "/", to + "/"}) == 0
            : QDir().mkpath(copy) && QProcess::execute("cp", {"-a", from, to}) == 0;
        if (!restored)
            qFatal("cannot copy the pair");
    }
    syncFileSystemOf(copy);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString work = (argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath()) + "/ombre-bench-sync";
    const QString root = work + "/trees";
    const QString copy = work + "/run";
    makeSyncTrees(root);

    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    int steps = 0;
    int failed = 0;
    int left = -1;
    QList<double> analysisOnly;
    QList<double> runOnly;
    QList<double> again;
    freshCopy(root, copy);
    const TurnTimes times = timeInTurns(
        kRuns,
        [&] {
            QElapsedTimer timer;
            timer.start();
            const QList<FolderDiffItem> rows =
                compareFolderTree(copy + "/left", copy + "/right", QString(), CompareMethod::Rules, nullptr, 0, {});
            const QList<SyncPlanItem> plan = buildSyncPlan(rows, SyncDirection::LeftToRight);
            QList<int> indices;
            for (int i = 0; i < plan.size(); ++i) {
                if (plan.at(i).action != SyncAction::Skip)
                    indices << i;
            }
            const double analysis = timer.nsecsElapsed() / 1e9;
            analysisOnly << analysis;
            timer.start();
            const SyncRunOutcome outcome = runSyncPlan(plan, SyncDirection::LeftToRight, indices, copy + "/left",
                                                       copy + "/right", nullptr, nullptr);
            syncFileSystemOf(copy);
            const double run = timer.nsecsElapsed() / 1e9;
            runOnly << run;
            steps = int(indices.size());
            failed = outcome.failed;
            // Outside the timed pair: the analysis the tool runs after a sync.
            timer.start();
            left = int(buildSyncPlan(compareFolderTree(copy + "/left", copy + "/right", QString(), CompareMethod::Rules,
                                                       nullptr, 0, {}),
                                     SyncDirection::LeftToRight)
                           .size());
            again << timer.nsecsElapsed() / 1e9;
            return analysis + run;
        },
        [&] {
            return secondsOf([&] {
                const bool ran = QProcess::execute("rsync", {"-a", "--delete", copy + "/left/", copy + "/right/"}) == 0;
                syncFileSystemOf(copy);
                return ran;
            });
        },
        [&] { freshCopy(root, copy); });
    printTurns("folder sync, analysis and run", "rsync -a --delete", times);
    std::printf("  ours: %d steps, %d failed; the analysis best %.3f s, median %.3f s; the run best %.3f s, median "
                "%.3f s\n",
                steps, failed, TurnTimes::best(analysisOnly), TurnTimes::median(analysisOnly), TurnTimes::best(runOnly),
                TurnTimes::median(runOnly));
    std::printf("analysis after the sync: best %.3f s, median %.3f s (%d steps left)\n", TurnTimes::best(again),
                TurnTimes::median(again), left);
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}
