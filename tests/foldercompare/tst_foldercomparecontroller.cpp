// The folder compare's state and commands without a window: roots, runs, filters and the guard
// on changes, driven as the tab's views drive them.
#include "folder/FolderFixture.h"
#include "foldercompare/engine/FolderCompareController.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList rowNames(const FolderCompareController& controller)
{
    QStringList names;
    for (const FolderDiffItem& row : controller.rows())
        names << QDir::fromNativeSeparators(row.name);
    names.sort();
    return names;
}

} // namespace

class FolderCompareControllerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString left;
    QString right;

    // Runs on the roots and waits for the run's end; false when it never ended.
    static bool run(FolderCompareController& controller,
                    FolderCompareController::RunKind kind = FolderCompareController::RunKind::Listing)
    {
        QSignalSpy finished(&controller, &FolderCompareController::runFinished);
        controller.startRun(kind, CompareMethod::Binary);
        return finished.wait(10000) || finished.count() == 1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        left = dir.filePath("l");
        right = dir.filePath("r");
        QVERIFY(buildTree(left, {"same.txt=one", "changed.txt=aaa", "left.txt", "docs/inner.txt"}));
        QVERIFY(buildTree(right, {"same.txt=one", "changed.txt=bbbb@9000", "right.txt", "docs/inner.txt"}));
    }

    void rootsAreTakenOnlyWhenNew()
    {
        FolderCompareController controller;
        QVERIFY(!controller.takeRoots(left, QString()));
        QVERIFY(!controller.hasRoots());
        QVERIFY(controller.takeRoots(left, right));
        QCOMPARE(controller.root(Side::Left), left);
        QCOMPARE(controller.root(Side::Right), right);
        QVERIFY(!controller.takeRoots(left, right));
        QVERIFY(controller.takeRoots(right, left));
        QCOMPARE(controller.root(Side::Left), right);
    }

    // A listing holds the rows it found; while it runs the roots stay as they are.
    void aListingHoldsItsRows()
    {
        FolderCompareController controller;
        QVERIFY(controller.takeRoots(left, right));
        QSignalSpy busy(&controller, &FolderCompareController::busyChanged);
        QSignalSpy finished(&controller, &FolderCompareController::runFinished);
        controller.startRun(FolderCompareController::RunKind::Listing, CompareMethod::Rules);
        QVERIFY(controller.isBusy());
        QVERIFY(!controller.takeRoots(right, left));
        QVERIFY(finished.wait(10000));
        QVERIFY(!controller.isBusy());
        QCOMPARE(busy.count(), 2);
        QCOMPARE(finished.first().at(1).toBool(), false);
        QCOMPARE(rowNames(controller), (QStringList{"changed.txt", "docs", "docs/inner.txt", "left.txt",
                                                   "right.txt", "same.txt"}));
        const FolderTreeIndex layout = finished.first().at(0).value<FolderTreeIndex>();
        QCOMPARE(layout.topLevel.size(), 5);
        QCOMPARE(controller.runKind(), FolderCompareController::RunKind::Listing);
    }

    // A stopped run never reports: a run started after it is the one whose rows arrive.
    void aStoppedRunNeverReports()
    {
        FolderCompareController controller;
        QVERIFY(controller.takeRoots(left, right));
        QSignalSpy finished(&controller, &FolderCompareController::runFinished);
        controller.startRun(FolderCompareController::RunKind::ContentCompare, CompareMethod::Binary);
        controller.stopRun();
        QVERIFY(!controller.isBusy());
        QTest::qWait(200);
        QCOMPARE(finished.count(), 0);
        QVERIFY(run(controller));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(controller.contentMethod(), CompareMethod::Binary);
    }

    void viewModesAndFilters_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("nameFilter");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"changed.txt", "docs", "docs/inner.txt", "left.txt", "right.txt", "same.txt"};
        QTest::newRow("everything") << int(ShowMode::All) << "*.*" << all;
        QTest::newRow("differences keep folders")
            << int(ShowMode::Differences) << "*.*"
            << QStringList{"changed.txt", "docs", "left.txt", "right.txt"};
        QTest::newRow("identical keeps the folder holding one")
            << int(ShowMode::Identical) << "*.*"
            << QStringList{"docs", "docs/inner.txt", "same.txt"};
        QTest::newRow("name filter spares folders")
            << int(ShowMode::All) << "s*.txt" << QStringList{"docs", "same.txt"};
    }

    void viewModesAndFilters()
    {
        QFETCH(int, mode);
        QFETCH(QString, nameFilter);
        QFETCH(QStringList, shown);
        FolderCompareController controller;
        QVERIFY(controller.takeRoots(left, right));
        // A listing leaves every pair undecided: the modes need the verdicts of a content compare.
        QVERIFY(run(controller, FolderCompareController::RunKind::ContentCompare));
        controller.setViewMode(ShowMode(mode));
        QVERIFY(controller.setNameFilter(nameFilter).isEmpty());
        QStringList visible;
        for (int row = 0; row < controller.rows().size(); ++row) {
            if (controller.rowVisible(row))
                visible << QDir::fromNativeSeparators(controller.rows().at(row).name);
        }
        visible.sort();
        QCOMPARE(visible.join(","), shown.join(","));
    }

    // A change below a side locked read-only is refused with the path; the other side is free.
    void aReadOnlySideRefusesChanges()
    {
        FolderCompareController controller;
        QVERIFY(controller.takeRoots(left, right));
        FolderSessionSettings settings;
        settings.readOnly[Side::Right] = true;
        controller.setSettings(settings);
        QVERIFY(controller.changeRefusal(left + "/left.txt").isEmpty());
        const QString refusal = controller.changeRefusal(right + "/right.txt");
        QVERIFY(refusal.contains("read-only"));
        QVERIFY(refusal.contains("right.txt"));
    }
};

QTEST_GUILESS_MAIN(FolderCompareControllerTest)
#include "tst_foldercomparecontroller.moc"
