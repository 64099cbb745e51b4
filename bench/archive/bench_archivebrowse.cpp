// Archive browse from the start of the program to its list shown, run by hand:
//   bench_archivebrowse [workdir] [runs]    (QT_QPA_PLATFORM=offscreen without a display)
// Makes (once, in the work folder) a tree of 200,000 small files, a tar.gz of all of it, a zip of
// 60,000 of them and a tar.gz of one. Each run of ours is a new process (this program again, as
// "bench_archivebrowse --shown archive rows"), which starts the main window, opens the archive
// as "--browse" on the command line does and ends at once when the member list has painted its
// rows (its teardown is no part of the time to the list shown); it fails unless it shows `rows`
// rows. Ours and "bsdtar -tvf" (writing to /dev/null) run in
// turns, `runs` times each (default and least 3), best and median; peak memory by /usr/bin/time,
// the largest of the runs. What the list costs a row beside the listing itself: the window's
// peak less its peak on the one-member archive, less what the controller's listing alone takes
// ("--listed": the same listing in a process without a window, less its one-member figure),
// over the rows. The load average is printed.

#include "ArchiveBenchTrees.h"
#include "BestOf.h"
#include "SpawnedRun.h"
#include "StartedWindow.h"

#include "app/PallatornCompare.h"
#include "archive/ArchiveCompareProbe.h"
#include "archive/engine/ArchiveBrowseController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>

namespace {

// A run of ours that has not shown its list by then has failed.
constexpr int kRunLimitMs = 300000;

// The process of one run of ours: 0 once the list shows `rows` rows and has painted them.
int showBrowsed(int argc, char** argv)
{
    QTemporaryDir home;
    useOwnHome(home);
    const QString archive = QString::fromLocal8Bit(argv[2]);
    const int rows = std::atoi(argv[3]);
    QApplication application(argc, argv);
    PallatornCompare window;
    window.resize(1200, 800);
    window.show();
    window.handleArguments({QStringLiteral("ombrelayne"), QStringLiteral("--browse"), archive});
    auto* tool = window.findChild<ArchiveBrowseWidget*>();
    if (!tool)
        return 2;
    QTreeView* list = ArchiveBrowseProbe(*tool).memberTree();
    const ExitOncePainted watch(list->viewport(), [list, rows] { return list->model()->rowCount() == rows; });
    QTimer::singleShot(kRunLimitMs, qApp, [] { QCoreApplication::exit(3); });
    return application.exec();
}

// The listing alone, as the browse's controller keeps it, in a process without a window.
int listOnly(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ArchiveBrowseController controller;
    QObject::connect(&controller, &ArchiveBrowseController::listingFinished, &application,
                     [](bool ok) { QCoreApplication::exit(ok ? 0 : 1); });
    controller.loadArchive(QString::fromLocal8Bit(argv[2]));
    return application.exec();
}

struct Figures
{
    QList<double> seconds;
    qint64 peakKiB = 0;
};

// One run of `program` timed, its peak kept; negative seconds when it failed.
double timedRun(const QString& program, const QStringList& arguments, Figures* figures)
{
    qint64 peak = -1;
    const double seconds = secondsOf([&] {
        peak = peakResidentOfRun(program, arguments);
        return peak >= 0;
    });
    figures->peakKiB = qMax(figures->peakKiB, peak);
    return seconds;
}

// The largest peak of `runs` runs of ours with these arguments, in KiB.
qint64 peakOf(int runs, const QString& self, const QStringList& arguments)
{
    Figures figures;
    for (int i = 0; i < runs; ++i)
        timedRun(self, arguments, &figures);
    return figures.peakKiB;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--shown")
        return showBrowsed(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--listed")
        return listOnly(argc, argv);
    QCoreApplication application(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath(QStringLiteral("bench-archivebrowse"));
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const int members = 200000;
    const int zipped = 60000;
    const QString tree = root + QStringLiteral("/tree");
    if (!QDir(tree).exists()) {
        std::printf("making %s ...\n", qPrintable(tree));
        std::fflush(stdout);
        if (!makeMemberTree(tree, members))
            return 1;
    }
    const QString tarGz = root + QStringLiteral("/all.tar.gz");
    const QString zip = root + QStringLiteral("/part.zip");
    const QString one = root + QStringLiteral("/one.tar.gz");
    QStringList zipFolders;
    for (int folder = 0; folder < zipped / 1000; ++folder)
        zipFolders << QStringLiteral("d%1").arg(folder);
    if ((!QFile::exists(tarGz) && !runInFolder(tree, QStringLiteral("tar"), {"-czf", tarGz, "."}))
        || (!QFile::exists(zip)
            && !runInFolder(tree, QStringLiteral("7z"), QStringList{"a", "-bd", "-mx=1", "--", zip} + zipFolders))
        || (!QFile::exists(one) && !runInFolder(tree, QStringLiteral("tar"), {"-czf", one, "d0/f0.txt"}))) {
        std::printf("could not make the archives in %s\n", qPrintable(root));
        return 1;
    }

    const qint64 shownBase = peakOf(runs, self, {QStringLiteral("--shown"), one, QStringLiteral("1")});
    const qint64 listedBase = peakOf(runs, self, {QStringLiteral("--listed"), one});
    for (const auto& [archive, rows] : {std::pair{tarGz, members}, std::pair{zip, zipped}}) {
        Figures ours;
        Figures bsdtar;
        const TurnTimes times = timeInTurns(
            runs,
            [&] {
                return timedRun(self, {QStringLiteral("--shown"), archive, QString::number(rows)}, &ours);
            },
            [&] { return timedRun(QStringLiteral("bsdtar"), {QStringLiteral("-tvf"), archive}, &bsdtar); });
        const qint64 listed = peakOf(runs, self, {QStringLiteral("--listed"), archive});
        const QByteArray what = QStringLiteral("%1 (%2 members), start to the list shown")
                                    .arg(QFileInfo(archive).fileName())
                                    .arg(rows)
                                    .toUtf8();
        printTurns(what.constData(), "bsdtar -tvf", times);
        const double listCost = double((ours.peakKiB - shownBase) - (listed - listedBase)) * 1024.0 / rows;
        std::printf("  peak memory: ours %.1f MiB (%.1f MiB with one member), bsdtar %.1f MiB; the listing alone "
                    "%.1f MiB (%.1f with one); the list beside the listing %.0f bytes a row\n",
                    ours.peakKiB / 1024.0, shownBase / 1024.0, bsdtar.peakKiB / 1024.0, listed / 1024.0,
                    listedBase / 1024.0, listCost);
        std::fflush(stdout);
    }
    return 0;
}
