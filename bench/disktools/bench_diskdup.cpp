// Disk usage and duplicate search figures, run by hand (under nice, on a shared machine):
//   bench_diskdup [workdir] [MiB]   the folder benchmarks' tree of 100,000 files in 5,000 folders
//                                   (sizes 100 to 4,100 bytes, so many files share a size), plus
//                                   500 copies of its files, three copies of one file of MiB
//                                   mebibytes (default 1024) and four different files of 256 MiB
//                                   that share one size; MiB 0 leaves the large files out
// Disk usage is measured against du -sb, the duplicate search against fdupes -r, jdupes -r and
// rdfind -dryrun true, each run as its own process like ours and in turn with them; the search
// figures are the best and the median of five runs with a warm cache, the disk usage's of three
// (ours and du in turns), beside the largest peak resident size /usr/bin/time saw. The filling
// of the disk usage tree with every file shown is timed on its own, as the window would do it.
//   bench_diskdup --find DIR         one duplicate search, its counts printed (the timed process)
//   bench_diskdup --usage DIR        one disk usage scan (50 levels), its files and bytes printed,
//                                    to set beside du -sb and a walk counting each file once

#include "disktools/DiskUsageProbe.h"
#include "disktools/engine/DuplicateSearch.h"
#include "disktools/engine/FolderInfo.h"

#include "BestOf.h"
#include "DuplicateBenchTrees.h"
#include "ProcessStatus.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 3;
// The duplicate searches are timed more often: their best and their median are both quoted.
constexpr int kDuplicateRuns = 5;


// One timed outside process over its runs: its wall times, its largest peak resident size and
// the standard output of its last run.
struct ToolFigures {
    ToolFigures(QString program, QStringList arguments) : program(std::move(program)), arguments(std::move(arguments))
    {
    }

    QString program;
    QStringList arguments;
    QList<double> seconds;
    qint64 peakKiB = -1;
    QByteArray output;
};

// Seconds of one run of the tool; -1 when it is not installed.
double runToolOnce(ToolFigures* figures, const QString& workDir)
{
    if (QStandardPaths::findExecutable(figures->program).isEmpty())
        return -1;
    const QString peakFile = workDir + "/peak.txt";
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("/usr/bin/time"),
                  QStringList{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), peakFile, figures->program}
                      + figures->arguments);
    process.waitForFinished(-1);
    const double seconds = clock.nsecsElapsed() / 1e9;
    figures->output = process.readAllStandardOutput();
    QFile peak(peakFile);
    if (peak.open(QIODevice::ReadOnly))
        figures->peakKiB = qMax(figures->peakKiB, peak.readAll().trimmed().toLongLong());
    return seconds;
}

// Runs the tools in turn, kDuplicateRuns rounds, so that a change of the machine's load touches
// them all alike.
void timeToolsInTurn(const std::vector<ToolFigures*>& tools, const QString& workDir)
{
    QList<std::function<double()>> steps;
    for (ToolFigures* tool : tools)
        steps << [tool, &workDir] { return runToolOnce(tool, workDir); };
    const QList<QList<double>> seconds = timeEachInTurns(kDuplicateRuns, steps);
    for (std::size_t i = 0; i < tools.size(); ++i)
        tools[i]->seconds = seconds.at(qsizetype(i));
}

// Copies and groups in the output of fdupes and jdupes: one path a line, groups parted by an empty
// line.
QString listedGroupsText(const QByteArray& output)
{
    int copies = 0;
    int groups = 0;
    bool inGroup = false;
    for (const QByteArray& line : output.split('\n')) {
        if (!line.isEmpty())
            ++copies;
        if (!line.isEmpty() && !inGroup)
            ++groups;
        inGroup = !line.isEmpty();
    }
    return QStringLiteral("%1 groups, %2 copies").arg(groups).arg(copies);
}

// The files rdfind's results name, one a line after its comment lines.
QString rdfindResultText(const QString& workDir)
{
    QFile results(workDir + "/results.txt");
    if (!results.open(QIODevice::ReadOnly))
        return QStringLiteral("no results file");
    int files = 0;
    for (const QByteArray& line : results.readAll().split('\n'))
        files += !line.isEmpty() && !line.startsWith('#');
    return QStringLiteral("%1 files listed").arg(files);
}

