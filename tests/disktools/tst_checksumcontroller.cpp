/*
 * Runs a ChecksumController without any window and checks the digests, captions, verdict and
 * status texts it gives for one or two files. Each test makes its own controller, starts a run and
 * lets the event loop turn until isComputing() is false, because the result comes after
 * startCompute has returned. The small input files are made once in initTestCase and shared, so no
 * test may change them. Refused pipes, missing files, cancelled runs and abandoned runs are
 * covered too, each with a check of what must stay on show.
 */
#include "TestFiles.h"
#include "WaitingPipe.h"
#include "core/FileSystemName.h"

#include "disktools/engine/ChecksumController.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Lets the enum travel in a QVariant, which is how addColumn and QFETCH carry a column's value
// from the data function to the test.
Q_DECLARE_METATYPE(ChecksumAlgorithm)
Q_DECLARE_METATYPE(DigestMatch)

namespace {

// Each side as its caption and what it shows.
QString shown(const ChecksumController& controller, Side side)
{
    // Gives one string to compare per side, such as "Left (MD5): 9001..." after a digest, "Left:
    // error" after a failure or "Left: —" when there is nothing to show.
    return controller.caption(side) + ' ' + controller.resultText(side);
}

} // namespace

class ChecksumControllerTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, before the first test.
    void initTestCase();
    void digestsOfOneOrTwoFiles_data();
    void digestsOfOneOrTwoFiles();
    void aFailedSideShowsAnErrorAndStopsTheRest_data();
    void aFailedSideShowsAnErrorAndStopsTheRest();
    void aNamedPipeIsRefusedAtOnce_data();
    void aNamedPipeIsRefusedAtOnce();
    void nothingToComputeStartsNothing();
    void cancelKeepsWhatWasShown();
    void anAbandonedRunDeliversNothing();

private:
    // Computes and waits; returns the status the computation ended with.
    QString computeAndWait(ChecksumController& controller, const PerSide<QString>& paths,
                           ChecksumAlgorithm algorithm = kDefaultChecksumAlgorithm);
    // A sparse file too big to be digested before a cancel comes.
    QString bigFile();

    QTemporaryDir dir;
    QString abc;
    // The same bytes as abc under another name, so a match can come from the contents alone.
    QString abcToo;
    // Differs from abc in its last byte but has the same size, so a size check could not tell the
    // two apart.
    QString abd;
};

void ChecksumControllerTest::initTestCase()
{
    // A failed check here makes Qt Test skip the tests, which would otherwise fail one by one over
    // missing input.
    QVERIFY(dir.isValid());
    abc = writeTestFile(dir, "a.txt", "abc");
    abcToo = writeTestFile(dir, "b.txt", "abc");
    abd = writeTestFile(dir, "c.txt", "abd");
    QVERIFY(!abc.isEmpty() && !abcToo.isEmpty() && !abd.isEmpty());
}

QString ChecksumControllerTest::computeAndWait(ChecksumController& controller, const PerSide<QString>& paths,
                                               ChecksumAlgorithm algorithm)
{
    // The spy has to exist before the start, or a status sent early would be lost.
    QSignalSpy status(&controller, &ChecksumController::statusChanged);
    controller.startCompute(paths, algorithm);
    // The wait turns the event loop for up to 20 seconds. The empty check guards last() below, and
    // also catches a start that began nothing: isComputing() is then false at once and no status
    // has come.
    if (!QTest::qWaitFor([&] { return !controller.isComputing(); }, 20000) || status.isEmpty())
        return QStringLiteral("<no end>");
    return status.last().first().toString();
}

QString ChecksumControllerTest::bigFile()
{
    // 64 GiB, but nearly none of it takes room on the disk. The LL suffix keeps the product out of
    // int, which it would overflow. Callers take an empty path to mean that the file system has no
    // sparse files, and skip.
    return sparseTestFile(dir, "big.bin", 64LL * 1024 * 1024 * 1024);
}

