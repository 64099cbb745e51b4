// The window from the program's start, run by hand (QT_QPA_PLATFORM=offscreen without a display):
//   bench_windowstart [folder] [runs]    (default /usr, runs default and least 3)
// Each run of ours is a new process (this program again) that starts as the program does
// (runProgram, in a home of its own):
//   --empty           ends when the empty window has painted
//   --usage FOLDER    opens FOLDER as "--diskusage" on the command line does and ends when the
//                     disk usage tree has painted the scanned folder
//   --scan FOLDER     the disk usage scan alone, as the tab runs it, in a process without a window
//   --bare            a process without a window that does nothing: the base of --scan's memory
// The disk usage is timed in turns with "du -s" (to /dev/null), the scan alone too, best and
// median; peak memory by /usr/bin/time, the largest of the runs. What the tree costs a row: the
// window's peak on the folder less the empty window's, less what the scan alone takes beside a
// bare process, over the folders the result holds. The load average is printed.

#include "BestOf.h"
#include "SpawnedRun.h"
#include "WindowRuns.h"

#include "app/PallatornCompare.h"
#include "app/ProgramStart.h"
#include "disktools/DiskUsageProbe.h"
#include "disktools/engine/DiskUsageController.h"

#include <QApplication>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The depth the disk usage tab scans to when it is given a folder.
constexpr int kUsageDepth = 8;

// What a run of ours waits for: `widget` painted while `shown` holds.
struct Awaited
{
    QWidget* widget = nullptr;
    std::function<bool()> shown;
};

// The process of one run of ours: the program's own start on the command line `words`, which
// ends when what `awaited` names in the window has painted.
int startProgram(QStringList words, const std::function<Awaited(PallatornCompare&)>& awaited)
{
    QTemporaryDir home;
    useOwnHome(home);
    words.prepend(QStringLiteral("ombrelayne"));
    std::vector<QByteArray> bytes;
    for (const QString& word : words)
        bytes.push_back(word.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : bytes)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::unique_ptr<ExitOncePainted> watch;
    return runProgram(int(bytes.size()), argv.data(), [&](PallatornCompare& window) {
        const Awaited what = awaited(window);
        if (!what.widget)
            std::_Exit(2);
        watch = std::make_unique<ExitOncePainted>(what.widget, what.shown);
        QTimer::singleShot(kShownLimitMs, qApp, [] { std::_Exit(3); });
    });
}

// The scan alone, as the tab's controller runs it.
int scanOnly(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    DiskUsageController controller;
    QObject::connect(&controller, &DiskUsageController::scanFinished, &application,
                     [](qint64, bool cancelled) { QCoreApplication::exit(cancelled ? 1 : 0); });
    controller.startScan(QString::fromLocal8Bit(argv[2]), kUsageDepth);
    return application.exec();
}

int countFolders(const FolderInfo& node)
{
    int count = 1;
    for (const FolderInfo& child : node.children)
        count += countFolders(child);
    return count;
}

double mib(qint64 kib)
{
    return kib / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && QByteArray(argv[1]) == "--empty")
        return startProgram({}, [](PallatornCompare& window) { return Awaited{&window, [] { return true; }}; });
    if (argc == 3 && QByteArray(argv[1]) == "--usage") {
        return startProgram({QStringLiteral("--diskusage"), QString::fromLocal8Bit(argv[2])},
                            [](PallatornCompare& window) {
                                auto* tool = window.findChild<DiskUsageWidget*>();
                                QTreeView* tree = tool ? DiskUsageProbe(*tool).usageTree() : nullptr;
                                if (!tree)
                                    return Awaited{};
                                return Awaited{tree->viewport(), [tree] { return tree->model()->rowCount() > 0; }};
                            });
    }
    if (argc == 3 && QByteArray(argv[1]) == "--scan")
        return scanOnly(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--bare") {
        QCoreApplication application(argc, argv);
        return 0;
    }
    QCoreApplication application(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/usr");
    const int runs = argc > 2 ? std::atoi(argv[2]) : kLeastTurns;
    std::printf("load average %s before\n", qPrintable(loadAverage()));

    SpawnedFigures empty;
    SpawnedFigures bare;
    QList<std::function<double()>> starts{
        [&] { return timedRun(self, {QStringLiteral("--empty")}, &empty); },
        [&] { return timedRun(self, {QStringLiteral("--bare")}, &bare); }};
    const QList<QList<double>> startSeconds = timeEachInTurns(runs, starts);
    std::printf("empty window, start to painted: %s, peak %.1f MiB (a process without a window: %s, peak %.1f MiB; "
                "load average %s)\n",
                qPrintable(bestAndMedian(startSeconds.at(0))), mib(empty.peakKiB),
                qPrintable(bestAndMedian(startSeconds.at(1))), mib(bare.peakKiB), qPrintable(loadAverage()));
    std::fflush(stdout);

    SpawnedFigures usage;
    SpawnedFigures scan;
    SpawnedFigures du;
    const QByteArray duWhat = QStringLiteral("du -s %1").arg(folder).toUtf8();
    const TurnTimes shown = timeInTurns(
        runs, [&] { return timedRun(self, {QStringLiteral("--usage"), folder}, &usage); },
        [&] { return timedRun(QStringLiteral("du"), {QStringLiteral("-s"), folder}, &du); });
    printTurns("disk usage, start to the painted tree", duWhat.constData(), shown);
    std::fflush(stdout);
    const TurnTimes scanned = timeInTurns(
        runs, [&] { return timedRun(self, {QStringLiteral("--scan"), folder}, &scan); },
        [&] { return timedRun(QStringLiteral("du"), {QStringLiteral("-s"), folder}, &du); });
    printTurns("disk usage, the scan alone", duWhat.constData(), scanned);

    const int folders = countFolders(scanFolderInfo(folder, 0, kUsageDepth, nullptr));
    const double treeCost = double((usage.peakKiB - empty.peakKiB) - (scan.peakKiB - bare.peakKiB)) * 1024.0 / folders;
    std::printf("  peak memory: window on the folder %.1f MiB, empty window %.1f MiB, the scan alone %.1f MiB, "
                "bare %.1f MiB, du %.1f MiB; the tree beside the scan %.0f bytes a row (%d folders)\n",
                mib(usage.peakKiB), mib(empty.peakKiB), mib(scan.peakKiB), mib(bare.peakKiB), mib(du.peakKiB),
                treeCost, folders);
    return 0;
}