void printTool(const char* name, const ToolFigures& figures, const QString& found)
{
    if (figures.seconds.isEmpty())
        std::printf("  %-26s not installed\n", name);
    else
        std::printf("  %-26s best %6.0f ms  median %6.0f ms  peak %7lld KiB  (%s)\n", name,
                    TurnTimes::best(figures.seconds) * 1e3, TurnTimes::median(figures.seconds) * 1e3, figures.peakKiB,
                    qPrintable(found));
}

int countEntries(const FolderInfo& node)
{
    int count = 1 + int(node.files.size());
    for (const FolderInfo& child : node.children)
        count += countEntries(child);
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--find") {
        const DuplicateSearchResult found = findDuplicates(QString::fromLocal8Bit(argv[2]), nullptr);
        int copies = 0;
        for (const DuplicateFinderGroup& group : found.groups)
            copies += int(group.paths.size());
        std::printf("%d files, %d groups, %d copies\n", found.fileCount, int(found.groups.size()), copies);
        return 0;
    }
    if (argc == 3 && QByteArray(argv[1]) == "--usage") {
        const FolderInfo root = scanFolderInfo(QString::fromLocal8Bit(argv[2]), 0, 50, nullptr);
        std::printf("%d files, %lld bytes\n", root.fileCount, root.totalSize);
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + "/ombre-bench-diskdup";
    const qint64 bigMiB = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1024;
    const QString tree = makeDuplicateTree(work, bigMiB);

    // Disk usage.
    const qint64 before = statusKiB("RssAnon");
    FolderInfo root = scanFolderInfo(tree, 0, 50, nullptr);
    const qint64 after = statusKiB("RssAnon");
    const int entries = countEntries(root);
    std::printf("disk usage: %d files, %d folders, %lld bytes\n", root.fileCount, root.folderCount + 1,
                root.totalSize);
    const TurnTimes usage = timeInTurns(
        kRuns,
        [&tree] {
            return secondsOf([&tree] {
                scanFolderInfo(tree, 0, 50, nullptr);
                return true;
            });
        },
        [&tree] { return shellSeconds(QStringLiteral("du -sb '%1' > /dev/null").arg(tree)); });
    printTurns("  scanFolderInfo", "du -sb", usage);
    std::printf("  memory: %lld KiB for %d entries, about %lld bytes each\n", after - before, entries,
                entries > 0 ? (after - before) * 1024 / entries : 0);

    DiskUsageWidget widget;
    const DiskUsageProbe probe(widget);
    // Checked before a folder is given, the box starts no scan.
    probe.showFilesCheck()->setChecked(true);
    QElapsedTimer fill;
    fill.start();
    widget.onScanFinished(root, tree, 0, false);
    std::printf("  tree with every file shown: first view filled in %lld ms (%d entries in the result)\n", fill.elapsed(), entries);
    fill.start();
    probe.usageModel()->clear();
    std::printf("  and cleared in %lld ms\n", fill.elapsed());

    // Duplicates: each tool is its own process; the best of its runs has the cache warm.
    const QString self = QCoreApplication::applicationFilePath();
    ToolFigures ours{self, {QStringLiteral("--find"), tree}};
    ToolFigures fdupes{QStringLiteral("fdupes"), {QStringLiteral("-r"), QStringLiteral("-q"), tree}};
    ToolFigures jdupes{QStringLiteral("jdupes"), {QStringLiteral("-r"), QStringLiteral("-q"), tree}};
    ToolFigures rdfind{QStringLiteral("rdfind"), {QStringLiteral("-dryrun"), QStringLiteral("true"), tree}};
    std::printf("duplicates, %d runs each in turn (load average %s before):\n", kDuplicateRuns,
                qPrintable(loadAverage()));
    timeToolsInTurn({&ours, &fdupes, &jdupes, &rdfind}, work);
    printTool("findDuplicates", ours, QString::fromLocal8Bit(ours.output.trimmed()));
    printTool("fdupes -r", fdupes, listedGroupsText(fdupes.output));
    printTool("jdupes -r", jdupes, listedGroupsText(jdupes.output));
    printTool("rdfind -dryrun true", rdfind, rdfindResultText(work));
    std::printf("  (load average %s after)\n", qPrintable(loadAverage()));
    return 0;
}
