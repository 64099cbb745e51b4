// Folder engine figures, run by hand:
//   bench_folder tree  [workdir]   two trees of 100,000 files in 5,000 folders: compareFolderTree
//                                  by rules against find listing both trees with sizes and times
//                                  (the floor for a compare by sizes and times), diff -rq and
//                                  rsync -rn --delete
//   bench_folder pair LEFT RIGHT   the same figures for two trees of your own
//   bench_folder sizes LEFT RIGHT  by sizes and times only: compareFolderTree by rules against
//                                  find and rsync -rn --delete, taking turns
//   bench_folder once LEFT RIGHT   one compareFolderTree by rules and nothing else, to run under
//                                  /usr/bin/time -v beside rsync -rn --delete for time and peak memory
//   bench_folder files [workdir]   two pairs of 1 GiB files: the CRC and Binary methods against
//                                  cmp and rhash --crc32
//   bench_folder counts [workdir]  on the generated trees: the listing, the compare by rules and
//                                  byte for byte, each without and with the figures a tab shows
//                                  (RunCounts), taking turns
// Trees and files are made once in the work folder (default: the temporary folder) and kept for
// later runs. Ours and the programs run in turns after a warm-up run of each, kRuns times each,
// best and median from a warm cache; the load average is printed.

#include "folder/FolderEngine.h"

#include "BenchTrees.h"
#include "BestOf.h"
#include "ProcessStatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int kRuns = 5;
constexpr qint64 kLargeFileSize = qint64(1) << 30;

// Each step's seconds from a warm cache: a run of each first, untimed, then the steps in turns.
QList<QList<double>> warmInTurns(const QList<std::function<double()>>& steps)
{
    for (const std::function<double()>& step : steps)
        step();
    return timeEachInTurns(kRuns, steps);
}

// Seconds a step of ours takes.
std::function<double()> ours(const std::function<void()>& run)
{
    return [run] {
        return secondsOf([&] {
            run();
            return true;
        });
    };
}

// Seconds an outside program takes with its output thrown away, as ours counts; -1 when it is not
// installed or does not end by itself.
std::function<double()> program(const QString& name, const QStringList& arguments)
{
    return [name, arguments] {
        return secondsOf([&] {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
            process.start(name, arguments);
            return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit;
        });
    };
}

void benchPair(const QString& left, const QString& right)
{
    // The first run, with nothing held yet, tells what the rows keep resident.
    const qint64 anonBefore = statusKiB("RssAnon");
    QList<FolderDiffItem> rows = compareFolderTree(left, right, "", CompareMethod::Rules, nullptr, 0, {});
    const qint64 heldKiB = statusKiB("RssAnon") - anonBefore;
    std::printf("rows held: %lld, %.0f bytes resident per row\n", qlonglong(rows.size()),
                rows.isEmpty() ? 0.0 : heldKiB * 1024.0 / rows.size());
    std::printf("load average %s\n", qPrintable(loadAverage()));
    const QList<QList<double>> seconds = warmInTurns({
        ours([&] { rows = compareFolderTree(left, right, "", CompareMethod::Rules, nullptr, 0, {}); }),
        program("find", {left, right, "-printf", "%s %T@ %p\\n"}),
        ours([&] { scanFolderPair(left, right, CompareMethod::Rules, nullptr, 0, {}); }),
        ours([&] { compareFolderTree(left, right, "", CompareMethod::Crc, nullptr, 0, {}); }),
        // Reads every pair of equal size, as diff does.
        ours([&] { compareFolderTree(left, right, "", CompareMethod::Binary, nullptr, 0, {}); }),
        program("diff", {"-rq", left, right}),
        program("rsync", {"-rn", "--delete", left + "/", right + "/"}),
    });
    int differing = 0;
    for (const FolderDiffItem& row : rows)
        differing += row.status != FolderItemStatus::Same && !row.isDir;
    std::printf("compareFolderTree, rules: %s (%lld rows, %d files not equal)\n", qPrintable(bestAndMedian(seconds.at(0))),
                qlonglong(rows.size()), differing);
    std::printf("find, sizes and times:    %s (rules / find = %.2f by the medians)\n",
                qPrintable(bestAndMedian(seconds.at(1))), TurnTimes::median(seconds.at(0)) / TurnTimes::median(seconds.at(1)));
    std::printf("scanFolderPair:           %s\n", qPrintable(bestAndMedian(seconds.at(2))));
    std::printf("compareFolderTree, crc:   %s\n", qPrintable(bestAndMedian(seconds.at(3))));
    std::printf("compareFolderTree, bin:   %s (bin / diff -rq = %.2f by the medians)\n",
                qPrintable(bestAndMedian(seconds.at(4))), TurnTimes::median(seconds.at(4)) / TurnTimes::median(seconds.at(5)));
    std::printf("diff -rq:                 %s\n", qPrintable(bestAndMedian(seconds.at(5))));
    std::printf("rsync -rn --delete:       %s\n", qPrintable(bestAndMedian(seconds.at(6))));
    std::printf("(%d runs each, in turns; load average %s)\n", std::max(kRuns, kLeastTurns), qPrintable(loadAverage()));
}

