// The folder merge's state and commands without a window: the compare of three real trees, the
// entries and their filters, what the view asks before a merge, and the writing, driven as the
// tool's view drives them.
#include "ControllerRuns.h"

#include "folder/FolderFixture.h"
#include "foldersync/engine/FolderMergeController.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Base, left and right, with one path of each kind the view tells apart.
struct ThreeTrees {
    QTemporaryDir dir;
    FolderMergeRoots roots{dir.filePath("base"), dir.filePath("left"), dir.filePath("right")};

    bool build()
    {
        return buildTree(roots.base, {"same.txt=s", "mine.txt=b", "theirs.txt=b", "clash.txt=b", "gone.txt=g"})
               && buildTree(roots.branches[Side::Left], {"same.txt=s", "mine.txt=L", "theirs.txt=b", "clash.txt=L", "new.txt=n"})
               && buildTree(roots.branches[Side::Right], {"same.txt=s", "mine.txt=b", "theirs.txt=R", "clash.txt=R", "gone.txt=g"});
    }
};

// The summary lines the controller hands the view, in order.
struct Summaries {
    explicit Summaries(FolderMergeController& controller)
    {
        QObject::connect(&controller, &FolderMergeController::summaryChanged, &controller,
                         [this](const QString& line) { lines << line; });
    }
    QString last() const { return lines.isEmpty() ? QString() : lines.last(); }
    QStringList lines;
};

// Puts a file into `root` that takes minutes to hash: a compare of its tree runs until stopped.
bool putEndlessFile(const QTemporaryDir& dir, const QString& root)
{
    return !sparseTestFile(dir, QDir(dir.path()).relativeFilePath(root) + QStringLiteral("/huge.bin"),
                           64LL * 1024 * 1024 * 1024)
                .isEmpty();
}

bool compareNow(FolderMergeController& controller, const FolderMergeRoots& roots)
{
    QSignalSpy compared(&controller, &FolderMergeController::compared);
    return controller.compare(roots) && compared.wait(20000);
}

} // namespace

class FolderMergeControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void aCompareListsEveryPathAndTellsTheSummary();
    void aCompareNeedsAllThreeFolders_data();
    void aCompareNeedsAllThreeFolders();
    void filtersPickTheEntries_data();
    void filtersPickTheEntries();
    void changedEntriesOpenInAThreeWayMerge();
    void theOutputMustStayClearOfTheComparedFolders_data();
    void theOutputMustStayClearOfTheComparedFolders();
    void aMergeWritesWhatDidNotChangeSinceTheCompare();
    void cancelDropsTheCompare();
    void onlyTheLatestCompareIsShown();
};

void FolderMergeControllerTest::aCompareListsEveryPathAndTellsTheSummary()
{
    ThreeTrees trees;
    QVERIFY(trees.build());
    FolderMergeController controller;
    Summaries summaries(controller);
    QSignalSpy running(&controller, &FolderMergeController::runningChanged);
    QSignalSpy compared(&controller, &FolderMergeController::compared);
    QVERIFY(controller.compare(trees.roots));
    QVERIFY(controller.isComparing());
    QVERIFY(controller.isBusy());
    QVERIFY(compared.wait(20000));
    QVERIFY(!controller.isBusy());
    QCOMPARE(running.count(), 2);
    QCOMPARE(summaries.lines.first(), QStringLiteral("Scanning…"));
    QCOMPARE(summaries.last(), QStringLiteral("6 file(s), 5 changed, 1 conflict(s)"));
    QCOMPARE(compared.count(), 1);
    QCOMPARE(controller.comparedRoots().base, trees.roots.base);
    QCOMPARE(controller.conflictCount(), 1);
    QStringList paths;
    for (const FolderMergeEntry& entry : controller.entries())
        paths << QStringLiteral("%1 %2").arg(entry.relativePath).arg(int(entry.status));
    QCOMPARE(paths, (QStringList{"clash.txt 4", "gone.txt 7", "mine.txt 1", "new.txt 5", "same.txt 0",
                                 "theirs.txt 2"}));
}

void FolderMergeControllerTest::aCompareNeedsAllThreeFolders_data()
{
    QTest::addColumn<int>("missing");
    QTest::newRow("no base") << 0;
    QTest::newRow("no left") << 1;
    QTest::newRow("no right") << 2;
}

