// The duplicate finder from the start of the program to its groups painted, run by hand:
//   bench_duplicatewindow [workdir] [runs] [MiB]    (QT_QPA_PLATFORM=offscreen without a display)
// Two trees, made once in the work folder: bench_diskdup's (the folder benchmarks' 100,000 files
// with 500 copies, and with large copies of MiB mebibytes, default 1024, 0 for none), where few
// files are found, and 100,000 files in 5,000 folders of which every one has one copy (50,000
// groups of two), where every file is; beside them a tree of one pair. Each run of ours is a new
// process (this program again, as "bench_duplicatewindow --shown folder groups [all]"), which
// starts the main window, opens the finder on the folder as "--duplicate" on the command line
// does and ends at once when the search has found `groups` groups and the list has painted the
// first batch it is given (its teardown is no part of the time); the pairs are also timed with
// every batch given to the list ("all"), as a user who scrolls to the end has it. Ours and
// "jdupes -r -q" (writing to /dev/null) run in turns, `runs` times each (default and least 3),
// best and median; peak memory by /usr/bin/time, the largest of the runs. What the list costs a
// file found beside the search itself: the window's peak less its peak on the one-pair tree, less
// what the controller's search alone takes ("--found": the same search in a process without a
// window, which prints its groups and the files in them, less its one-pair figure), over the
// files found. The load average is printed.

#include "DuplicateBenchTrees.h"
#include "WindowRuns.h"

#include "app/PallatornCompare.h"
#include "disktools/DuplicateFinderProbe.h"
#include "disktools/engine/DuplicateFinderController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPairedFiles = 100000;

// The process of one run of ours: 0 once the search has found `groups` groups and the list has
// painted its first batch of them, or every batch with "all" after the groups.
int showFound(int argc, char** argv)
{
    QTemporaryDir home;
    useOwnHome(home);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const int groups = std::atoi(argv[3]);
    const bool everyBatch = argc > 4;
    QApplication application(argc, argv);
    PallatornCompare window;
    window.resize(1200, 800);
    window.show();
    window.handleArguments({QStringLiteral("ombrelayne"), QStringLiteral("--duplicate"), folder});
    auto* tool = window.findChild<DuplicateFinderWidget*>();
    if (!tool)
        return 2;
    QTreeView* list = DuplicateFinderProbe(*tool).duplicateTree();
    if (everyBatch) {
        // As a user who scrolls to the end has it: every group handed to the list.
        QObject::connect(&tool->controller(), &DuplicateFinderController::runStateChanged, list, [tool, list] {
            while (!tool->isBusy() && list->model()->canFetchMore({}))
                list->model()->fetchMore({});
        });
    }
    return runUntilPainted(list->viewport(), [tool, list, groups, everyBatch] {
        const int given = list->model()->rowCount();
        return !tool->isBusy() && tool->controller().groups().size() == groups
               && (everyBatch ? given == groups : given > 0);
    });
}

// The search alone, as the finder's controller keeps it, in a process without a window; prints
// "<groups> <files in them>".
int findOnly(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    DuplicateFinderController controller;
    QObject::connect(&controller, &DuplicateFinderController::runStateChanged, &application, [&controller] {
        if (controller.isBusy())
            return;
        qsizetype files = 0;
        for (const DuplicateFinderGroup& group : controller.groups())
            files += group.paths.size();
        std::printf("%lld %lld\n", qint64(controller.groups().size()), qint64(files));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    controller.setFolderText(QString::fromLocal8Bit(argv[2]));
    controller.startSearch();
    return application.exec();
}

// The groups and the files in them that a search of `folder` finds, by a run of "--found".
QPair<int, int> foundCounts(const QString& self, const QString& folder)
{
    QProcess run;
    run.start(self, {QStringLiteral("--found"), folder});
    run.waitForFinished(-1);
    const QList<QByteArray> words = run.readAllStandardOutput().trimmed().split(' ');
    return {words.value(0).toInt(), words.value(1).toInt()};
}

} // namespace

int main(int argc, char** argv)
{
    if ((argc == 4 || argc == 5) && QByteArray(argv[1]) == "--shown")
        return showFound(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--found")
        return findOnly(argc, argv);
    QCoreApplication application(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath(QStringLiteral("bench-duplicatewindow"));
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const qint64 bigMiB = argc > 3 ? QByteArray(argv[3]).toLongLong() : 1024;
    const QString few = makeDuplicateTree(root + QStringLiteral("/few"), bigMiB);
    const QString pairs = root + QStringLiteral("/pairs");
    const QString one = root + QStringLiteral("/one");
    if (!makePairTree(pairs, kPairedFiles) || !makePairTree(one, 2)) {
        std::printf("could not make the trees in %s\n", qPrintable(root));
        return 1;
    }

    const qint64 shownBase = peakOf(runs, self, {QStringLiteral("--shown"), one, QStringLiteral("1")});
    const qint64 foundBase = peakOf(runs, self, {QStringLiteral("--found"), one});
    // Each tree with the list's first batch painted, and the pairs with every batch given.
    const QList<std::pair<QString, bool>> cases{{few, false}, {pairs, false}, {pairs, true}};
    for (const auto& [tree, everyBatch] : cases) {
        const auto [groups, foundFiles] = foundCounts(self, tree);
        QStringList shown{QStringLiteral("--shown"), tree, QString::number(groups)};
        if (everyBatch)
            shown << QStringLiteral("all");
        SpawnedFigures ours;
        SpawnedFigures jdupes;
        SpawnedFigures searchAlone;
        const QList<QList<double>> seconds = timeEachInTurns(
            runs, {[&] { return timedRun(self, shown, &ours); },
                   [&] {
                       return timedRun(QStringLiteral("jdupes"), {QStringLiteral("-r"), QStringLiteral("-q"), tree},
                                       &jdupes);
                   },
                   [&] { return timedRun(self, {QStringLiteral("--found"), tree}, &searchAlone); }});
        const TurnTimes times{seconds.at(0), seconds.at(1)};
        const qint64 found = searchAlone.peakKiB;
        const QByteArray what = QStringLiteral("%1: %2 files in %3 groups, start to %4 painted")
                                    .arg(QDir(root).relativeFilePath(tree))
                                    .arg(foundFiles)
                                    .arg(groups)
                                    .arg(everyBatch ? QStringLiteral("every group given to the list and")
                                                    : QStringLiteral("the list's first batch"))
                                    .toUtf8();
        printTurns(what.constData(), "jdupes -r", times);
        std::printf("  the search alone, in the same turns: %s, %.2fx jdupes -r best\n", qPrintable(bestAndMedian(seconds.at(2))),
                    TurnTimes::best(seconds.at(2)) / std::max(TurnTimes::best(seconds.at(1)), 1e-9));
        const double listCost = double((ours.peakKiB - shownBase) - (found - foundBase)) * 1024.0 / std::max(1, foundFiles);
        std::printf("  peak memory: ours %.1f MiB (%.1f MiB with one pair), jdupes %.1f MiB; the search alone %.1f "
                    "MiB (%.1f with one pair); the list beside the search %.0f bytes a file found\n",
                    ours.peakKiB / 1024.0, shownBase / 1024.0, jdupes.peakKiB / 1024.0, found / 1024.0,
                    foundBase / 1024.0, listCost);
        std::fflush(stdout);
    }
    return 0;
}