// compareFolderTree by rules beside find and rsync, each run taking turns with the others.
void benchSizesAndTimes(const QString& left, const QString& right)
{
    qsizetype rows = 0;
    const QList<QList<double>> seconds = warmInTurns({
        ours([&] { rows = compareFolderTree(left, right, "", CompareMethod::Rules, nullptr, 0, {}).size(); }),
        program("find", {left, right, "-printf", "%s %T@ %p\\n"}),
        program("rsync", {"-rn", "--delete", left + "/", right + "/"}),
    });
    std::printf("%lld rows: compareFolderTree, rules %s; find %s; rsync -rn %s (%.2fx rsync by the medians; %d runs "
                "each, in turns; load average %s)\n",
                qlonglong(rows), qPrintable(bestAndMedian(seconds.at(0))), qPrintable(bestAndMedian(seconds.at(1))),
                qPrintable(bestAndMedian(seconds.at(2))), TurnTimes::median(seconds.at(0)) / TurnTimes::median(seconds.at(2)),
                std::max(kRuns, kLeastTurns), qPrintable(loadAverage()));
}

// One compare by sizes and times in a fresh process: what the process holds at its peak is what
// the rows and the walk cost, so `/usr/bin/time -v` tells it beside rsync's.
void benchOnce(const QString& left, const QString& right)
{
    const qint64 anonBefore = statusKiB("RssAnon");
    QElapsedTimer timer;
    timer.start();
    const QList<FolderDiffItem> rows = compareFolderTree(left, right, "", CompareMethod::Rules, nullptr, 0, {});
    const double seconds = timer.nsecsElapsed() / 1e9;
    const qint64 heldKiB = statusKiB("RssAnon") - anonBefore;
    std::printf("%lld rows by rules: %.3f s, %.0f bytes held per row, peak resident %lld KiB, load %s\n",
                qlonglong(rows.size()), seconds, rows.isEmpty() ? 0.0 : heldKiB * 1024.0 / rows.size(),
                qlonglong(statusKiB("VmHWM")), qPrintable(loadAverage()));
}

void benchTrees(const QString& work)
{
    const QString root = work + "/ombre-bench-trees2";
    makeTrees(root);
    benchPair(root + "/left", root + "/right");
}

// What counting the entries and bytes done costs a run: the same run without counts and with
// them, taking turns so that the load of the machine falls on both alike.
void benchCounts(const QString& work)
{
    const QString root = work + "/ombre-bench-trees2";
    makeTrees(root);
    const QString left = root + "/left";
    const QString right = root + "/right";
    const auto timed = [](const std::function<void()>& run) {
        QElapsedTimer timer;
        timer.start();
        run();
        return timer.nsecsElapsed() / 1e9;
    };
    struct Case {
        const char* name;
        std::function<void(RunCounts*)> run;
    };
    const Case cases[] = {
        {"listing", [&](RunCounts* counts) { scanFolderPair(left, right, CompareMethod::Rules, nullptr, 0, {}, counts); }},
        {"rules", [&](RunCounts* counts) {
             compareFolderTree(left, right, QString(), CompareMethod::Rules, nullptr, 0, {}, counts);
         }},
        {"binary", [&](RunCounts* counts) {
             compareFolderTree(left, right, QString(), CompareMethod::Binary, nullptr, 0, {}, counts);
         }},
    };
    for (const Case& item : cases) {
        item.run(nullptr); // warms the cache
        double without = 1e9;
        double with = 1e9;
        RunCounts::Figures figures;
        for (int run = 0; run < kRuns; ++run) {
            without = std::min(without, timed([&] { item.run(nullptr); }));
            RunCounts counts;
            with = std::min(with, timed([&] { item.run(&counts); }));
            figures = counts.figures();
        }
        std::printf("  %-8s without counts %.3f s, with counts %.3f s (%+.1f%%); %lld entries, %lld bytes\n",
                    item.name, without, with, (with / without - 1) * 100, qlonglong(figures.entriesTotal),
                    qlonglong(figures.bytesTotal));
    }
}

