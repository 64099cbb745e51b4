// SFTP compare figures, run by hand against a host that takes key or agent login:
//   bench_sftpcompare user@host port remote-folder local-folder
// The remote listing and the compare rows as the tool makes them (the local folder walked at
// the same time), against `rsync -rn --size-only` of the same pair over the same ssh and against
// the plainest remote sizing, `ssh ... find <folder> -type f -exec wc -c {} +`, all in turns, best
// and median of kRuns runs each, with the load average.

#include "BestOf.h"
#include "core/Concurrently.h"
#include "sources/engine/SftpRemote.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

namespace {

constexpr int kRuns = 3;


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
    auto overSsh = [&](const QString& program, const QStringList& arguments) {
        return secondsOf([&] {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.start(program, arguments);
            return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
                   && process.exitCode() == 0;
        });
    };
    QString quotedDir = remoteDir;
    quotedDir.replace('\'', "'\\''");
    const QList<QList<double>> times = timeEachInTurns(
        kRuns,
        {[&] {
            return secondsOf([&] {
                FileSizeMap local;
                RemoteListing remote;
                bool listed = false;
                runConcurrently(
                    true, [&] { local = listLocalFiles(localDir); },
                    [&] { listed = listRemoteFiles(host, port, user, remoteDir, &remote, &error); });
                remoteFiles = remote.files.size();
                rows = sftpCompareRows(local, remote.files).size();
                return listed;
            });
        },
         [&] {
             return overSsh("rsync", {"-rn", "--size-only", "-e", QString("ssh -o BatchMode=yes -p %1").arg(port),
                                      localDir + '/', QString("%1@%2:%3/").arg(user, host, remoteDir)});
         },
         [&] {
             return overSsh("ssh", {"-o", "BatchMode=yes", "-p", QString::number(port), "--",
                                    QString("%1@%2").arg(user, host),
                                    QString("find '%1' -type f -exec wc -c {} +").arg(quotedDir)});
         }});
    if (!error.isEmpty())
        std::printf("listing failed: %s\n", qPrintable(error));
    const QByteArray what =
        QStringLiteral("remote tree of %1 files, %2 rows").arg(remoteFiles).arg(rows).toUtf8();
    printTurns(what.constData(), "rsync -rn --size-only", TurnTimes{times.at(0), times.at(1)});
    printTurns(what.constData(), "ssh find -exec wc -c {} +", TurnTimes{times.at(0), times.at(2)});
    return 0;
}
