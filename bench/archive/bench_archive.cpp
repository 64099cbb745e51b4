// Archive backend figures, run by hand:
//   bench_archive [workdir] [members] [big member MiB] [big members] [runs] [all|list|zip|zip-list]
// Makes (once, in the work folder) a zip and a tar.gz of `members` small files (default 100,000)
// plus a few incompressible members of the given size (default three of 1024 MiB), then measures
// listArchive against "7z l -slt" and "tar tvf" run by hand, extracting a big member against
// "7z x" and "tar -xOf ... > file", and how long the archive compare's quick list keeps the window
// busy while it fills its tree with both archives' rows. Our own peak memory after each step
// shows whether it stayed flat. Every figure is the best and the median of `runs` runs (at least
// 3), ours and the program's taking turns so that both meet the same load; an extraction ends
// with syncfs of the work folder's file system, ours and the program's alike; the machine's load
// average is printed beside.
// A listing read by another program costs the lister more than one thrown away: beside "> /dev/null"
// the listing is also timed through a pipe into cat, and in UTC as listArchive runs it (the time
// zone decides most of 7-Zip's time). With "list" last only the listings are
// measured, with "zip" only the zip's listing and member, with "zip-list" only the zip's listing.

#include "archive/ArchiveCompareProbe.h"
#include "archive/engine/ArchiveBackend.h"
#include "core/MemoryAdvice.h"
#include "kit/DropLineEdit.h"

#include "BestOf.h"
#include "LoopWatch.h"
#include "ProcessStatus.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

int runs = 3;

bool run(const QString& folder, const QString& program, const QStringList& arguments,
         const QString& outputFile = QString(), const QString& timeZone = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    if (!timeZone.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TZ"), timeZone);
        process.setProcessEnvironment(environment);
    }
    process.setStandardOutputFile(outputFile.isEmpty() ? QProcess::nullDevice() : outputFile);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The program's output read by cat, as a pipe into another program reads it.
bool runIntoCat(const QString& folder, const QString& program, const QStringList& arguments)
{
    QProcess producer;
    QProcess cat;
    producer.setWorkingDirectory(folder);
    producer.setStandardOutputProcess(&cat);
    cat.setStandardOutputFile(QProcess::nullDevice());
    cat.start(QStringLiteral("cat"), {});
    producer.start(program, arguments);
    return producer.waitForFinished(-1) && cat.waitForFinished(-1) && producer.exitCode() == 0;
}

// Each step's seconds over `runs` runs, the steps taking turns; a step that fails gives no more.
QList<QList<double>> secondsOfEach(const QList<std::function<bool()>>& steps)
{
    QList<std::function<double()>> timed;
    for (const std::function<bool()>& step : steps)
        timed << [step] { return secondsOf(step); };
    return timeEachInTurns(runs, timed);
}

// How much longer (or shorter, negative) ours took than the reference, in percent, by the medians.
double percentAgainst(const QList<double>& ours, const QList<double>& reference)
{
    return 100.0 * (TurnTimes::median(ours) - TurnTimes::median(reference)) / TurnTimes::median(reference);
}

void makeArchives(const QString& root, int members, int bigMiB, int bigCount)
{
    // Names as real trees have them, many with a '_': a listing must not read the archive twice
    // for those. "done" marks a work folder made before the names held one.
    if (QFileInfo::exists(root + "/made"))
        return;
    std::printf("making the archives in %s ...\n", qPrintable(root));
    const QString tree = root + "/tree";
    QRandomGenerator random(11);
    for (int i = 0; i < members; ++i) {
        const QString folder = QStringLiteral("%1/module_%2").arg(tree).arg(i / 1000, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        QFile file(QStringLiteral("%1/member_%2 text.txt").arg(folder).arg(i));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(int(random.bounded(64, 512)), char('a' + i % 26)));
    }
    QByteArray block(1 << 20, '\0');
    for (int b = 1; b <= bigCount; ++b) {
        QFile big(QStringLiteral("%1/big%2.bin").arg(tree).arg(b));
        if (!big.open(QIODevice::WriteOnly))
            continue;
        for (int i = 0; i < bigMiB; ++i) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            big.write(block);
        }
    }
    // The same member names in both: the quick list pairs every one.
    const QStringList names = QDir(tree).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    run(tree, "7z", QStringList{"a", "-bd", "-mx=0", "--", root + "/bench.zip"} + names);
    run(tree, "tar", QStringList{"-czf", root + "/bench.tar.gz", "--"} + names);
    QFile(root + "/made").open(QIODevice::WriteOnly);
}

