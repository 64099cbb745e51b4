// SFTP compare figures, run by hand against a host that takes key or agent login:
//   bench_sftpcompare user@host port remote-folder local-folder
// The remote listing and the compare rows as the tool makes them (the local folder walked at
// the same time), against `rsync -rn --size-only` of the same pair over the same ssh. Every
// figure is the best of a few runs.

#include "BestOf.h"
#include "core/Concurrently.h"
#include "sources/engine/SftpRemote.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <functional>

namespace {

constexpr int kRuns = 3;

qint64 bestMs(const std::function<void()>& run)
{
    return bestOfMs(kRuns, run);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::printf("usage: bench_sftpcompare user@host port remote-folder local-folder\n");
        return 2;
    }
    const QString user = args.at(1).section('@', 0, 0);
    const QString host = args.at(1).section('@', 1);
    const int port = args.at(2).toInt();
    const QString remoteDir = args.at(3);
    const QString localDir = args.at(4);

    qsizetype remoteFiles = 0;
    qsizetype rows = 0;
    QString error;
    const qint64 tool = bestMs([&] {
        FileSizeMap local;
        RemoteListing remote;
        runConcurrently(
            true, [&] { local = listLocalFiles(localDir); },
            [&] { listRemoteFiles(host, port, user, remoteDir, &remote, &error); });
        remoteFiles = remote.files.size();
        rows = sftpCompareRows(local, remote.files).size();
    });
    if (!error.isEmpty())
        std::printf("listing failed: %s\n", qPrintable(error));
    const qint64 rsync = bestMs([&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start("rsync", {"-rn", "--size-only", "-e", QString("ssh -o BatchMode=yes -p %1").arg(port),
                                localDir + '/', QString("%1@%2:%3/").arg(user, host, remoteDir)});
        process.waitForFinished(-1);
    });
    std::printf("remote tree of %lld files, %lld rows: tool %lld ms, rsync -rn --size-only %lld ms\n",
                qlonglong(remoteFiles), qlonglong(rows), tool, rsync);
    return 0;
}
