/*
 * Checks how buildSyncPlan turns compared folder rows and a direction into an ordered list of
 * steps. Made-up rows go in through row(), the plan comes back as text lines through render(), and
 * a data table compares these lines, so both the actions and their order count. Two further tests
 * cover what the table leaves out: the fields that a step takes over from its row, and a plan
 * built from real trees on disk that were compared first.
 */
#include "folder/FolderEngine.h"
#include "folder/SyncPlan.h"

#include "FolderFixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

// A row for the planner: which sides have an entry ("LR", "L-", "-R"), and each side's time as
// milliseconds after kFixtureTime (kNoTime for none).
constexpr qint64 kNoTime = std::numeric_limits<qint64>::min();

// A trailing slash in the name marks a folder and is cut off again, so "d/" becomes the name "d"
// with isDir set. `sides` must have two characters, since both positions are read. The sizes 10
// and 20 differ, so a step that mixes up the sides can be told apart.
static FolderDiffItem row(const QString& name, FolderItemStatus status, const QString& sides,
                          qint64 leftMs = 0, qint64 rightMs = 0, bool isDir = false)
{
    FolderDiffItem item;
    item.name = name;
    item.status = status;
    item.isDir = isDir || name.endsWith('/');
    if (item.isDir)
        item.name.chop(1);
    if (sides.at(0) == 'L') {
        item.setPath(Side::Left, "/left/" + item.name);
        item.size[Side::Left] = 10;
        // kNoTime leaves the time unset. That is not the same as 0, which sets kFixtureTime
        // itself.
        if (leftMs != kNoTime)
            item.setModified(Side::Left, kFixtureTime.addMSecs(leftMs));
    }
    if (sides.at(1) == 'R') {
        item.setPath(Side::Right, "/right/" + item.name);
        item.size[Side::Right] = 20;
        if (rightMs != kNoTime)
            item.setModified(Side::Right, kFixtureTime.addMSecs(rightMs));
    }
    return item;
}

// The array is indexed with the action's number, so its order must match the order of the
// enumerators. An action added without a name here would shift the texts or read past the end.
static QStringList render(const QList<SyncPlanItem>& plan)
{
    static const char* const names[] = {"Skip", "CopyToRight", "CopyToLeft", "DeleteRight",
                                        "DeleteLeft"};
    QStringList lines;
    for (const SyncPlanItem& step : plan)
        lines << step.name + ' ' + names[int(step.action)];
    return lines;
}