// A compare without one of its folders runs nothing and drops what the last one found.
void FolderMergeControllerTest::aCompareNeedsAllThreeFolders()
{
    QFETCH(int, missing);
    ThreeTrees trees;
    QVERIFY(trees.build());
    FolderMergeController controller;
    QVERIFY(compareNow(controller, trees.roots));
    Summaries summaries(controller);
    FolderMergeRoots roots = trees.roots;
    QString* const paths[] = {&roots.base, &roots.branches[Side::Left], &roots.branches[Side::Right]};
    paths[missing]->clear();
    QVERIFY(!controller.compare(roots));
    QVERIFY(!controller.isBusy());
    QCOMPARE(summaries.lines, QStringList{"Enter paths for all three folders"});
    QVERIFY(controller.entries().isEmpty());
    QCOMPARE(controller.conflictCount(), 0);
    QVERIFY(controller.comparedRoots().base.isEmpty());
}

void FolderMergeControllerTest::filtersPickTheEntries_data()
{
    using RowFilter = FolderMergeController::RowFilter;
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("all") << int(RowFilter::All)
                         << QStringList{"clash.txt", "gone.txt", "mine.txt", "new.txt", "same.txt", "theirs.txt"};
    QTest::newRow("conflicts") << int(RowFilter::Conflicts) << QStringList{"clash.txt"};
    QTest::newRow("changed") << int(RowFilter::Changed)
                             << QStringList{"clash.txt", "gone.txt", "mine.txt", "new.txt", "theirs.txt"};
    QTest::newRow("added") << int(RowFilter::Added) << QStringList{"new.txt"};
    QTest::newRow("deleted") << int(RowFilter::Deleted) << QStringList{"gone.txt"};
}

void FolderMergeControllerTest::filtersPickTheEntries()
{
    QFETCH(int, filter);
    QFETCH(QStringList, paths);
    ThreeTrees trees;
    QVERIFY(trees.build());
    FolderMergeController controller;
    QVERIFY(compareNow(controller, trees.roots));
    QStringList passing;
    for (const FolderMergeEntry& entry : controller.entries()) {
        if (FolderMergeController::passes(FolderMergeController::RowFilter(filter), entry.status))
            passing << entry.relativePath;
    }
    QCOMPARE(passing, paths);
}

// A path changed on one side or both opens with its three versions from the compared folders;
// one that is the same, added or deleted has nothing to merge by hand.
// A three-way text merge reads files: a changed link would be read through, so only paths whose
// every version is a file open in one.
void FolderMergeControllerTest::changedEntriesOpenInAThreeWayMerge()
{
    ThreeTrees trees;
    QVERIFY(trees.build());
    QVERIFY(buildTree(trees.roots.base, {"pointer->same.txt", "turned.txt=t"}));
    QVERIFY(buildTree(trees.roots.branches[Side::Left], {"pointer->mine.txt", "turned.txt->same.txt"}));
    QVERIFY(buildTree(trees.roots.branches[Side::Right], {"pointer->theirs.txt", "turned.txt=t2"}));
    FolderMergeController controller;
    QVERIFY(compareNow(controller, trees.roots));
    QStringList opening;
    for (int index = -1; index <= controller.entries().size(); ++index) {
        FolderMergeRoots paths;
        if (!controller.threeWayPaths(index, &paths))
            continue;
        const QString name = controller.entries().at(index).relativePath;
        QCOMPARE(paths.base, QDir(trees.roots.base).filePath(name));
        QCOMPARE(paths.branches[Side::Left], QDir(trees.roots.branches[Side::Left]).filePath(name));
        QCOMPARE(paths.branches[Side::Right], QDir(trees.roots.branches[Side::Right]).filePath(name));
        opening << name;
    }
    QCOMPARE(opening, (QStringList{"clash.txt", "mine.txt", "theirs.txt"}));
}

void FolderMergeControllerTest::theOutputMustStayClearOfTheComparedFolders_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("overlapping"); // a root's name, or empty
    QTest::addColumn<bool>("holdsEntries");
    QTest::newRow("the base itself") << "base" << "base" << true;
    QTest::newRow("inside the left") << "left/out" << "left" << false;
    QTest::newRow("holding everything") << "" << "base" << true;
    QTest::newRow("beside them, empty") << "out" << "" << false;
    QTest::newRow("beside them, with a hidden file") << "used" << "" << true;
}