void makeLargeFile(const QString& path, quint32 seed, bool changeLastByte)
{
    if (QFileInfo(path).size() == kLargeFileSize)
        return;
    std::printf("making %s ...\n", qPrintable(path));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QRandomGenerator random(seed);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 written = 0; written < kLargeFileSize; written += block.size()) {
        random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        if (changeLastByte && written + block.size() == kLargeFileSize)
            block[block.size() - 1] = char(block.at(block.size() - 1) ^ 1);
        file.write(block);
    }
}

void benchFiles(const QString& work)
{
    const QString root = work + "/ombre-bench-files";
    QDir().mkpath(root);
    const QString a = root + "/a.bin";
    const QString same = root + "/same.bin";
    const QString last = root + "/last.bin";
    makeLargeFile(a, 7, false);
    makeLargeFile(same, 7, false);
    makeLargeFile(last, 7, true);
    const double gib = double(kLargeFileSize) / (1 << 30);
    for (const auto& [label, other] : {std::pair{"identical", same}, std::pair{"last byte", last}}) {
        const ListedEntry left = QFileInfo(a);
        const ListedEntry right = QFileInfo(other);
        std::printf("pair of %.0f GiB files, %s:\n", gib, label);
        const QList<QList<double>> seconds = warmInTurns({
            ours([&] { compareFilePair(left, right, CompareMethod::Crc, nullptr, 0); }),
            ours([&] { compareFilePair(left, right, CompareMethod::Binary, nullptr, 0); }),
            ours([&] { filesEqualMd5(a, other, nullptr); }),
            program("cmp", {a, other}),
            program("rhash", {"--crc32", a, other}),
        });
        const auto rate = [](const QList<double>& taken) { return 2 * kLargeFileSize / 1e6 / TurnTimes::median(taken); };
        std::printf("  Crc method:        %s (%.0f MB/s over both files, median)\n", qPrintable(bestAndMedian(seconds.at(0))),
                    rate(seconds.at(0)));
        std::printf("  Binary method:     %s (%.0f MB/s over both files, median)\n",
                    qPrintable(bestAndMedian(seconds.at(1))), rate(seconds.at(1)));
        std::printf("  MD5 (rules read):  %s (%.0f MB/s over both files, median)\n",
                    qPrintable(bestAndMedian(seconds.at(2))), rate(seconds.at(2)));
        std::printf("  cmp:               %s\n", qPrintable(bestAndMedian(seconds.at(3))));
        std::printf("  rhash --crc32:     %s\n", qPrintable(bestAndMedian(seconds.at(4))));
        std::printf("  (%d runs each, in turns; load average %s)\n", std::max(kRuns, kLeastTurns), qPrintable(loadAverage()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    const QString work = args.value(2, QDir::tempPath());
    if (mode == "tree")
        benchTrees(work);
    else if (mode == "pair" && args.size() == 4)
        benchPair(args.value(2), args.value(3));
    else if (mode == "sizes" && args.size() == 4)
        benchSizesAndTimes(args.value(2), args.value(3));
    else if (mode == "once" && args.size() == 4)
        benchOnce(args.value(2), args.value(3));
    else if (mode == "files")
        benchFiles(work);
    else if (mode == "counts")
        benchCounts(work);
    else {
        std::fprintf(stderr, "usage: bench_folder tree|files|counts [workdir] | pair|sizes|once LEFT RIGHT\n");
        return 2;
    }
    return 0;
}