class TestSyncPlan : public QObject
{
    Q_OBJECT

private slots:
    void actionsByDirection_data()
    {
        QTest::addColumn<QList<FolderDiffItem>>("items");
        // An int rather than a SyncDirection, so that the table can also carry a number outside
        // the enum; the test casts it back.
        QTest::addColumn<int>("direction");
        QTest::addColumn<QStringList>("expected");

        // One file row for each case: leftNewer is 1 ms later on the left, rightNewer 1 ms later
        // on the right. The row "same" is missing from all expected lists below, because an equal
        // pair gives no step.
        const QList<FolderDiffItem> mixed = {
            row("same", FolderItemStatus::Same, "LR"),
            row("left", FolderItemStatus::LeftOnly, "L-"),
            row("right", FolderItemStatus::RightOnly, "-R"),
            row("leftNewer", FolderItemStatus::Different, "LR", 1, 0),
            row("rightNewer", FolderItemStatus::Different, "LR", 0, 1),
            row("equalTimes", FolderItemStatus::Different, "LR", 0, 0),
        };
        // One-way directions ignore the times: rightNewer is overwritten although its target is 1
        // ms newer, and "right", which has no source, is deleted.
        QTest::newRow("left to right") << mixed << int(SyncDirection::LeftToRight)
                                       << QStringList{"left CopyToRight", "right DeleteRight",
                                                      "leftNewer CopyToRight",
                                                      "rightNewer CopyToRight",
                                                      "equalTimes CopyToRight"};
        QTest::newRow("right to left") << mixed << int(SyncDirection::RightToLeft)
                                       << QStringList{"left DeleteLeft", "right CopyToLeft",
                                                      "leftNewer CopyToLeft",
                                                      "rightNewer CopyToLeft",
                                                      "equalTimes CopyToLeft"};
        // Two different files with equal times are a conflict, not a copy to the left.
        QTest::newRow("mirror sync") << mixed << int(SyncDirection::MirrorSync)
                                     << QStringList{"left CopyToRight", "right CopyToLeft",
                                                    "leftNewer CopyToRight",
                                                    "rightNewer CopyToLeft", "equalTimes Skip"};
        // For these rows the result is the same as for mirror sync: one-sided files are copied
        // across, not deleted, and equal times are skipped.
        QTest::newRow("update newer") << mixed << int(SyncDirection::UpdateNewer)
                                      << QStringList{"left CopyToRight", "right CopyToLeft",
                                                     "leftNewer CopyToRight",
                                                     "rightNewer CopyToLeft", "equalTimes Skip"};
        // The rows still appear as steps, but none of them copies or deletes anything.
        QTest::newRow("unknown direction skips every row")
            << mixed << 7
            << QStringList{"left Skip", "right Skip", "leftNewer Skip", "rightNewer Skip",
                           "equalTimes Skip"};
        QTest::newRow("all equal gives an empty plan")
            << QList<FolderDiffItem>{row("a", FolderItemStatus::Same, "LR"), row("d/", FolderItemStatus::Same, "LR")}
            << int(SyncDirection::MirrorSync) << QStringList();

        // In the first two rows just one side has a time, and that side counts as the newer one.
        // With no time at all neither side is newer, so the row is skipped.
        const QList<FolderDiffItem> missingTimes = {
            row("noLeftTime", FolderItemStatus::Different, "LR", kNoTime, 0),
            row("noRightTime", FolderItemStatus::Different, "LR", 0, kNoTime),
            row("noTimes", FolderItemStatus::Different, "LR", kNoTime, kNoTime),
        };
        QTest::newRow("a missing time is older than any time")
            << missingTimes << int(SyncDirection::UpdateNewer)
            << QStringList{"noLeftTime CopyToLeft", "noRightTime CopyToRight", "noTimes Skip"};

        // The right side is 5 ms newer, so the step goes to the left, just as it would for two
        // files.
        QTest::newRow("a file meeting a folder is planned like any difference")
            << QList<FolderDiffItem>{row("f/", FolderItemStatus::Different, "LR", 0, 5)} << int(SyncDirection::MirrorSync)
            << QStringList{"f CopyToLeft"};

        // A folder on both sides is never deleted whole: its one-sided contents are planned one
        // by one, and whatever the listing does not show (hidden entries) stays.
        const QList<FolderDiffItem> leftOnlyInside = {row("d/", FolderItemStatus::LeftOnly, "LR"),
                                                      row("d/x", FolderItemStatus::LeftOnly, "L-")};
        // Status LeftOnly with sides "LR" is a folder that exists on both sides and differs only
        // by entries on the left. Right to left would delete a plain left-only row; here d is
        // skipped and only d/x goes.
        QTest::newRow("shared folder with left-only contents, right to left")
            << leftOnlyInside << int(SyncDirection::RightToLeft) << QStringList{"d Skip", "d/x DeleteLeft"};
        QTest::newRow("shared folder with left-only contents, left to right")
            << leftOnlyInside << int(SyncDirection::LeftToRight)
            << QStringList{"d CopyToRight", "d/x CopyToRight"};
        QTest::newRow("shared folder with right-only contents, left to right")
            << QList<FolderDiffItem>{row("d/", FolderItemStatus::RightOnly, "LR"), row("d/x", FolderItemStatus::RightOnly, "-R")}
            << int(SyncDirection::LeftToRight) << QStringList{"d Skip", "d/x DeleteRight"};
        // The rows differ from leftOnlyInside only in the folder's missing right entry. So it is
        // the entry, not the status LeftOnly, that decides whether the folder itself may be
        // deleted.
        QTest::newRow("a one-sided folder is still deleted with its contents")
            << QList<FolderDiffItem>{row("d/", FolderItemStatus::LeftOnly, "L-"), row("d/x", FolderItemStatus::LeftOnly, "L-")}
            << int(SyncDirection::RightToLeft) << QStringList{"d DeleteLeft", "d/x DeleteLeft"};

        // A folder that could not be listed has unknown contents: neither copied over nor
        // deleted, whatever the direction.
        FolderDiffItem unreadable = row("u/", FolderItemStatus::Different, "LR", 9000, 0);
        // The left side is 9 seconds newer, so by its times alone a mirror sync would copy this
        // row to the right; the error has to win over that.
        unreadable.setError(Side::Right, "Permission denied");
        // Here the error is on the only side that has an entry.
        FolderDiffItem unreadableAlone = row("v/", FolderItemStatus::Different, "L-");
        unreadableAlone.setError(Side::Left, "Permission denied");
        // The number becomes part of the row's name, so a failure tells which direction it was.
        for (int direction : {int(SyncDirection::LeftToRight), int(SyncDirection::RightToLeft), int(SyncDirection::MirrorSync)})
            QTest::addRow("an unreadable folder is skipped, direction %d", direction)
                << QList<FolderDiffItem>{unreadable, unreadableAlone} << direction
                << QStringList{"u Skip", "v Skip"};
    }
    void actionsByDirection()
    {
        QFETCH(QList<FolderDiffItem>, items);
        QFETCH(int, direction);
        QFETCH(QStringList, expected);
        QCOMPARE(render(buildSyncPlan(items, SyncDirection(direction))), expected);
    }

