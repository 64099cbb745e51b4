// Archive listing figures, run by hand:
//   bench_archivelisting [workdir] [members] [runs] [formats, such as "zip,tar.gz"]
// Makes (once, in the work folder) two trees of `members` small files (default 200,000), the
// second with one more file whose name holds a line end, and packs each as a zip and a 7z (by
// 7-Zip) and a tar.gz (by tar). Then times listArchive on each, in this process and in a new one
// (this program again, as "bench_archivelisting --list archive"), against "7z l -slt" and
// "bsdtar -tvf" writing to /dev/null, with the peak resident size of the new process and of
// bsdtar's (the largest of the runs, by /usr/bin/time). Every figure is the best of `runs` runs (default 3), ours and the programs' taking
// turns so that all meet the same load; the load average is printed.

#include "archive/engine/ArchiveBackend.h"

#include "SpawnedRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <functional>

namespace {

bool run(const QString& folder, const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

double bestMs(int runs, const std::function<void()>& step)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        best = qMin(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 2)
                                          : QString();
}

bool makeTree(const QString& folder, int members, bool lineEndName)
{
    for (int i = 0; i < members; ++i) {
        const QString path = folder + QStringLiteral("/d%1/f%2.txt").arg(i / 1000).arg(i);
        if (i % 1000 == 0)
            QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(i)) < 0)
            return false;
    }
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
                                      ? run(tree, QStringLiteral("tar"), {"-czf", archive, "."})
                                      : run(tree, QStringLiteral("7z"), {"a", "-bd", "-mx=1", "--", archive, "."});
                if (!made)
                    return 1;
            }
            ArchiveMembers listed;
            QString error;
            double ours = 1e300, oursNew = 1e300, sevenZip = 1e300, bsdtar = 1e300;
            qint64 oursPeak = 0, bsdtarPeak = 0, peak = 0;
            for (int i = 0; i < runs; ++i) {
                ours = qMin(ours, bestMs(1, [&] { listArchive(archive, &listed, &error); }));
                oursNew = qMin(oursNew, bestMs(1, [&] { peak = peakResidentOfRun(self, {QStringLiteral("--list"), archive}); }));
                oursPeak = qMax(oursPeak, peak);
                sevenZip = qMin(sevenZip, bestMs(1, [&] { run(root, QStringLiteral("7z"), {"l", "-slt", "--", archive}); }));
                bsdtar = qMin(bsdtar, bestMs(1, [&] { peak = peakResidentOfRun(QStringLiteral("bsdtar"), {"-tvf", archive}); }));
                bsdtarPeak = qMax(bsdtarPeak, peak);
            }
            std::printf("%-7s %-6s %d members listed: listArchive %.0f ms, in a new process %.0f ms; 7z l -slt %.0f ms "
                        "(%.2fx); bsdtar -tvf %.0f ms (%.2fx); peak memory %.1f / %.1f MiB (%.2fx); load %s%s\n",
                        qPrintable(variant), suffix, int(listed.size()), ours, oursNew, sevenZip, ours / sevenZip,
                        bsdtar, oursNew / bsdtar, oursPeak / 1024.0, bsdtarPeak / 1024.0,
                        double(oursPeak) / double(qMax<qint64>(1, bsdtarPeak)), qPrintable(loadAverage()),
                        error.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + error + QLatin1Char(')')));
            std::fflush(stdout);
        }
    }
    return 0;
}