void ChecksumControllerTest::digestsOfOneOrTwoFiles_data()
{
    QTest::addColumn<ChecksumAlgorithm>("algorithm");
    // The name without ".txt"; an empty one leaves the right side without a file.
    QTest::addColumn<QString>("right"); // a, c or nothing
    QTest::addColumn<QString>("left");
    QTest::addColumn<DigestMatch>("match");
    QTest::addColumn<QString>("title");
    const QString sha256 = "Left (SHA-256): BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    QTest::newRow("MD5 of one") << ChecksumAlgorithm::Md5 << "" << "Left (MD5): 900150983CD24FB0D6963F7D28E17F72"
                                << DigestMatch::Unknown << "a.txt";
    QTest::newRow("SHA-1 of one") << ChecksumAlgorithm::Sha1 << ""
                                  << "Left (SHA-1): A9993E364706816ABA3E25717850C26C9CD0D89D" << DigestMatch::Unknown
                                  << "a.txt";
    QTest::newRow("CRC-32, the same bytes") << ChecksumAlgorithm::Crc32 << "b" << "Left (CRC-32): 352441C2"
                                            << DigestMatch::Match << "a.txt <-> b.txt";
    QTest::newRow("SHA-256, other bytes") << ChecksumAlgorithm::Sha256 << "c" << sha256 << DigestMatch::Differ
                                          << "a.txt <-> c.txt";
}

void ChecksumControllerTest::digestsOfOneOrTwoFiles()
{
    QFETCH(ChecksumAlgorithm, algorithm);
    QFETCH(QString, right);
    QFETCH(QString, left);
    QFETCH(DigestMatch, match);
    QFETCH(QString, title);
    // An empty name must stay an empty path: joined like the others it would become the file
    // ".txt" in the folder, and the one-file rows would then fail on a missing file.
    const QString rightPath = right.isEmpty() ? QString() : dir.filePath(right + ".txt");
    ChecksumController controller;
    QSignalSpy computed(&controller, &ChecksumController::computed);
    // The enum's value serves as the index into the names, so both must keep the same order.
    const QString name = ChecksumController::algorithmNames().at(int(algorithm));
    QCOMPARE(computeAndWait(controller, PerSide<QString>{{abc, rightPath}}, algorithm), "Computed " + name);
    QCOMPARE(shown(controller, Side::Left), left);
    QCOMPARE(controller.match(), match);
    if (rightPath.isEmpty())
        QCOMPARE(shown(controller, Side::Right), "Right: —");
    else
        QVERIFY(shown(controller, Side::Right).startsWith("Right (" + name + "): "));
    // One signal for the whole run, not one per side. It carries the title and both paths; with
    // one file the last path is empty.
    QCOMPARE(computed.size(), 1);
    QCOMPARE(computed.first(), (QVariantList{title, abc, rightPath}));

    // A side cleared shows the dash again, and no verdict stands on it.
    controller.clearSide(Side::Left);
    QCOMPARE(shown(controller, Side::Left), "Left: —");
    QCOMPARE(controller.digest(Side::Left), QString());
    QCOMPARE(controller.match(), DigestMatch::Unknown);
}

// The left side is read first. When it fails, the right keeps its dash although "a" could be read;
// when the right fails, the left digest is already there and stays.
void ChecksumControllerTest::aFailedSideShowsAnErrorAndStopsTheRest_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("shownLeft");
    QTest::addColumn<QString>("shownRight");
    QTest::newRow("missing on the left: the right is not read") << "missing" << "a" << "Left: error" << "Right: —";
    QTest::newRow("missing on the right")
        << "a" << "missing" << "Left (SHA-256): BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"
        << "Right: error";
}

void ChecksumControllerTest::aFailedSideShowsAnErrorAndStopsTheRest()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, shownLeft);
    QFETCH(QString, shownRight);
    const QString missing = dir.filePath("missing.txt");
    auto path = [&](const QString& name) { return name == "missing" ? missing : dir.filePath(name + ".txt"); };
    ChecksumController controller;
    QSignalSpy computed(&controller, &ChecksumController::computed);
    const QString status = computeAndWait(controller, PerSide<QString>{{path(left), path(right)}});
    // The status has to name the path that failed; on a mismatch the whole status is printed.
    QVERIFY2(status.contains(missing), qPrintable(status));
    QCOMPARE(shown(controller, Side::Left), shownLeft);
    QCOMPARE(shown(controller, Side::Right), shownRight);
    QCOMPARE(controller.match(), DigestMatch::Unknown);
    // The signal stands for a run in which no side failed, so one good digest beside an error must
    // not send it.
    QVERIFY(computed.isEmpty());
}

void ChecksumControllerTest::aNamedPipeIsRefusedAtOnce_data()
{
    // Raw bytes rather than a QString, since 0xE9 at the end of a name is not valid UTF-8 and has
    // to reach the file system unchanged.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("onLeft");
    QTest::newRow("on the left") << QByteArray("pipe") << true;
    QTest::newRow("on the left, a name that is not UTF-8") << QByteArray("pipe-\xe9") << true;
    QTest::newRow("on the right, a name that is not UTF-8") << QByteArray("pipe-\xe9") << false;
}

