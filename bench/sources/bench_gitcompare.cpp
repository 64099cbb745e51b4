// Git compare figures, run by hand:
//   bench_gitcompare [workdir] [files] [blob MiB[,blob MiB...]]
// A repository of `files` files (default 100,000) in 1,000 folders with one file in ten changed
// on disk: the change list as the tool reads it (work-tree check and name-status), against
// `git diff --name-status HEAD` and `git diff --stat HEAD` by hand; then a blob of each size
// (default 512 and 1024 MiB) streamed to a kept file, against `git show HEAD:big > file`, with
// the peak memory of this process. The repository is made once in the work folder (default: the
// temporary folder). The tool and git take turns, kRuns runs each, best and median; a blob
// written to a file is flushed (syncfs of its file system) inside the timing, the tool's and
// git's alike; the load average is printed.

#include "BestOf.h"
#include "ProcessStatus.h"
#include "sources/engine/GitRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cstdio>
#include <functional>

namespace {

constexpr int kRuns = 3;
constexpr int kFolders = 1000;

bool git(const QString& repo, const QStringList& args, const QString& outputFile = QString())
{
    QProcess process;
    process.setWorkingDirectory(repo);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    else
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start("git", QStringList{"-c", "user.name=Bench", "-c", "user.email=b@example.org"} + args);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}


QString blobName(int mib)
{
    return QString("big-%1.bin").arg(mib);
}

void makeRepository(const QString& repo, int files, const QList<int>& blobSizesMiB)
{
    if (QFileInfo::exists(repo + "/.done"))
        return;
    std::printf("making the repository in %s ...\n", qPrintable(repo));
    QDir(repo).removeRecursively();
    QDir().mkpath(repo);
    git(repo, {"init", "-q"});
    for (int i = 0; i < files; ++i) {
        const QString folder = QString("%1/d%2").arg(repo).arg(i % kFolders);
        if (i < kFolders)
            QDir().mkpath(folder);
        QFile file(QString("%1/f%2.txt").arg(folder).arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::number(i).repeated(20));
    }
    QRandomGenerator random(3);
    QByteArray block(1 << 20, '\0');
    for (const int mib : blobSizesMiB) {
        QFile big(QDir(repo).filePath(blobName(mib)));
        big.open(QIODevice::WriteOnly);
        for (int i = 0; i < mib; ++i) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            big.write(block);
        }
    }
    git(repo, {"add", "-A"});
    git(repo, {"commit", "-q", "-m", "all"});
    for (int i = 0; i < files; i += 10) {
        QFile file(QString("%1/d%2/f%3.txt").arg(repo).arg(i % kFolders).arg(i));
        file.open(QIODevice::Append);
        file.write("changed\n");
    }
    QFile(repo + "/.done").open(QIODevice::WriteOnly);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString work = args.size() > 1 ? args.at(1) : QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const int files = args.size() > 2 ? args.at(2).toInt() : 100000;
    const QString sizes = args.size() > 3 ? args.at(3) : QString("512,1024");
    QList<int> blobSizesMiB;
    for (const QString& size : sizes.split(','))
        blobSizesMiB << size.toInt();
    const QString repo = QDir(work).filePath(QString("ombre-bench-git-%1-%2").arg(files).arg(sizes));
    makeRepository(repo, files, blobSizesMiB);
    // Settle the index once, so that every timed run does the same work.
    git(repo, {"status", "-s"});

    int changes = 0;
    const QList<QList<double>> listing = timeEachInTurns(
        kRuns, {[&] {
                    return secondsOf([&] {
                        QString root;
                        QString error;
                        QList<GitChange> list;
                        const bool listed = gitWorkTreeRoot(repo, &root, &error)
                                            && gitNameStatus(root, "HEAD", "WORKTREE", &list, &error);
                        changes = int(list.size());
                        return listed;
                    });
                },
                [&] { return secondsOf([&] { return git(repo, {"diff", "--name-status", "HEAD"}); }); },
                [&] { return secondsOf([&] { return git(repo, {"diff", "--stat", "HEAD"}); }); }});
    std::printf("change list of %d files, %d changed: tool %s; git diff --name-status %s; git diff --stat %s (%d runs "
                "each, in turns; load average %s)\n",
                files, changes, qPrintable(bestAndMedian(listing.at(0))), qPrintable(bestAndMedian(listing.at(1))),
                qPrintable(bestAndMedian(listing.at(2))), std::max(kRuns, kLeastTurns), qPrintable(loadAverage()));

    const QString byHandFile = QDir(work).filePath("ombre-bench-git-show.bin");
    for (const int mib : blobSizesMiB) {
        QString kept;
        const qint64 rssBefore = statusKiB("VmHWM");
        const TurnTimes blob = timeInTurns(
            kRuns,
            [&] {
                // The last run's file goes before the clock starts, as git's is overwritten in place.
                if (!kept.isEmpty())
                    QFile::remove(kept);
                return secondsOf([&] {
                    return extractGitBlob(repo, blobName(mib), "HEAD", &kept) && syncFileSystemOf(kept);
                });
            },
            [&] {
                return secondsOf([&] {
                    return git(repo, {"show", "HEAD:" + blobName(mib)}, byHandFile) && syncFileSystemOf(byHandFile);
                });
            });
        const QByteArray what = QStringLiteral("blob of %1 MiB (%2 bytes) to a file").arg(mib).arg(QFileInfo(kept).size()).toUtf8();
        printTurns(what.constData(), "git show > file", blob);
        std::printf("  peak memory %lld KiB before, %lld KiB after\n", rssBefore, statusKiB("VmHWM"));
        QFile::remove(kept);
        QFile::remove(byHandFile);
    }
    return 0;
}
