// The image compare's controller on its own, without a window: a run to its map, the tolerance
// (set afterwards, or while the pair loads), pictures that cannot be loaded, a swap, a cancel and
// a run made stale by a newer one.

#include "ControllerRuns.h"
#include "TestFiles.h"
#include "imagediff/ImageCompareController.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QImage uniform(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Its map is made by a run of its own after the compare's.
bool waitForEnd(const ImageCompareController& controller)
{
    return QTest::qWaitFor([&] { return !controller.isComparing(); }, 30000);
}

} // namespace

class TestImageCompareController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mapsUnderTheTolerance_data();
    void mapsUnderTheTolerance();
    void toleranceSetWhileLoadingHolds();
    void unloadablePictures_data();
    void unloadablePictures();
    void nothingRunsWithoutBothPaths();
    void swapChangesThePicturesPlaces();
    void swapWhileRunningStartsOver();
    void cancelKeepsThePictures();
    void newerRunMakesTheOlderStale();

private:
    PerSide<QString> pair(const QString& left, const QString& right) const { return {{left, right}}; }

    QTemporaryDir dir;
    QString leftPath;
    QString rightPath;
    QString widePath;
    QString bigPath;
};

void TestImageCompareController::initTestCase()
{
    // Counts without group separators, whatever the machine's locale.
    QLocale::setDefault(QLocale::c());
    QVERIFY(dir.isValid());
    // Equal but for one pixel off by 1 and the rest off by 3 in red.
    QImage left = uniform(40, 30, qRgb(100, 100, 100));
    left.setPixel(3, 4, qRgb(10, 20, 30));
    QImage right = uniform(40, 30, qRgb(103, 100, 100));
    right.setPixel(3, 4, qRgb(11, 20, 30));
    leftPath = dir.filePath(QStringLiteral("left.png"));
    rightPath = dir.filePath(QStringLiteral("right.png"));
    widePath = dir.filePath(QStringLiteral("wide.png"));
    bigPath = dir.filePath(QStringLiteral("big.png"));
    QVERIFY(left.save(leftPath));
    QVERIFY(right.save(rightPath));
    QVERIFY(uniform(60, 10, qRgb(100, 100, 100)).save(widePath));
    QVERIFY(uniform(3000, 2000, qRgb(1, 2, 3)).save(bigPath));
}

void TestImageCompareController::mapsUnderTheTolerance_data()
{
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QString>("status");
    QTest::newRow("none") << 0
                          << "1200 of 1200 pixels differ (100.00%), tolerance 0; changes within 40x30 at 0,0";
    QTest::newRow("the one pixel off by 1 passes")
        << 1 << "1199 of 1200 pixels differ (99.92%), tolerance 1; changes within 40x30 at 0,0";
    QTest::newRow("everything passes") << 5 << "0 of 1200 pixels differ (0.00%), tolerance 5";
}

void TestImageCompareController::mapsUnderTheTolerance()
{
    QFETCH(int, tolerance);
    QFETCH(QString, status);
    ImageCompareController controller;
    QSignalSpy statuses(&controller, &ImageCompareController::statusChanged);
    QSignalSpy titles(&controller, &ImageCompareController::titleChanged);
    QSignalSpy finished(&controller, &ImageCompareController::comparisonFinished);
    controller.run(pair(leftPath, rightPath));
    QCOMPARE(statuses.at(0).at(0).toString(), QStringLiteral("Comparing images..."));
    QVERIFY(waitForEnd(controller));
    QCOMPARE(titles.size(), 1);
    QCOMPARE(titles.at(0).at(0).toString(), QStringLiteral("left.png <-> right.png"));
    QCOMPARE(finished.at(0), QVariantList({leftPath, rightPath}));
    QCOMPARE(controller.image(Side::Left).size(), QSize(40, 30));
    const uchar* const mapMemory = controller.diffImage().constBits();

    QSignalSpy remapped(&controller, &ImageCompareController::remapped);
    controller.setTolerance(tolerance);
    QVERIFY(waitForEnd(controller));
    QCOMPARE(lastStatus(statuses), status);
    QCOMPARE(controller.tolerance(), tolerance);
    // A map for another tolerance is written over the memory of the one it replaces.
    QCOMPARE(controller.diffImage().constBits(), mapMemory);
    QCOMPARE(remapped.size(), 1);
    QCOMPARE(titles.size(), 1);
}

// The slider moved while the pair loads: the map shown is the one for where it ended.
void TestImageCompareController::toleranceSetWhileLoadingHolds()
{
    ImageCompareController controller;
    QSignalSpy statuses(&controller, &ImageCompareController::statusChanged);
    controller.run(pair(leftPath, rightPath));
    controller.setTolerance(1);
    QVERIFY(waitForEnd(controller));
    QCOMPARE(lastStatus(statuses),
             QStringLiteral("1199 of 1200 pixels differ (99.92%), tolerance 1; changes within 40x30 at 0,0"));
    QCOMPARE(controller.diffImage().pixel(3, 4), qRgb(9, 9, 9));
}

void TestImageCompareController::unloadablePictures_data()
{
    QTest::addColumn<QString>("badName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason"); // after the side and the path
    QTest::newRow("damaged file") << "broken.png" << QByteArray("\x89PNG\r\n\x1a\n garbage", 17)
                                  << "Unable to read image data";
    QTest::newRow("missing file") << "missing.png" << QByteArray() << "No such file or directory";
    QTest::newRow("a folder") << "." << QByteArray() << "Not a file but a folder: %1";
}