    void stepsCarryTheirRow()
    {
        // Times and sizes differ between the sides, so a step that swapped left and right would
        // fail below.
        const FolderDiffItem item = row("d/", FolderItemStatus::Different, "LR", 3, 4);
        const QList<SyncPlanItem> plan = buildSyncPlan({item}, SyncDirection::LeftToRight);
        // A failed QCOMPARE returns from the test, so first() is not reached with an empty plan.
        QCOMPARE(plan.size(), 1);
        const SyncPlanItem& step = plan.first();
        QCOMPARE(step.name, QString("d"));
        QCOMPARE(step.path[Side::Left], item.path(Side::Left));
        QCOMPARE(step.path[Side::Right], item.path(Side::Right));
        QVERIFY(step.isDir);
        QCOMPARE(step.size[Side::Left], item.size[Side::Left]);
        QCOMPARE(step.size[Side::Right], item.size[Side::Right]);
        QCOMPARE(step.modified(Side::Left), item.modified(Side::Left));
        QCOMPARE(step.modified(Side::Right), item.modified(Side::Right));
        QCOMPARE(int(step.status), int(FolderItemStatus::Different));
    }

    // The whole road of the folder sync: a folder whose only listed file is left-only still holds
    // a hidden file; synchronising right to left deletes the file, not the folder.
    void aSharedFolderWithHiddenContentsIsKept()
    {
        QTemporaryDir dir;
        // Both sides have d, but the right one is empty. Removing the left d as a whole would take
        // .keep with it, which no row mentions.
        QVERIFY(buildTree(dir.filePath("left"), {"d/.keep", "d/x"}));
        QVERIFY(buildTree(dir.filePath("right"), {"d/"}));
        const QList<FolderDiffItem> rows =
            compareFolderTree(dir.filePath("left"), dir.filePath("right"), "", CompareMethod::Rules, nullptr, 0,
                              {});
        QCOMPARE(render(buildSyncPlan(rows, SyncDirection::RightToLeft)),
                 QStringList({"d Skip", "d/x DeleteLeft"}));
    }
};

// A QCoreApplication is enough, as nothing here shows a window. The moc file is included below
// because the class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(TestSyncPlan)
#include "tst_syncplan.moc"
