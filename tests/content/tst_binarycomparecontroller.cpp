// The hex compare's controller on its own, without a window: the refusals before a run, a run to
// its result, stepping through the differing rows, a cancel, and outcomes made stale by a newer
// run.

#include "ControllerRuns.h"
#include "BinaryFixtures.h"
#include "content/engine/BinaryCompareController.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The files this process holds open: a dropped outcome must not keep its files open. Handles
// that are no file (the watch on the compared files) are not counted.
int openFileCount()
{
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    int files = 0;
    for (const QString& name : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        files += QFile::symLinkTarget(descriptors.filePath(name)).contains(QLatin1String("anon_inode:")) ? 0 : 1;
    return files;
}

} // namespace

class TestBinaryCompareController : public QObject
{
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
    void runsAndStepsThroughRows();
    void identicalFilesHaveNothingToVisit();
    void filesChangedOnDiskAreSaidToBe();
    void cancelKeepsTheEarlierResult();
    void newerRunDropsTheOlderOutcome_data();
    void newerRunDropsTheOlderOutcome();
};

void TestBinaryCompareController::refusals_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("status");
    QTest::newRow("no right path") << "a.bin" << "" << false << "Select two files to compare";
    QTest::newRow("one byte over the limit")
        << "over.bin" << "a.bin" << false << "File too large (limit 128 GB). Use folder compare or checksum first";
    QTest::newRow("a named pipe") << "a.bin" << "fifo" << false
                                  << "Not a regular file (a device, pipe or socket), so it is not opened: %dir/fifo";
    // Only the run itself finds out that a file is not there.
    QTest::newRow("missing left file") << "missing.bin" << "a.bin" << true
                                       << "Cannot open left file: %dir/missing.bin (No such file or directory)";
}

void TestBinaryCompareController::refusals()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, started);
    QFETCH(QString, status);
    QTemporaryDir dir;
    writeTestFile(dir, QStringLiteral("a.bin"), "abc");
    if (sparseTestFile(dir, QStringLiteral("over.bin"), 128 * GiB + 1).isEmpty())
        QSKIP("this file system cannot hold sparse files of 128 GiB");
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    auto path = [&](const QString& name) { return name.isEmpty() ? name : dir.filePath(name); };

    BinaryCompareController controller;
    QSignalSpy statuses(&controller, &BinaryCompareController::statusChanged);
    QSignalSpy runs(&controller, &BinaryCompareController::runStarted);
    QSignalSpy results(&controller, &BinaryCompareController::resultChanged);
    controller.run({{path(left), path(right)}});
    QCOMPARE(runs.size(), started ? 1 : 0);
    QVERIFY(waitForEnd(controller));
    QCOMPARE(lastStatus(statuses), QString(status).replace(QStringLiteral("%dir"), dir.path()));
    QCOMPARE(results.size(), 0);
    QVERIFY(!controller.source(Side::Left).isOpen());
}

void TestBinaryCompareController::runsAndStepsThroughRows()
{
    ThreeDiffs files;
    BinaryCompareController controller;
    QSignalSpy statuses(&controller, &BinaryCompareController::statusChanged);
    QSignalSpy finished(&controller, &BinaryCompareController::comparisonFinished);
    QSignalSpy ended(&controller, &BinaryCompareController::runEnded);
    QSignalSpy visited(&controller, &BinaryCompareController::diffVisited);
    controller.run({{files.left, files.right}});
    QVERIFY(controller.isRunning());
    QCOMPARE(statuses.at(0).at(0).toString(), QStringLiteral("Comparing..."));
    QVERIFY(waitForEnd(controller));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0), QVariantList({files.left, files.right}));
    QCOMPARE(controller.title(), QStringLiteral("x.bin <-> y.bin"));
    QCOMPARE(controller.rowCount(), qint64(1000));
    QCOMPARE(controller.diffRows(), QList<qint64>({10, 500, 990}));
    QCOMPARE(controller.source(Side::Right).size(), qint64(16000));
    QCOMPARE(controller.currentDiff(), -1);

    // Steps stop at either end rather than wrapping.
    const QList<std::pair<char, int>> steps{{'n', 0}, {'n', 1}, {'n', 2}, {'n', 2}, {'p', 1}, {'p', 0}, {'p', 0}};
    for (const auto& [press, index] : steps) {
        if (press == 'n')
            controller.nextDiff();
        else
            controller.prevDiff();
        QCOMPARE(controller.currentDiff(), index);
        QCOMPARE(visited.constLast().at(0).toLongLong(), controller.diffRows().at(index));
        QCOMPARE(lastStatus(statuses), QStringLiteral("Diff %1/3").arg(index + 1));
    }
}

