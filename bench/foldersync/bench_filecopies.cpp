// Copy figures of the folder compare's file operations and of the sync, run by hand, each beside
// rsync on the same data, in turns (ours, rsync, ours, rsync...), so that a change in the
// machine's load weighs on both alike:
//   bench_filecopies [workdir] [--runs N] [--only copy|mirror|sync]
//   - Copy of a folder of 5,000 small files to where it does not exist, against "rsync -a";
//   - Mirror onto 20,000 identical files in 1,000 folders, against "rsync -a --delete";
//   - the sync of those 20,000 files to an empty folder, against "rsync -a".
// Every timed run ends with the same flush of the target's file system (syncfs), ours as rsync's:
// our copies flush their files before they take their places, rsync's stay in the page cache.
// Each figure is the best and the median of the runs; the load average is printed with them.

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

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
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

// Writes out everything pending on the file system that holds `folder`, as "sync" does for all.
void flushFileSystemOf(const QString& folder)
{
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0 || ::syncfs(handle) != 0)
        qFatal("cannot flush %s", qPrintable(folder));
    ::close(handle);
}

// Milliseconds of every run of ours and of the peer, taken in turns.
struct Turns {
    QList<qint64> ours;
    QList<qint64> peer;
};

// `runs` turns of ours then the peer, each after `prepare` (not timed) and ending with the flush
// of the file system of `flushed`.
Turns inTurns(int runs, const QString& flushed, const std::function<void()>& prepare,
              const std::function<void()>& ours, const std::function<void()>& peer)
{
    Turns turns;
    for (int i = 0; i < runs; ++i) {
        for (QList<qint64>* times : {&turns.ours, &turns.peer}) {
            prepare();
            const std::function<void()>& run = times == &turns.ours ? ours : peer;
            *times << bestOfMs(1, [&] {
                run();
                flushFileSystemOf(flushed);
            });
        }
    }
    return turns;
}

qint64 medianOf(QList<qint64> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void rsync(const QStringList& options, const QString& from, const QString& to)
{
    if (QProcess::execute(QStringLiteral("rsync"), options + QStringList{from + "/", to}) != 0)
        qFatal("rsync failed");
}

void line(const char* what, const Turns& turns, const char* reference)
{
    const auto ratio = [](qint64 ours, qint64 theirs) { return theirs > 0 ? double(ours) / double(theirs) : 0.0; };
    const qint64 ours[2] = {*std::min_element(turns.ours.cbegin(), turns.ours.cend()), medianOf(turns.ours)};
    const qint64 peer[2] = {*std::min_element(turns.peer.cbegin(), turns.peer.cend()), medianOf(turns.peer)};
    std::printf("%s (%d turns):\n", what, int(turns.ours.size()));
    std::printf("  best    ours %7.3f s   %-22s %7.3f s   ratio %.2f\n", ours[0] / 1000.0, reference,
                peer[0] / 1000.0, ratio(ours[0], peer[0]));
    std::printf("  median  ours %7.3f s   %-22s %7.3f s   ratio %.2f\n", ours[1] / 1000.0, reference,
                peer[1] / 1000.0, ratio(ours[1], peer[1]));
    std::printf("  load average now: %s\n", qPrintable(loadAverage()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int runs = takeRunsOption(&args, kDefaultRuns);
    // One part alone, when only its figure is wanted.
    QString only;
    if (const qsizetype at = args.indexOf(QStringLiteral("--only")); at >= 0 && at + 1 < args.size()) {
        only = args.at(at + 1);
        args.remove(at, 2);
    }
    const auto wanted = [&only](const char* part) { return only.isEmpty() || only == QLatin1String(part); };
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
    if (wanted("copy")) {
        line("copy of 5,000 small files",
             inTurns(
                 runs, work, fresh,
                 [&] {
                     FileOperationRun run;
                     ok = copyPathRecursive(small, target, &run) && ok;
                 },
                 [&] { rsync({"-a"}, small, target); }),
             "rsync -a");
    }

    const auto identical = [&] {
        removeAll(target);
        rsync({"-a"}, many, target);
        ::sync();
    };
    if (wanted("mirror")) {
        line("mirror onto 20,000 identical files",
             inTurns(
                 runs, work, identical,
                 [&] {
                     FileOperationRun run;
                     ok = mirrorCopy(many, target, &run) && ok;
                 },
                 [&] { rsync({"-a", "--delete"}, many, target); }),
             "rsync -a --delete");
    }

    const auto empty = [&] {
        removeAll(target);
        QDir().mkpath(target);
        ::sync();
    };
    int failed = 0;
    if (wanted("sync")) {
        line("sync of 20,000 files to an empty folder",
             inTurns(
                 runs, work, empty,
                 [&] {
                     const QList<SyncPlanItem> plan =
                         buildSyncPlan(compareFolderTree(many, target, QString(), CompareMethod::Rules, nullptr, 0, {}),
                                       SyncDirection::LeftToRight);
                     QList<int> steps;
                     for (int i = 0; i < plan.size(); ++i) {
                         if (plan.at(i).action != SyncAction::Skip)
                             steps << i;
                     }
                     failed += runSyncPlan(plan, SyncDirection::LeftToRight, steps, many, target, nullptr, nullptr)
                                   .failed;
                 },
                 [&] { rsync({"-a"}, many, target); }),
             "rsync -a");
    }
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    removeAll(target);
    if (!ok || failed > 0)
        std::printf("FAILURES: copies %s, sync steps failed %d\n", ok ? "ok" : "failed", failed);
    return ok && failed == 0 ? 0 : 1;
}
