// Archive backend figures, run by hand:
//   bench_archive [workdir] [members] [big member MiB]
// Makes (once, in the work folder) a zip and a tar.gz of `members` small files (default 100,000)
// plus one incompressible member of the given size (default 1024 MiB), then measures listArchive
// against "7z l -slt" and "tar tvf" run by hand, and extracting the big member against "7z x" and
// "tar -xOf ... > file". The peak memory after each step shows whether it stayed flat. Every
// figure is the best of a few runs.

#include "foldertools/ArchiveBackend.h"

#include "ProcessStatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int kRuns = 3;

// Runs one program to its end, with no time limit, and returns true only if it finished with exit
// code 0; a program that can't be started gives false. Its standard output goes to the null device
// unless a file is named, so printing costs little in the timings.
bool run(const QString& folder, const QString& program, const QStringList& arguments,
         const QString& outputFile = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    else
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// Returns the shortest of kRuns timings in milliseconds. The first failing step ends the
// measurement with -1, which is then printed in place of a time.
double bestMs(const std::function<bool()>& step)
{
    double best = -1;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!step())
            return -1;
        const double ms = clock.nsecsElapsed() / 1e6;
        // A negative best means no run has been timed yet, so the first time is taken as it is.
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

// The done marker doesn't record the member count or the big size, so other values take effect
// only in a folder without it.
void makeArchives(const QString& root, int members, int bigMiB)
{
    if (QFileInfo::exists(root + "/done"))
        return;
    std::printf("making the archives in %s ...\n", qPrintable(root));
    const QString tree = root + "/tree";
    QRandomGenerator random(11);
    for (int i = 0; i < members; ++i) {
        // A thousand members share a folder: member 12345 goes to d012/member 12345.txt.
        const QString folder = QStringLiteral("%1/d%2").arg(tree).arg(i / 1000, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        QFile file(QStringLiteral("%1/member %2.txt").arg(folder).arg(i));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(int(random.bounded(64, 512)), char('a' + i % 26)));
    }
    QFile big(tree + "/big.bin");
    if (big.open(QIODevice::WriteOnly)) {
        QByteArray block(1 << 20, '\0');
        for (int i = 0; i < bigMiB; ++i) {
            // fillRange counts 32-bit words, hence the size divided by 4. Refilling the block for
            // each MiB keeps the archivers from finding repeats.
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            big.write(block);
        }
    }
    big.close();
    // Both archivers run inside the tree and pack ".", so member names are relative; the archives
    // sit outside it and can't pack themselves. -mx=0 stores the zip members uncompressed.
    run(tree, "7z", {"a", "-bd", "-mx=0", "--", root + "/bench.zip", "."});
    run(tree, "tar", {"-czf", root + "/bench.tar.gz", "."});
    // Written last, so an interrupted build leaves no marker and is done again.
    QFile(root + "/done").open(QIODevice::WriteOnly);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Deleted when main returns, so without a work folder the archives are made anew each time.
    QTemporaryDir fallback;
    const QString root = args.size() > 1 ? args.at(1) : fallback.path();
    const int members = args.size() > 2 ? args.at(2).toInt() : 100000;
    const int bigMiB = args.size() > 3 ? args.at(3).toInt() : 1024;
    makeArchives(root, members, bigMiB);

    for (const QString& name : {QStringLiteral("bench.zip"), QStringLiteral("bench.tar.gz")}) {
        const QString archive = root + "/" + name;
        const bool zip = name.endsWith(".zip");
        QHash<QString, qint64> listed;
        const double ours = bestMs([&] { return listArchive(archive, &listed, nullptr); });
        const double byHand = bestMs([&] {
            return zip ? run(root, "7z", {"l", "-slt", "--", archive}) : run(root, "tar", {"tvf", archive});
        });
        // VmHWM is this process's high-water mark: it never falls between steps and leaves out the
        // 7z and tar child processes.
        std::printf("%-13s list %d members: listArchive %.0f ms, %s by hand %.0f ms, peak %lld KiB\n",
                    qPrintable(name), int(listed.size()), ours, zip ? "7z l -slt" : "tar tvf", byHand,
                    statusKiB("VmHWM"));

        const QString target = root + "/out-ours.bin";
        // The listing decides how the big member is spelled, since packing "." can leave a "./"
        // prefix; both extractions then ask for that same name.
        const QString member = listed.contains("./big.bin") ? QStringLiteral("./big.bin") : QStringLiteral("big.bin");
        const double extract = bestMs([&] { return extractArchiveMember(archive, member, target, nullptr); });
        const double extractByHand = bestMs([&] {
            if (zip) {
                // Each run unpacks into a new folder, so 7z meets no earlier copy, and the folder
                // goes when the step ends.
                QTemporaryDir out(root + "/x-XXXXXX");
                return run(root, "7z", {"x", "-y", "-o" + out.path(), "--", archive, member});
            }
            // -O sends the member to standard output, which run() directs into the file.
            return run(root, "tar", {"-xOf", archive, "--", member}, root + "/out-hand.bin");
        });
        std::printf("%-13s big member (%d MiB): extractArchiveMember %.0f ms, %s by hand %.0f ms, peak %lld KiB\n",
                    qPrintable(name), bigMiB, extract, zip ? "7z x" : "tar -xOf > file", extractByHand,
                    statusKiB("VmHWM"));
    }
    return 0;
}
