// Copy figures of the folder compare's file operations and of the sync, run by hand, each side by
// side with rsync on the same data:
//   bench_filecopies [workdir] [--runs N]
//   - Copy of a folder of 5,000 small files to where it does not exist, against "rsync -a"
//     followed by "sync" (our copy syncs its files to disk itself);
//   - Mirror onto 5,000 identical files, against "rsync -a --delete";
//   - the sync of 20,000 files in 1,000 folders to an empty folder, against "rsync -a" followed by
//     "sync".
// Every figure is the best of the runs; the machine's load average is printed with them.

#include "folder/FileOperations.h"
#include "folder/FolderEngine.h"
#include "folder/SyncPlan.h"
#include "foldersync/engine/FolderSyncRun.h"

#include "BestOf.h"
#include "ProcessStatus.h"
#include "folder/BenchTrees.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kDefaultRuns = 3;
constexpr int kSmallFiles = 5000;
constexpr int kSmallFilesPerFolder = 100;
constexpr int kSyncFolders = 1000;
constexpr int kSyncFilesPerFolder = 20; // 20,000 files

// `files` files of 100 bytes to 8 KB, `perFolder` to a folder, each with a time of its own.
void makeFolder(const QString& root, int files, int perFolder)
{
    if (QFileInfo::exists(root + "/.done"))
        return;
    std::printf("making %s ...\n", qPrintable(root));
    QRandomGenerator random(11);
    const qint64 baseTime = qint64(1700000000) * 1000;
    for (int i = 0; i < files; ++i) {
        const QString folder = root + QStringLiteral("/d%1").arg(i / perFolder);
        QDir().mkpath(folder);
        QByteArray content(int(100 + random.bounded(8000)), 'a');
        content[0] = char('a' + random.bounded(26));
        writeFile(folder + QStringLiteral("/f%1.txt").arg(i), content, baseTime + qint64(random.bounded(86400)) * 1000);
    }
    writeFile(root + "/.done", "", baseTime);
}

void removeAll(const QString& path)
{
    if (QFileInfo::exists(path) && !QDir(path).removeRecursively())
        qFatal("cannot remove %s", qPrintable(path));
    ::sync();
}

// The best of `runs`, each after `prepare` (not timed).
qint64 bestMs(int runs, const std::function<void()>& prepare, const std::function<void()>& run)
{
    qint64 best = -1;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const qint64 ms = bestOfMs(1, run);
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

void rsync(const QStringList& options, const QString& from, const QString& to)
{
    if (QProcess::execute(QStringLiteral("rsync"), options + QStringList{from + "/", to}) != 0)
        qFatal("rsync failed");
}

void line(const char* what, qint64 ours, qint64 theirs, const char* reference)
{
    std::printf("%-40s ours %7.3f s   %-24s %7.3f s   ratio %.2f\n", what, ours / 1000.0, reference, theirs / 1000.0,
                theirs > 0 ? double(ours) / double(theirs) : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int runs = takeRunsOption(&args, kDefaultRuns);
    const QString work = (args.isEmpty() ? QDir::tempPath() : args.first()) + "/ombre-bench-copies";
    const QString small = work + "/small";
    const QString many = work + "/many";
    const QString target = work + "/target";
    makeFolder(small, kSmallFiles, kSmallFilesPerFolder);
    makeFolder(many, kSyncFolders * kSyncFilesPerFolder, kSyncFilesPerFolder);
    ::sync();
    std::printf("load average before: %s\n", qPrintable(loadAverage()));

    const auto fresh = [&] { removeAll(target); };
    bool ok = true;
    const qint64 copy = bestMs(runs, fresh, [&] {
        FileOperationRun run;
        ok = copyPathRecursive(small, target, &run) && ok;
    });
    const qint64 copyRsync = bestMs(runs, fresh, [&] {
        rsync({"-a"}, small, target);
        ::sync();
    });
    line("copy of 5,000 small files", copy, copyRsync, "rsync -a + sync");

    const auto identical = [&] {
        removeAll(target);
        rsync({"-a"}, small, target);
        ::sync();
    };
    const qint64 mirror = bestMs(runs, identical, [&] {
        FileOperationRun run;
        ok = mirrorCopy(small, target, &run) && ok;
    });
    const qint64 mirrorRsync = bestMs(runs, identical, [&] { rsync({"-a", "--delete"}, small, target); });
    line("mirror onto 5,000 identical files", mirror, mirrorRsync, "rsync -a --delete");

    const auto empty = [&] {
        removeAll(target);
        QDir().mkpath(target);
        ::sync();
    };
    int failed = 0;
    const qint64 sync = bestMs(runs, empty, [&] {
        const QList<SyncPlanItem> plan = buildSyncPlan(
            compareFolderTree(many, target, QString(), CompareMethod::Rules, nullptr, 0, {}), SyncDirection::LeftToRight);
        QList<int> steps;
        for (int i = 0; i < plan.size(); ++i) {
            if (plan.at(i).action != SyncAction::Skip)
                steps << i;
        }
        failed = runSyncPlan(plan, SyncDirection::LeftToRight, steps, many, target, nullptr, nullptr).failed;
    });
    const qint64 syncRsync = bestMs(runs, empty, [&] {
        rsync({"-a"}, many, target);
        ::sync();
    });
    line("sync of 20,000 files to an empty folder", sync, syncRsync, "rsync -a + sync");
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    removeAll(target);
    if (!ok || failed > 0)
        std::printf("FAILURES: copies %s, sync steps failed %d\n", ok ? "ok" : "failed", failed);
    return ok && failed == 0 ? 0 : 1;
}
