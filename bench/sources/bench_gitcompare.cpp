// Git compare figures, run by hand:
//   bench_gitcompare [workdir] [files] [blob MiB[,blob MiB...]]
// A repository of `files` files (default 100,000) in 1,000 folders with one file in ten changed
// on disk: the change list as the tool reads it (work-tree check and name-status), against
// `git diff --name-status HEAD` and `git diff --stat HEAD` by hand; then a blob of each size
// (default 512 and 1024 MiB) streamed to a kept file, against `git show HEAD:big > file`, with
// the peak memory of this process. The repository is made once in the work folder (default: the
// temporary folder). Every figure is the best of a few runs, the tool and git taking turns.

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

qint64 bestMs(const std::function<void()>& run)
{
    return bestOfMs(kRuns, run);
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
    const qint64 tool = bestMs([&] {
        QString root;
        QString error;
        QList<GitChange> list;
        if (gitWorkTreeRoot(repo, &root, &error) && gitNameStatus(root, "HEAD", "WORKTREE", &list, &error))
            changes = int(list.size());
    });
    const qint64 byHand = bestMs([&] { git(repo, {"diff", "--name-status", "HEAD"}); });
    const qint64 stat = bestMs([&] { git(repo, {"diff", "--stat", "HEAD"}); });
    std::printf("change list of %d files, %d changed: tool %lld ms, git diff --name-status %lld ms, "
                "git diff --stat %lld ms\n",
                files, changes, tool, byHand, stat);

    const QString byHandFile = QDir(work).filePath("ombre-bench-git-show.bin");
    for (const int mib : blobSizesMiB) {
        QString kept;
        qint64 extract = -1;
        qint64 show = -1;
        const qint64 rssBefore = statusKiB("VmHWM");
        for (int run = 0; run < kRuns; ++run) {
            if (!kept.isEmpty())
                QFile::remove(kept);
            const qint64 tool = bestOfMs(1, [&] { extractGitBlob(repo, blobName(mib), "HEAD", &kept); });
            const qint64 byHand = bestOfMs(1, [&] { git(repo, {"show", "HEAD:" + blobName(mib)}, byHandFile); });
            extract = extract < 0 ? tool : qMin(extract, tool);
            show = show < 0 ? byHand : qMin(show, byHand);
        }
        std::printf("blob of %d MiB: tool %lld ms (%lld bytes), git show > file %lld ms; peak memory %lld KiB "
                    "before, %lld KiB after\n",
                    mib, extract, QFileInfo(kept).size(), show, rssBefore, statusKiB("VmHWM"));
        QFile::remove(kept);
        QFile::remove(byHandFile);
    }
    return 0;
}