void FolderMergeControllerTest::theOutputMustStayClearOfTheComparedFolders()
{
    QFETCH(QString, output);
    QFETCH(QString, overlapping);
    QFETCH(bool, holdsEntries);
    ThreeTrees trees;
    QVERIFY(trees.build());
    QVERIFY(buildTree(trees.dir.path(), {"out/", "left/out/", "used/.hidden"}));
    FolderMergeController controller;
    QVERIFY(compareNow(controller, trees.roots));
    const QString path = QDir(trees.dir.path()).filePath(output);
    QCOMPARE(controller.overlappingRoot(path),
             overlapping.isEmpty() ? QString() : trees.dir.filePath(overlapping));
    QCOMPARE(FolderMergeController::holdsEntries(path), holdsEntries);
}

// The merge writes every path that has a source and did not change since the compare, skips
// the conflict and what changed, and says so.
void FolderMergeControllerTest::aMergeWritesWhatDidNotChangeSinceTheCompare()
{
    ThreeTrees trees;
    QVERIFY(trees.build());
    FolderMergeController controller;
    QVERIFY(!controller.startMerge(trees.dir.filePath("out")));
    QVERIFY(compareNow(controller, trees.roots));
    QVERIFY(writeFileContent(QDir(trees.roots.branches[Side::Right]).filePath("theirs.txt"), "changed meanwhile"));
    Summaries summaries(controller);
    QList<MergedFolderOutcome> outcomes;
    connect(&controller, &FolderMergeController::mergeFinished, this,
            [&outcomes](const MergedFolderOutcome& outcome) { outcomes << outcome; });
    QVERIFY(controller.startMerge(trees.dir.filePath("out")));
    QVERIFY(controller.isMerging());
    QVERIFY(!controller.startMerge(trees.dir.filePath("again")));
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 1, 20000);
    QVERIFY(!controller.isBusy());
    QCOMPARE(summaries.lines.first(), QStringLiteral("Merging…"));
    const MergedFolderOutcome& outcome = outcomes.first();
    QCOMPARE(outcome.copied, 3);
    QCOMPARE(outcome.skipped, 2);
    QCOMPARE(outcome.changedSinceCompare, 1);
    QVERIFY(!outcome.cancelled);
    QCOMPARE(treeState(trees.dir.filePath("out")), (QStringList{"mine.txt=L", "new.txt=n", "same.txt=s"}));
}

// Cancel drops the compare going: it ends without entries and says so.
void FolderMergeControllerTest::cancelDropsTheCompare()
{
    ThreeTrees trees;
    QVERIFY(trees.build());
    if (!putEndlessFile(trees.dir, trees.roots.base))
        QSKIP("this file system cannot hold sparse files");
    FolderMergeController controller;
    Summaries summaries(controller);
    QSignalSpy compared(&controller, &FolderMergeController::compared);
    QVERIFY(controller.compare(trees.roots));
    controller.requestCancel();
    QTRY_COMPARE_WITH_TIMEOUT(summaries.last(), QStringLiteral("Compare cancelled"), 20000);
    QVERIFY(!controller.isBusy());
    QCOMPARE(compared.count(), 0);
    QVERIFY(controller.entries().isEmpty());
}

// A compare started while another goes drops the earlier one: only the latest ends, once.
void FolderMergeControllerTest::onlyTheLatestCompareIsShown()
{
    ThreeTrees slow;
    ThreeTrees quick;
    QVERIFY(slow.build() && quick.build());
    if (!putEndlessFile(slow.dir, slow.roots.branches[Side::Left]))
        QSKIP("this file system cannot hold sparse files");
    FolderMergeController controller;
    QSignalSpy compared(&controller, &FolderMergeController::compared);
    QVERIFY(controller.compare(slow.roots));
    QVERIFY(controller.compare(quick.roots));
    QVERIFY(compared.wait(20000));
    // The dropped result, were it delivered, would be in by the end of its thread.
    QVERIFY(waitForEveryRunToEnd());
    QCOMPARE(compared.count(), 1);
    QCOMPARE(controller.comparedRoots().branches[Side::Left], quick.roots.branches[Side::Left]);
    QVERIFY(!controller.isBusy());
}

QTEST_GUILESS_MAIN(FolderMergeControllerTest)
#include "tst_foldermergecontroller.moc"
