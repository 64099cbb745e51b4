// The disk usage tab's state without its widgets: which result is shown, when it goes, and
// whether it lists files.

#include "ControllerRuns.h"
#include "TestFiles.h"
#include "disktools/engine/DiskUsageController.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class DiskUsageControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath("sub"));
        QVERIFY(!writeTestFile(dir, "top.bin", QByteArray(300, 'x')).isEmpty());
        QVERIFY(!writeTestFile(dir, "sub/inner.bin", QByteArray(200, 'y')).isEmpty());
    }

    void scanShowsItsTree()
    {
        DiskUsageController controller;
        QSignalSpy finished(&controller, &DiskUsageController::scanFinished);
        controller.startScan(dir.path(), 8);
        QVERIFY(controller.isScanning());
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(1).toBool(), false);
        QVERIFY(!controller.isScanning());
        QVERIFY(controller.root());
        QCOMPARE(controller.rootPath(), dir.path());
        QCOMPARE(controller.root()->totalSize, qint64(500));
        QCOMPARE(controller.root()->fileCount, 2);
        QCOMPARE(controller.root()->folderCount, 1);
    }

    // The files listed are those asked for when the result came, whatever is asked later.
    void resultKeepsTheFilesChoiceOfItsArrival_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<bool>("atArrival");
        QTest::addColumn<bool>("afterwards");

        QTest::newRow("folders only") << false << false << true;
        QTest::newRow("files asked for during the scan") << false << true << false;
        QTest::newRow("files no longer asked for during the scan") << true << false << true;
        QTest::newRow("files throughout") << true << true << true;
    }

    void resultKeepsTheFilesChoiceOfItsArrival()
    {
        QFETCH(bool, atStart);
        QFETCH(bool, atArrival);
        QFETCH(bool, afterwards);

        DiskUsageController controller;
        QSignalSpy finished(&controller, &DiskUsageController::scanFinished);
        controller.setShowFiles(atStart);
        controller.startScan(dir.path(), 8);
        controller.setShowFiles(atArrival);
        QTRY_COMPARE(finished.count(), 1);
        controller.setShowFiles(afterwards);
        QCOMPARE(controller.showsFiles(), atArrival);
        const QString csv = controller.csvText();
        QVERIFY(csv.startsWith(QLatin1String("name,size,percent,files,folders,path")));
        QCOMPARE(csv.contains(QLatin1String("inner.bin")), atArrival);
        QCOMPARE(csv.contains(QLatin1String("top.bin")), atArrival);
    }

    // A new scan lets the shown result go at once; cancelled, it shows nothing, and only its own
    // outcome arrives, not that of the scan it replaced.
    void newScanDropsTheShownResultAndTheOldRun()
    {
        DiskUsageController controller;
        QSignalSpy finished(&controller, &DiskUsageController::scanFinished);
        controller.startScan(dir.path(), 8);
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(controller.root());

        controller.startScan(dir.path(), 8);
        QVERIFY(!controller.root());
        QVERIFY(controller.csvText().isEmpty());
        controller.startScan(dir.path(), 8);
        controller.cancelScan();
        QTRY_VERIFY(!controller.isScanning());
        QTRY_COMPARE(finished.count(), 2);
        QVERIFY(waitForEveryRunToEnd());
        QCOMPARE(finished.count(), 2);
        // Cancelled at once or finished before the flag was seen: either way one outcome only.
        if (finished.last().at(1).toBool())
            QVERIFY(!controller.root());
    }

    // An outcome handed in, as a run delivers it: a cancelled one leaves the shown result alone.
    void cancelledOutcomeKeepsTheShownResult()
    {
        DiskUsageController controller;
        FolderInfo root;
        root.path = QStringLiteral("/data");
        root.name = QStringLiteral("data");
        root.totalSize = 9;
        controller.takeOutcome(root, root.path, 4, false);
        FolderInfo partial;
        partial.totalSize = 1;
        controller.takeOutcome(partial, QStringLiteral("/other"), 2, true);
        QVERIFY(controller.root());
        QCOMPARE(controller.root()->totalSize, qint64(9));
        QCOMPARE(controller.rootPath(), QStringLiteral("/data"));
    }

private:
    QTemporaryDir dir;
};

QTEST_GUILESS_MAIN(DiskUsageControllerTest)
#include "tst_diskusagecontroller.moc"
