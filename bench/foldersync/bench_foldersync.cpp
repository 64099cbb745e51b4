// Folder sync figures, run by hand:
//   bench_foldersync [workdir]   two trees of 20,000 files in 1,000 folders (1% changed, 0.5% only
//                                on each side): analysis and a left-to-right run of the plan,
//                                against rsync -a --delete on the same pair; then the analysis
//                                the tool runs after a sync, which must plan nothing
// The pair is made once in the work folder (default: the temporary folder); every run works on a
// fresh copy of it (kept there for the next time), so each one has the same work to do. Every
// figure is the best of kRuns runs;
// the machine's load average is printed with them.

#include "folder/FolderEngine.h"
#include "folder/SyncPlan.h"
#include "foldersync/engine/FolderSyncRun.h"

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
#include <unistd.h>
#include <functional>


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
    ::sync();
}

double bestSeconds(const QString& root, const QString& copy, const std::function<void()>& run)
{
    double best = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        freshCopy(root, copy);
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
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
    double analysisOnly = 1e9;
    double runOnly = 1e9;
    double again = 1e9;
    double ours = 1e9;
    bestSeconds(root, copy, [&] {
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
        analysisOnly = std::min(analysisOnly, analysis);
        timer.start();
        const SyncRunOutcome outcome = runSyncPlan(plan, SyncDirection::LeftToRight, indices, copy + "/left", copy + "/right", nullptr, nullptr);
        const double run = timer.nsecsElapsed() / 1e9;
        runOnly = std::min(runOnly, run);
        ours = std::min(ours, run + analysis);
        steps = int(indices.size());
        failed = outcome.failed;
        // Outside the timed pair: the analysis the tool runs after a sync.
        timer.start();
        left = int(buildSyncPlan(compareFolderTree(copy + "/left", copy + "/right", QString(), CompareMethod::Rules, nullptr, 0, {}),
                                 SyncDirection::LeftToRight)
                       .size());
        again = std::min(again, timer.nsecsElapsed() / 1e9);
    });
    std::printf("folder sync, analysis and run: %.3f s (%d steps, %d failed; the analysis %.3f s, the run %.3f s)\n",
                ours, steps, failed, analysisOnly, runOnly);
    std::printf("analysis after the sync:       %.3f s (%d steps left)\n", again, left);

    const double rsync = bestSeconds(root, copy, [&] {
        QProcess::execute("rsync", {"-a", "--delete", copy + "/left/", copy + "/right/"});
    });
    std::printf("rsync -a --delete:             %.3f s\n", rsync);
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}