// How long the quick list of the two archives keeps the window from turning its event loop (the
// filling of the tree, in one go), and how long the whole compare takes.
void measureQuickList(const QString& left, const QString& right)
{
    ArchiveCompareWidget widget;
    widget.resize(1000, 700);
    widget.show();
    const ArchiveCompareProbe probe(widget);
    probe.pathEdit(Side::Left)->setText(left);
    probe.pathEdit(Side::Right)->setText(right);
    probe.modeCombo()->setCurrentIndex(probe.modeCombo()->findData(QStringLiteral("manifest")));
    LoopWatch watch;
    QElapsedTimer clock;
    clock.start();
    watch.start();
    widget.onCompare();
    while (widget.isRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The first paint of the filled tree belongs to the fill as well.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    std::printf("quick list of both: %d rows in %.0f ms, window busy at most %.0f ms at once, peak %lld KiB, "
                "load %s\n",
                probe.manifestTree()->model()->rowCount(), clock.nsecsElapsed() / 1e6, watch.longestMs(),
                statusKiB("VmHWM"), qPrintable(loadAverage()));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir fallback;
    const QString root = args.size() > 1 ? args.at(1) : fallback.path();
    const int members = args.size() > 2 ? args.at(2).toInt() : 100000;
    const int bigMiB = args.size() > 3 ? args.at(3).toInt() : 1024;
    const int bigCount = args.size() > 4 ? args.at(4).toInt() : 3;
    runs = args.size() > 5 ? args.at(5).toInt() : runs;
    const QString steps = args.size() > 6 ? args.at(6) : QStringLiteral("all");
    const bool listOnly = steps.endsWith(QLatin1String("list"));
    makeArchives(root, members, bigMiB, bigCount);

    for (const QString& name : {QStringLiteral("bench.zip"), QStringLiteral("bench.tar.gz")}) {
        const QString archive = root + "/" + name;
        const bool zip = name.endsWith(".zip");
        if (!zip && steps.startsWith(QLatin1String("zip")))
            continue;
        ArchiveMembers listed;
        std::vector<ArchiveMembers> earlierRuns;
        const QString byHandName = zip ? QStringLiteral("7z l -slt") : QStringLiteral("tar tvf");
        const QStringList byHandArguments = zip ? QStringList{"l", "-slt", "--", archive} : QStringList{"tvf", archive};
        const QString lister = zip ? QStringLiteral("7z") : QStringLiteral("tar");
        const QList<QList<double>> listing =
            secondsOfEach({[&] {
                            // Each run into a list of its own: letting the last run's members go
                            // is not part of listing.
                            ArchiveMembers fresh;
                            const bool listedAll = listArchive(archive, &fresh, nullptr);
                            earlierRuns.push_back(std::move(listed));
                            listed = std::move(fresh);
                            return listedAll;
                        },
                        [&] { return run(root, lister, byHandArguments); },
                        [&] { return runIntoCat(root, lister, byHandArguments); },
                        [&] { return run(root, lister, byHandArguments, QString(), QStringLiteral("UTC")); }});
        // The peak of one listing alone, the runs above let go first.
        earlierRuns.clear();
        listed.clear();
        returnFreedMemory();
        resetPeakResident();
        listArchive(archive, &listed, nullptr);
        const QList<double>& ours = listing.at(0);
        std::printf("%-13s list %d members: listArchive %s; %s > /dev/null %s (ours %+.1f%%), | cat %s (%+.1f%%), "
                    "with TZ=UTC as listArchive runs it > /dev/null %s (%+.1f%%); %d runs each, in turns; peak %lld "
                    "KiB, load %s\n",
                    qPrintable(name), int(listed.size()), qPrintable(bestAndMedian(ours)), qPrintable(byHandName),
                    qPrintable(bestAndMedian(listing.at(1))), percentAgainst(ours, listing.at(1)),
                    qPrintable(bestAndMedian(listing.at(2))), percentAgainst(ours, listing.at(2)),
                    qPrintable(bestAndMedian(listing.at(3))), percentAgainst(ours, listing.at(3)),
                    std::max(runs, kLeastTurns), statusKiB("VmHWM"), qPrintable(loadAverage()));
        if (listOnly)
            continue;

        // The last big member: a tar must read past all the others to reach it.
        const QString member = QStringLiteral("big%1.bin").arg(bigCount);
        const QString target = root + "/out-ours.bin";
        // 7-Zip's folder outlives the runs, as ours keeps its file: removing what was written is
        // not part of writing it.
        const QTemporaryDir out(root + "/x-XXXXXX");
        const QList<QList<double>> extraction = secondsOfEach(
            {[&] { return extractArchiveMember(archive, member, target, nullptr) && syncFileSystemOf(root); },
             [&] {
                 bool ran = false;
                 if (zip) {
                     ran = run(root, "7z", {"x", "-y", "-o" + out.path(), "--", archive, member});
                 } else {
                     ran = run(root, "tar", {"-xOf", archive, "--", member}, root + "/out-hand.bin");
                 }
                 return ran && syncFileSystemOf(root);
             }});
        std::printf("%-13s big member (%d MiB): extractArchiveMember %s, %s by hand %s (%+.1f%%), each with syncfs; "
                    "%d runs each, in turns; peak %lld KiB, load %s\n",
                    qPrintable(name), bigMiB, qPrintable(bestAndMedian(extraction.at(0))),
                    zip ? "7z x" : "tar -xOf > file", qPrintable(bestAndMedian(extraction.at(1))),
                    percentAgainst(extraction.at(0), extraction.at(1)), std::max(runs, kLeastTurns), statusKiB("VmHWM"),
                    qPrintable(loadAverage()));
        QFile::remove(target);
        QFile::remove(root + "/out-hand.bin");
    }
    if (steps == QLatin1String("all"))
        measureQuickList(root + "/bench.zip", root + "/bench.tar.gz");
    return 0;
}
