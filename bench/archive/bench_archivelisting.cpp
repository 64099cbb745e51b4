// Archive listing figures, run by hand:
//   bench_archivelisting [workdir] [members] [runs] [formats, such as "zip,tar.gz"]
// Makes (once, in the work folder) two trees of `members` small files (default 200,000), the
// second with one more file whose name holds a line end, and packs each as a zip and a 7z (by
// 7-Zip) and a tar.gz (by tar). Then times listArchive on each in a new process (this program
// again, as "bench_archivelisting --list archive") against "bsdtar -tvf" writing to /dev/null,
// every format, and against "7z l -slt" for the zip and the 7z (for a tar.gz it lists only the
// gzip wrapper, not the members), with the peak resident size of the new process and of
// bsdtar's (the largest of the runs, by /usr/bin/time). Ours and the peer run in turns, `runs`
// times each (default and least 3), best and median; the load average is printed. listArchive in
// this process is timed apart, best of as many runs.

#include "archive/engine/ArchiveBackend.h"

#include "ArchiveBenchTrees.h"
#include "BestOf.h"
#include "SpawnedRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>

namespace {

bool makeTree(const QString& folder, int members, bool lineEndName)
{
    if (!makeMemberTree(folder, members))
        return false;
    if (!lineEndName)
        return true;
    QFile odd(folder + QStringLiteral("/new\nline.txt"));
    return odd.open(QIODevice::WriteOnly) && odd.write("odd") == 3;
}

} // namespace

int main(int argc, char* argv[])
{
    // The new process a listing is timed in: it lists, as the tools' worker does, and ends. It
    // needs no application object, whose own memory would count in the listing's peak.
    if (argc == 3 && QByteArray(argv[1]) == "--list") {
        ArchiveMembers listed;
        QString error;
        return listArchive(QString::fromLocal8Bit(argv[2]), &listed, &error) ? 0 : 1;
    }
    QCoreApplication application(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath(QStringLiteral("bench-archivelisting"));
    const int members = argc > 2 ? QByteArray(argv[2]).toInt() : 200000;
    const int runs = argc > 3 ? QByteArray(argv[3]).toInt() : 3;
    const QByteArrayList formats = QByteArray(argc > 4 ? argv[4] : "zip,7z,tar.gz").split(',');
    for (const bool lineEnd : {false, true}) {
        const QString variant = lineEnd ? QStringLiteral("newline") : QStringLiteral("plain");
        const QString tree = root + QLatin1Char('/') + variant;
        if (!QDir(tree).exists()) {
            std::printf("making %s ...\n", qPrintable(tree));
            std::fflush(stdout);
            if (!makeTree(tree, members, lineEnd))
                return 1;
        }
        for (const QByteArray& format : formats) {
            const char* suffix = format.constData();
            const QString archive = root + QStringLiteral("/%1.%2").arg(variant, suffix);
            if (!QFile::exists(archive)) {
                const bool made = QByteArray(suffix) == "tar.gz"
                                      ? runInFolder(tree, QStringLiteral("tar"), {"-czf", archive, "."})
                                      : runInFolder(tree, QStringLiteral("7z"), {"a", "-bd", "-mx=1", "--", archive, "."});
                if (!made)
                    return 1;
            }
            ArchiveMembers listed;
            QString error;
            const qint64 inProcess = bestOfMs(runs, [&] { listArchive(archive, &listed, &error); });
            qint64 oursPeak = 0;
            qint64 bsdtarPeak = 0;
            const auto oursInNewProcess = [&] {
                qint64 peak = -1;
                const double seconds = secondsOf([&] {
                    peak = peakResidentOfRun(self, {QStringLiteral("--list"), archive});
                    return peak >= 0;
                });
                oursPeak = qMax(oursPeak, peak);
                return seconds;
            };
            const TurnTimes besideBsdtar = timeInTurns(runs, oursInNewProcess, [&] {
                qint64 peak = -1;
                const double seconds = secondsOf([&] {
                    peak = peakResidentOfRun(QStringLiteral("bsdtar"), {"-tvf", archive});
                    return peak >= 0;
                });
                bsdtarPeak = qMax(bsdtarPeak, peak);
                return seconds;
            });
            const QByteArray what = QStringLiteral("%1 %2, %3 members listed (listArchive in this process %4 ms)")
                                        .arg(variant, QLatin1String(suffix))
                                        .arg(listed.size())
                                        .arg(inProcess)
                                        .toUtf8();
            printTurns(what.constData(), "bsdtar -tvf", besideBsdtar);
            std::printf("  peak memory: ours %.1f MiB, bsdtar %.1f MiB (%.2fx)%s\n", oursPeak / 1024.0,
                        bsdtarPeak / 1024.0, double(oursPeak) / double(qMax<qint64>(1, bsdtarPeak)),
                        error.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + error + QLatin1Char(')')));
            if (QByteArray(suffix) != "tar.gz") {
                const TurnTimes beside7z = timeInTurns(runs, oursInNewProcess, [&] {
                    return secondsOf([&] { return runInFolder(root, QStringLiteral("7z"), {"l", "-slt", "--", archive}); });
                });
                printTurns(what.constData(), "7z l -slt", beside7z);
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