void TestBinaryCompareController::identicalFilesHaveNothingToVisit()
{
    QTemporaryDir dir;
    const QString a = writeTestFile(dir, QStringLiteral("a.bin"), QByteArray(100, 'q'));
    const QString b = writeTestFile(dir, QStringLiteral("b.bin"), QByteArray(100, 'q'));
    BinaryCompareController controller;
    QSignalSpy statuses(&controller, &BinaryCompareController::statusChanged);
    QSignalSpy visited(&controller, &BinaryCompareController::diffVisited);
    controller.run({{a, b}});
    QVERIFY(waitForEnd(controller));
    controller.nextDiff();
    controller.prevDiff();
    QCOMPARE(lastStatus(statuses), QStringLiteral("Compare done: files are identical"));
    QCOMPARE(controller.currentDiff(), -1);
    QVERIFY(visited.isEmpty());
}

// A file truncated while its compare is shown is said to have changed, not shown as compared.
void TestBinaryCompareController::filesChangedOnDiskAreSaidToBe()
{
    QTemporaryDir dir;
    const QString a = writeTestFile(dir, QStringLiteral("a.bin"), QByteArray(1000, 'q'));
    const QString b = writeTestFile(dir, QStringLiteral("b.bin"), QByteArray(1000, 'q'));
    BinaryCompareController controller;
    QSignalSpy statuses(&controller, &BinaryCompareController::statusChanged);
    controller.run({{a, b}});
    QVERIFY(waitForEnd(controller));
    QCOMPARE(lastStatus(statuses), QStringLiteral("Compare done: files are identical"));
    QVERIFY(QFile::resize(b, 0));
    QTRY_COMPARE(lastStatus(statuses),
                 QStringLiteral("Changed on disk since the compare: b.bin. Compare again to see the files as they are."));
}

// The cancelled run ends through its own outcome; the result shown before stays and can still be
// walked.
void TestBinaryCompareController::cancelKeepsTheEarlierResult()
{
    ThreeDiffs files;
    QTemporaryDir dir;
    const QString big = sparseTestFile(dir, QStringLiteral("big.bin"), 4 * GiB);
    if (big.isEmpty())
        QSKIP("this file system cannot hold sparse files");
    BinaryCompareController controller;
    controller.run({{files.left, files.right}});
    QVERIFY(waitForEnd(controller));
    controller.nextDiff();

    QSignalSpy statuses(&controller, &BinaryCompareController::statusChanged);
    QSignalSpy ended(&controller, &BinaryCompareController::runEnded);
    QSignalSpy results(&controller, &BinaryCompareController::resultChanged);
    controller.run({{big, big}});
    controller.requestCancel();
    QCOMPARE(lastStatus(statuses), QStringLiteral("Cancelling..."));
    QVERIFY(controller.isRunning());
    QVERIFY(waitForEnd(controller));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(lastStatus(statuses), QStringLiteral("Compare cancelled"));
    // No percent overwrote "Cancelling..." before the end.
    QCOMPARE(statuses.at(statuses.size() - 2).at(0).toString(), QStringLiteral("Cancelling..."));
    QCOMPARE(results.size(), 0);
    QCOMPARE(controller.diffRows(), QList<qint64>({10, 500, 990}));
    controller.nextDiff();
    QCOMPARE(lastStatus(statuses), QStringLiteral("Diff 2/3"));
}

// A run started while another is going makes the older one stale: whatever the older one ends
// with (a result with its files open, or a failure) never reaches the controller, and its files
// are closed; only the newer run's result is taken.
void TestBinaryCompareController::newerRunDropsTheOlderOutcome_data()
{
    QTest::addColumn<QString>("olderLeft");
    QTest::newRow("an older result") << "x.bin";
    QTest::newRow("an older failure") << "missing.bin";
}

void TestBinaryCompareController::newerRunDropsTheOlderOutcome()
{
    QFETCH(QString, olderLeft);
    ThreeDiffs files;
    const QString big = sparseTestFile(files.dir, QStringLiteral("big.bin"), 256 * 1024 * 1024);
    if (big.isEmpty())
        QSKIP("this file system cannot hold sparse files");
    const int filesBefore = openFileCount();
    BinaryCompareController controller;
    QSignalSpy statuses(&controller, &BinaryCompareController::statusChanged);
    QSignalSpy finished(&controller, &BinaryCompareController::comparisonFinished);
    QSignalSpy ended(&controller, &BinaryCompareController::runEnded);
    QSignalSpy results(&controller, &BinaryCompareController::resultChanged);
    controller.run({{files.dir.filePath(olderLeft), files.right}});
    controller.run({{big, big}});
    QVERIFY(waitForEnd(controller));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(results.size(), 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0), QVariantList({big, big}));
    QVERIFY(controller.diffRows().isEmpty());
    QCOMPARE(controller.source(Side::Left).size(), qint64(256 * 1024 * 1024));
    for (const QList<QVariant>& status : statuses) {
        const QString text = status.at(0).toString();
        QVERIFY2(text.startsWith(QStringLiteral("Comparing...")) || text == QStringLiteral("Compare done: files are identical"),
                 qPrintable(text));
    }
    // The newer result keeps its two files open for the views; the older one's are closed.
    QTRY_COMPARE(openFileCount(), filesBefore + 2);
}

QTEST_GUILESS_MAIN(TestBinaryCompareController)
#include "tst_binarycomparecontroller.moc"