// Its open would wait for a writer where no cancel reaches it, and the tab could not close.
void ChecksumControllerTest::aNamedPipeIsRefusedAtOnce()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, onLeft);
    ChecksumController controller;
    const WaitingPipe pipe(QDir(dir.path()), name);
    QVERIFY(pipe.made());
    // The same string form serves as the input path and in the expected status, so a name that was
    // mangled on its way through the controller would show up below.
    const QString path = fileSystemString(pipe.bytes());
    const QString status =
        computeAndWait(controller, onLeft ? PerSide<QString>{{path, abc}} : PerSide<QString>{{abc, path}});
    // With the pipe on the right, abc on the left is a good file, yet the run still has to end
    // with the refusal.
    QCOMPARE(status, "Not a regular file (a device, pipe or socket), so it is not opened: " + path);
    QCOMPARE(shown(controller, onLeft ? Side::Left : Side::Right), onLeft ? "Left: error" : "Right: error");
}

void ChecksumControllerTest::nothingToComputeStartsNothing()
{
    ChecksumController controller;
    // The message comes back as the return value. With no run there is nothing to cancel or
    // abandon, so the two calls after it give an empty text and false.
    QCOMPARE(controller.startCompute(PerSide<QString>{{"", ""}}, ChecksumAlgorithm::Md5), "Select at least one file");
    QVERIFY(!controller.isComputing());
    QCOMPARE(controller.requestCancel(), QString());
    QVERIFY(!controller.abandonRun());
}

void ChecksumControllerTest::cancelKeepsWhatWasShown()
{
    const QString big = bigFile();
    if (big.isEmpty())
        QSKIP("this file system cannot hold sparse files");
    ChecksumController controller;
    // Puts real digests and a Differ verdict on show first; with dashes only, the checks at the
    // end could not tell "kept" from "never set".
    computeAndWait(controller, PerSide<QString>{{abc, abd}});
    QCOMPARE(controller.match(), DigestMatch::Differ);
    const QString before = shown(controller, Side::Left);

    QSignalSpy status(&controller, &ChecksumController::statusChanged);
    QSignalSpy computed(&controller, &ChecksumController::computed);
    QCOMPARE(controller.startCompute(PerSide<QString>{{big, abd}}, ChecksumAlgorithm::Sha256), "Computing SHA-256...");
    // A percentage proves that the run is inside the big file, so the cancel meets work in
    // progress and not a run yet to begin.
    QTRY_VERIFY(!status.isEmpty() && status.last().first().toString().endsWith("%"));
    QCOMPARE(controller.requestCancel(), "Cancelling...");
    // Counted before the event loop turns again, so progress still queued at the cancel would be
    // added to it. The one status allowed on top is the closing "Checksum cancelled".
    const qsizetype progressSoFar = status.size();
    QTRY_VERIFY(!controller.isComputing());
    // No progress after the cancel: the line says "Cancelling..." until the end.
    QCOMPARE(status.size(), progressSoFar + 1);
    QCOMPARE(status.last().first().toString(), "Checksum cancelled");
    QCOMPARE(shown(controller, Side::Left), before);
    QCOMPARE(controller.match(), DigestMatch::Differ);
    QVERIFY(computed.isEmpty());
}

void ChecksumControllerTest::anAbandonedRunDeliversNothing()
{
    const QString big = bigFile();
    if (big.isEmpty())
        QSKIP("this file system cannot hold sparse files");
    ChecksumController controller;
    // Watches both runs. The abandoned one must add nothing, so the single signal counted at the
    // end belongs to the second run.
    QSignalSpy sidesChanged(&controller, &ChecksumController::sidesChanged);
    controller.startCompute(PerSide<QString>{{big, QString()}}, ChecksumAlgorithm::Md5);
    QVERIFY(controller.abandonRun());
    // Checked without turning the event loop: the controller has to be free for the next run as
    // soon as abandonRun returns.
    QVERIFY(!controller.isComputing());
    // A new run after it is the one that is taken.
    QCOMPARE(computeAndWait(controller, PerSide<QString>{{abc, QString()}}, ChecksumAlgorithm::Md5), "Computed MD5");
    QCOMPARE(sidesChanged.size(), 1);
    QCOMPARE(shown(controller, Side::Left), "Left (MD5): 900150983CD24FB0D6963F7D28E17F72");
}

// The guiless main makes a QCoreApplication only: the controller needs an event loop but no
// display.
QTEST_GUILESS_MAIN(ChecksumControllerTest)
#include "tst_checksumcontroller.moc"