void TestImageCompareController::unloadablePictures()
{
    QFETCH(QString, badName);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir bad;
    if (!content.isEmpty())
        QVERIFY(!writeTestFile(bad, badName, content).isEmpty());
    ImageCompareController controller;
    controller.run(pair(leftPath, rightPath));
    QVERIFY(waitForEnd(controller));
    QVERIFY(!controller.diffImage().isNull());

    QSignalSpy statuses(&controller, &ImageCompareController::statusChanged);
    QSignalSpy titles(&controller, &ImageCompareController::titleChanged);
    controller.run(pair(bad.filePath(badName), rightPath));
    QVERIFY(waitForEnd(controller));
    // The message names the side, the file and why it did not load.
    const QString failure = QStringLiteral("Cannot load left image: %1 (%2)")
                                .arg(bad.filePath(badName), reason.arg(bad.filePath(badName)));
    QCOMPARE(lastStatus(statuses), failure);
    QVERIFY(controller.diffImage().isNull());
    QVERIFY(controller.image(Side::Left).isNull());
    QCOMPARE(controller.image(Side::Right).size(), QSize(40, 30));
    QVERIFY(titles.isEmpty());
    // Without a pair there is nothing to map for another tolerance.
    controller.setTolerance(3);
    QVERIFY(!controller.isComparing());
    QCOMPARE(lastStatus(statuses), failure);
}

void TestImageCompareController::nothingRunsWithoutBothPaths()
{
    ImageCompareController controller;
    QSignalSpy statuses(&controller, &ImageCompareController::statusChanged);
    QSignalSpy pictures(&controller, &ImageCompareController::picturesChanged);
    controller.run(pair(leftPath, QString()));
    QVERIFY(!controller.isComparing());
    QVERIFY(statuses.isEmpty());
    QVERIFY(pictures.isEmpty());
    // Nothing loaded: a swap has no pictures to map.
    controller.swapSides(pair(QString(), leftPath));
    QVERIFY(!controller.isComparing());
    QVERIFY(controller.diffImage().isNull());
}

void TestImageCompareController::swapChangesThePicturesPlaces()
{
    ImageCompareController controller;
    QSignalSpy statuses(&controller, &ImageCompareController::statusChanged);
    QSignalSpy titles(&controller, &ImageCompareController::titleChanged);
    controller.run(pair(leftPath, widePath));
    QVERIFY(waitForEnd(controller));
    const QString before = lastStatus(statuses);
    QVERIFY(before.contains(QStringLiteral("40x30 vs 60x10")));
    controller.swapSides(pair(widePath, leftPath));
    QVERIFY(waitForEnd(controller));
    QCOMPARE(controller.image(Side::Left).size(), QSize(60, 10));
    QCOMPARE(controller.image(Side::Right).size(), QSize(40, 30));
    QCOMPARE(controller.diffImage().pixel(50, 5), qRgb(255, 80, 80));
    // The sizes follow the sides; the figures stay.
    QCOMPARE(lastStatus(statuses), QString(before).replace("40x30 vs 60x10", "60x10 vs 40x30"));
    QCOMPARE(titles.size(), 1);
}

// The run loads the paths as they were; it starts over with them swapped.
void TestImageCompareController::swapWhileRunningStartsOver()
{
    ImageCompareController controller;
    QSignalSpy finished(&controller, &ImageCompareController::comparisonFinished);
    controller.run(pair(bigPath, leftPath));
    controller.swapSides(pair(leftPath, bigPath));
    QVERIFY(waitForEnd(controller));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0), QVariantList({leftPath, bigPath}));
    QCOMPARE(controller.image(Side::Right).size(), QSize(3000, 2000));
}

// A cancel shows "Cancelling..." until the run's own outcome ends it; a cancelled run leaves the
// pictures as they were (none, as a compare lets go of the earlier ones when it starts).
void TestImageCompareController::cancelKeepsThePictures()
{
    ImageCompareController controller;
    QSignalSpy statuses(&controller, &ImageCompareController::statusChanged);
    QSignalSpy finished(&controller, &ImageCompareController::comparisonFinished);
    QSignalSpy kept(&controller, &ImageCompareController::picturesKept);
    QSignalSpy ended(&controller, &ImageCompareController::runEnded);
    controller.run(pair(bigPath, bigPath));
    controller.requestCancel();
    QCOMPARE(lastStatus(statuses), QStringLiteral("Cancelling..."));
    QVERIFY(controller.isRunning());
    QVERIFY(waitForEnd(controller));
    QCOMPARE(ended.size(), 1);
    // The flag may come too late for a fast machine; then the run's result arrives as usual.
    if (finished.isEmpty()) {
        QCOMPARE(kept.size(), 1);
        QCOMPARE(lastStatus(statuses), QStringLiteral("Compare cancelled"));
        QCOMPARE(statuses.at(statuses.size() - 2).at(0).toString(), QStringLiteral("Cancelling..."));
        QVERIFY(controller.image(Side::Left).isNull());
    } else {
        QCOMPARE(lastStatus(statuses), QStringLiteral("0 of 6000000 pixels differ (0.00%), tolerance 0"));
    }
}

// The older run ends first, and what it delivers is dropped: only the newer one's result arrives.
void TestImageCompareController::newerRunMakesTheOlderStale()
{
    ImageCompareController controller;
    QSignalSpy finished(&controller, &ImageCompareController::comparisonFinished);
    QSignalSpy ended(&controller, &ImageCompareController::runEnded);
    controller.run(pair(leftPath, rightPath));
    controller.run(pair(bigPath, bigPath));
    QVERIFY(waitForEnd(controller));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0), QVariantList({bigPath, bigPath}));
    QCOMPARE(controller.image(Side::Left).size(), QSize(3000, 2000));
}

QTEST_MAIN(TestImageCompareController)
#include "tst_imagecomparecontroller.moc"
