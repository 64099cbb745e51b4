/*
 * Checks the comparing of two archives in both its modes: the quick one, which sets the stored
 * lists side by side as a manifest, and the full one, which extracts both archives to temporary
 * folders. Starting a compare or opening a member returns a status text, and the result arrives by
 * signal, after which the manifest, the folders and the damaged members can be read from the
 * controller. When the temporary folder lacks room the controller stops between those steps and
 * asks, and goes on only when extractDespiteRoom is called. Small archives are built for each
 * case, some byte by byte where a packing program would not produce them, and small tmpfs mounts
 * stand for a full disk.
 */
#include "ArchiveFixtures.h"
#include "SmallTemporaryDisk.h"
#include "TestFiles.h"

#include "archive/engine/ArchiveCompareController.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>

// Lets the types travel through the data tables by addColumn and QFETCH. The macro has to stand
// outside any namespace and before the first such use.
Q_DECLARE_METATYPE(ArchiveSidesCheck)
Q_DECLARE_METATYPE(CraftedMember)

namespace {

// The quick list as "status|path|left size|right size" rows.
QStringList manifestRows(const ArchiveManifest& manifest)
{
    // Indexed by the numeric value of the status, so the order must follow the enum's: a status
    // inserted in the middle would shift the texts after it, and one beyond the ninth would read
    // past the end.
    static const char* const names[] = {"left only",    "right only",    "same size",
                                        "size differs", "same",          "different",
                                        "left damaged", "right damaged", "stored more than once"};
    QStringList rows;
    // Paths, statuses and the two size lists run in parallel, one index for one member. A member
    // of 5 bytes on the left and 11 on the right becomes "size differs|a.txt|5|11"; a side that
    // lacks the member shows 0.
    for (int row = 0; row < manifest.paths.size(); ++row)
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(QLatin1String(names[int(manifest.statuses[row])]), manifest.paths.at(row))
                    .arg(manifest.sizes[Side::Left][row])
                    .arg(manifest.sizes[Side::Right][row]);
    return rows;
}

} // namespace

// A test that needs a controller makes its own, so no list or folder passes from one to the next;
// only the fixture folder and the tar path are shared.
class ArchiveCompareControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void checksTheFieldsBeforeAnything_data();
    void checksTheFieldsBeforeAnything();
    void quickListComparesAndOpensAMember_data();
    void quickListComparesAndOpensAMember();
    void aDamagedMemberIsToldWhenOpened_data();
    void aDamagedMemberIsToldWhenOpened();
    void aNameStoredMoreThanOnceIsNeverSame_data();
    void aNameStoredMoreThanOnceIsNeverSame();
    void aListingThatFailsKeepsTheLastList();
    void fullCompareReplacesItsFolders();
    void anArchiveLargerThanTheRoomLeftIsNotExtracted_data();
    void anArchiveLargerThanTheRoomLeftIsNotExtracted();
    void anArchiveThatFitsTheDiskButNotItsRoomIsAsked_data();
    void anArchiveThatFitsTheDiskButNotItsRoomIsAsked();
    void aMemberIsOpenedOnlyWhereItFits_data();
    void aMemberIsOpenedOnlyWhereItFits();
    void cancelStopsASlowProgram();
    void aNewCompareDropsTheRunBefore();

private:
    // A path where 7-Zip is a program that never answers, and an archive only it would read.
    QString slowSevenZipFolder();
    QString unreadableArchive();

    QTemporaryDir dir;
    // A search path of one folder with tar and its compressors but no 7-Zip, for the row that must
    // do without it.
    QString tarAloneFolder;
};

void ArchiveCompareControllerTest::initTestCase()
{
    QVERIFY(dir.isValid());
    tarAloneFolder = dir.filePath(QStringLiteral("path-tar"));
    QVERIFY(makeProgramFolder(tarAloneFolder, {"tar", "gzip", "xz", "bzip2"}));
}

QString ArchiveCompareControllerTest::slowSevenZipFolder()
{
    const QString folder = dir.filePath(QStringLiteral("path-slow"));
    // The exec makes the sleep the very process that was started, so that killing it leaves no
    // child behind. It sleeps longer than the tests wait, so they cannot pass by patience.
    if (!QDir().mkpath(folder) || !writeFileContent(folder + QStringLiteral("/7z"), "#!/bin/sh\nexec sleep 30\n")
        || !QFile::setPermissions(folder + QStringLiteral("/7z"), QFile::ReadOwner | QFile::ExeOwner))
        return QString();
    // Put ahead of the system folders so that this 7z is found first, while the script can still
    // find sleep.
    return folder + QStringLiteral(":/usr/bin:/bin");
}

QString ArchiveCompareControllerTest::unreadableArchive()
{
    const QString path = dir.filePath(QStringLiteral("x.rar"));
    return writeFileContent(path, "Rar! of no kind the library knows") ? path : QString();
}

void ArchiveCompareControllerTest::checksTheFieldsBeforeAnything_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<ArchiveSidesCheck>("check");
    QTest::addColumn<QString>("text");
    QTest::newRow("left missing") << "" << "b.zip" << ArchiveSidesCheck::SideMissing
                                  << "Select both left and right archives";
    QTest::newRow("right missing") << "a.zip" << "" << ArchiveSidesCheck::SideMissing
                                   << "Select both left and right archives";
    // No file of these names is made: the check looks at the names alone and so can answer before
    // any program or disk is touched.
    QTest::newRow("not an archive") << "a.zip" << "b.txt" << ArchiveSidesCheck::NotAnArchive
                                    << "Select a supported archive format (zip, 7z, rar, tar, etc.).";
    QTest::newRow("two archives") << "a.zip" << "b.tar.gz" << ArchiveSidesCheck::Ready << "";
}

void ArchiveCompareControllerTest::checksTheFieldsBeforeAnything()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(ArchiveSidesCheck, check);
    QFETCH(QString, text);
    // Both calls are static, so the fields can be checked with no controller at hand. The first
    // value of the pair is the left side, the second the right.
    QCOMPARE(ArchiveCompareController::checkSides(PerSide<QString>{{left, right}}), check);
    QCOMPARE(ArchiveCompareController::checkText(check), text);
}

void ArchiveCompareControllerTest::quickListComparesAndOpensAMember_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("tarAlone");
    QTest::addColumn<QString>("sameStatus"); // of the member of one content on both sides: a tar stores no CRC
    // A zip stores a CRC for each member, so equal content can be called the same from the lists
    // alone; in a tar only the sizes can be compared, and equal sizes prove no equal content.
    QTest::newRow("7-Zip, zip") << "zip" << false << "same";
    QTest::newRow("tar alone, tar.gz") << "tar.gz" << true << "same size";
}

void ArchiveCompareControllerTest::quickListComparesAndOpensAMember()
{
    QFETCH(QString, suffix);
    QFETCH(bool, tarAlone);
    QFETCH(QString, sameStatus);
    // The row's name goes into the archive names, so the rows do not overwrite each other's files:
    // "tar alone, tar.gz" becomes "taralonetar.gz".
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' ')).remove(QLatin1Char(','));
    // The two sides differ in each way a list can show: a.txt grows from 5 to 11 bytes, b.txt is
    // on the left only, c.txt is equal, and D.txt is on the right only. Its capital letter tests
    // the order of the rows.
    const QString left = makeArchive(dir, tag + "-l", suffix, {{"a.txt", "alpha"}, {"b.txt", "bravo"}, {"c.txt", "same"}});
    const QString right = makeArchive(dir, tag + "-r", suffix, {{"a.txt", "alpha grown"}, {"c.txt", "same"}, {"D.txt", "x"}});
    QVERIFY(!left.isEmpty() && !right.isEmpty());
    // Set only after both archives are packed, so the narrow path affects the controller and not
    // the making of the fixtures. The pointer keeps it in force to the end of the test, beyond the
    // if.
    std::unique_ptr<ScopedSearchPath> path;
    if (tarAlone)
        path = std::make_unique<ScopedSearchPath>(tarAloneFolder);

    ArchiveCompareController controller;
    QSignalSpy finished(&controller, &ArchiveCompareController::listsFinished);
    // The text names the left archive because the two lists are read one after the other, left
    // first.
    QCOMPARE(controller.startCompare(PerSide<QString>{{left, right}}, ArchiveCompareMode::Manifest),
             "Reading left archive file list…");
    QVERIFY(controller.isRunning());
    QTRY_COMPARE(finished.size(), 1);
    // The run counts as over when its outcome is delivered, so a handler of the signal may start
    // the next step.
    QVERIFY(!controller.isRunning());
    QCOMPARE(finished.first().value(0).toBool(), true);
    QCOMPARE(finished.first().value(1).toString(), "List compare done — left 3 entries, right 3 entries (double-click "
                                                   "Same or Different size to compare file contents)");
    QVERIFY(controller.manifest());
    // Rows are merged by name without regard to case: D.txt comes last, where an order by
    // character codes would put it first.
    QCOMPARE(manifestRows(*controller.manifest()), (QStringList{"size differs|a.txt|5|11", "left only|b.txt|5|0",
                                                                sameStatus + "|c.txt|4|4", "right only|D.txt|0|1"}));
    QCOMPARE(controller.titleText(), QFileInfo(left).fileName() + " <-> " + QFileInfo(right).fileName());

    // A member on one side only is refused; one on both comes out of each archive.
    QSignalSpy ready(&controller, &ArchiveCompareController::memberPairReady);
    // Refused from the manifest alone: the text comes back at once and no run starts.
    QCOMPARE(controller.openMember("D.txt"), "Cannot text-compare a file that exists on only one side");
    QVERIFY(!controller.isRunning());
    QCOMPARE(controller.openMember("a.txt"), "Extracting a.txt…");
    QTRY_COMPARE(ready.size(), 1);
    const QString leftFile = ready.first().value(0).toString();
    const QString rightFile = ready.first().value(1).toString();
    // The file names tell the sides apart, since the member's name is the same on both.
    QVERIFY(QFileInfo(leftFile).fileName().startsWith(QLatin1String("ombrelayne-arc-left-")));
    QVERIFY(QFileInfo(rightFile).fileName().startsWith(QLatin1String("ombrelayne-arc-right-")));
    QCOMPARE(readTestFile(leftFile), QByteArray("alpha"));
    QCOMPARE(readTestFile(rightFile), QByteArray("alpha grown"));
}

void ArchiveCompareControllerTest::aDamagedMemberIsToldWhenOpened_data()
{
    QTest::addColumn<QString>("suffix");
    // The side goes through the table as an int and is cast back in the test.
    QTest::addColumn<int>("damagedSide");
    QTest::newRow("zip, right") << "zip" << int(Side::Right);
    QTest::newRow("zip, left") << "zip" << int(Side::Left);
    QTest::newRow("7z, right") << "7z" << int(Side::Right);
}

// Both archives store the CRC of "alpha" for a.txt, but one holds "alphA": the lists agree, and
// reading the member tells the damage, on its row and in the failure, and keeps no file of it.
void ArchiveCompareControllerTest::aDamagedMemberIsToldWhenOpened()
{
    QFETCH(QString, suffix);
    QFETCH(int, damagedSide);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' ')).remove(QLatin1Char(','));
    PerSide<QString> archives;
    for (Side side : kBothSides) {
        // Each side has a folder of its own, because both archives bear the same file name.
        const QString folder = dir.filePath(tag + (side == Side::Left ? "-l" : "-r"));
        const QString archive = folder + "/crc." + suffix;
        QVERIFY(writeTree(folder, {{"a.txt", "alpha"}, {"b.txt", "bravo"}}));
        // Stored without compression, so that a byte of the content can be changed in place.
        if (suffix == "zip")
            QVERIFY(writeFileContent(archive, craftZip({craftedFile("a.txt", "alpha"), craftedFile("b.txt", "bravo")})));
        else
            QVERIFY(runIn(folder, "7z", {"a", "-bd", "-mx0", "--", archive, "a.txt", "b.txt"}));
        if (int(side) == damagedSide) {
            QByteArray bytes = readTestFile(archive);
            // The first "alpha" in the file is the content of a.txt, since it is stored
            // uncompressed and no member name contains the word.
            const qsizetype at = bytes.indexOf("alpha");
            QVERIFY(at >= 0);
            // Offset 4 is the last letter, so "alpha" becomes "alphA". The length stays at 5 and
            // the stored CRC is left alone, so the archive's structure and lists remain readable
            // and only the content disagrees.
            bytes[at + 4] = 'A';
            QVERIFY(writeFileContent(archive, bytes));
        }
        archives[side] = archive;
    }
    // An empty folder of the test's own becomes the temporary folder, so that whatever the failed
    // opening leaves behind can be seen without other programs' files among it.
    const QByteArray previous = qgetenv("TMPDIR");
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    ArchiveCompareController controller;
    QSignalSpy listed(&controller, &ArchiveCompareController::listsFinished);
    QSignalSpy failed(&controller, &ArchiveCompareController::memberPairFailed);
    QSignalSpy changed(&controller, &ArchiveCompareController::memberStatusChanged);
    controller.startCompare(archives, ArchiveCompareMode::Manifest);
    QTRY_COMPARE(listed.size(), 1);
    // The damage cannot show yet: the quick list compares the stored CRCs, and these are equal.
    QCOMPARE(manifestRows(*controller.manifest()), (QStringList{"same|a.txt|5|5", "same|b.txt|5|5"}));
    controller.openMember("a.txt");
    QTRY_COMPARE(failed.size(), 1);
    // Taken right after the failure, before the full compare below puts its own folders into a
    // temporary folder.
    const QStringList inTemporary = QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    qputenv("TMPDIR", previous);
    const Side damaged = Side(damagedSide);
    QCOMPARE(failed.first().value(0).toString(),
             QFileInfo(archives[damaged]).fileName()
                 + ": The content of a.txt does not match the CRC its archive stores for it: the member is damaged");
    // One signal for the one row that changed, so a view can update that row without loading the
    // list again.
    QCOMPARE(changed.size(), 1);
    // Reading the content overrules what the lists said: the row goes from "same" to damaged on
    // the side at fault, while its sizes and the other row stay.
    QCOMPARE(manifestRows(*controller.manifest()),
             (QStringList{QString(damaged == Side::Left ? "left" : "right") + " damaged|a.txt|5|5", "same|b.txt|5|5"}));
    QCOMPARE(inTemporary, QStringList());

    // The full compare leaves the damaged member out, saying why, and extracts the rest.
    QSignalSpy extracted(&controller, &ArchiveCompareController::extractFinished);
    controller.startCompare(archives, ArchiveCompareMode::Full);
    QTRY_COMPARE(extracted.size(), 1);
    // A damaged member does not make the extraction fail. The signal carries success, then an
    // error text, then notes, and the damage is told in the notes.
    QCOMPARE(extracted.first().value(0).toBool(), true);
    const QString notes = extracted.first().value(2).toString();
    QVERIFY2(notes.contains(QFileInfo(archives[damaged]).fileName() + "/a.txt (") && notes.contains("CRC"),
             qPrintable(notes));
    for (Side side : kBothSides) {
        QCOMPARE(readTestFile(controller.extractFolder(side) + "/b.txt"), QByteArray("bravo"));
        // The member is missing from the damaged side's folder and present in the other, which by
        // itself would look like a file on one side only.
        QCOMPARE(QFileInfo::exists(controller.extractFolder(side) + "/a.txt"), side != damaged);
    }
    // The damaged side is known by name, for the folder view to show the member as damaged there,
    // not as being on the other side only.
    QCOMPARE(controller.damagedMembers(damaged).keys(), QStringList{"a.txt"});
    QVERIFY2(controller.damagedMembers(damaged).value("a.txt").contains("CRC"),
             qPrintable(controller.damagedMembers(damaged).value("a.txt")));
    // The sound side must not be marked, or the view would blame both archives.
    QVERIFY(controller.damagedMembers(damaged == Side::Left ? Side::Right : Side::Left).isEmpty());
}

void ArchiveCompareControllerTest::aNameStoredMoreThanOnceIsNeverSame_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QList<CraftedMember>>("left");
    QTest::addColumn<QList<CraftedMember>>("right");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QList<int>>("sidesStoringTwice");
    // A short name for the function, to keep the rows below readable.
    const auto file = craftedFile;
    // All contents are four bytes long, hence the spelling "rght": sizes and last copies agree, so
    // only the count of copies can reveal the difference.
    QTest::newRow("zip: first copies differ, last copies equal")
        << "zip" << QList<CraftedMember>{file("d.txt", "left"), file("d.txt", "same")}
        << QList<CraftedMember>{file("d.txt", "rght"), file("d.txt", "same")} << "stored more than once|d.txt|4|4"
        << QList<int>{int(Side::Left), int(Side::Right)};
    // One side storing the name twice is enough for the status, though the right archive has
    // nothing unusual.
    QTest::newRow("tar: twice on the left, once on the right")
        << "tar" << QList<CraftedMember>{file("d.txt", "left"), file("d.txt", "same")}
        << QList<CraftedMember>{file("d.txt", "same")} << "stored more than once|d.txt|4|4" << QList<int>{int(Side::Left)};
    // Both spellings lead to the same file when extracted, so they count as one name stored twice.
    QTest::newRow("tar: one name with and without a leading ./")
        << "tar" << QList<CraftedMember>{file("d.txt", "same")}
        << QList<CraftedMember>{file("./d.txt", "rght"), file("d.txt", "same")} << "stored more than once|d.txt|4|4"
        << QList<int>{int(Side::Right)};
}

// Two members of one name stand for more than their last copies: neither the quick list nor the
// full compare, which extracts the last copy, calls such a pair the same.
void ArchiveCompareControllerTest::aNameStoredMoreThanOnceIsNeverSame()
{
    QFETCH(QString, suffix);
    QFETCH(QList<CraftedMember>, left);
    QFETCH(QList<CraftedMember>, right);
    QFETCH(QString, row);
    QFETCH(QList<int>, sidesStoringTwice);
    // A fresh folder for each row, because the archives are named only left and right with their
    // suffix.
    QTemporaryDir place;
    PerSide<QString> archives;
    for (Side side : kBothSides) {
        archives[side] = place.filePath((side == Side::Left ? "left." : "right.") + suffix);
        const QList<CraftedMember>& members = side == Side::Left ? left : right;
        QVERIFY(writeFileContent(archives[side], suffix == "zip" ? craftZip(members) : craftTar(members)));
    }
    ArchiveCompareController controller;
    QSignalSpy listed(&controller, &ArchiveCompareController::listsFinished);
    controller.startCompare(archives, ArchiveCompareMode::Manifest);
    QTRY_COMPARE(listed.size(), 1);
    QCOMPARE(manifestRows(*controller.manifest()), QStringList{row});

    QSignalSpy extracted(&controller, &ArchiveCompareController::extractFinished);
    controller.startCompare(archives, ArchiveCompareMode::Full);
    QTRY_COMPARE(extracted.size(), 1);
    QCOMPARE(extracted.first().value(0).toBool(), true);
    for (Side side : kBothSides) {
        // A later copy overwrites an earlier one, so both folders end with "same" and a compare of
        // the folders alone would find no difference.
        QCOMPARE(readTestFile(controller.extractFolder(side) + "/d.txt"), QByteArray("same"));
        const bool storedTwice = sidesStoringTwice.contains(int(side));
        // That is why the extraction also reports such names through damagedMembers, and only for
        // the side that stores them twice.
        QCOMPARE(controller.damagedMembers(side).keys(), storedTwice ? QStringList{"d.txt"} : QStringList());
        if (storedTwice)
            QVERIFY2(controller.damagedMembers(side).value("d.txt").contains("more than once"),
                     qPrintable(controller.damagedMembers(side).value("d.txt")));
    }
}

void ArchiveCompareControllerTest::aListingThatFailsKeepsTheLastList()
{
    const QString good = makeArchive(dir, "kept", "zip", {{"a.txt", "alpha"}});
    QVERIFY(!good.isEmpty());
    // A supported suffix over content that is no zip: the name check lets it through and the
    // failure comes from reading it.
    const QString broken = dir.filePath(QStringLiteral("broken.zip"));
    QVERIFY(writeFileContent(broken, "not an archive"));
    ArchiveCompareController controller;
    QSignalSpy finished(&controller, &ArchiveCompareController::listsFinished);
    controller.startCompare(PerSide<QString>{{good, good}}, ArchiveCompareMode::Manifest);
    QTRY_COMPARE(finished.size(), 1);
    // The left archive is the broken one, so the run fails although the right one is still good.
    controller.startCompare(PerSide<QString>{{broken, good}}, ArchiveCompareMode::Manifest);
    QTRY_COMPARE(finished.size(), 2);
    QCOMPARE(finished.last(), (QVariantList{false, "7-Zip cannot read archive"}));
    // The manifest is replaced only by a compare that succeeds, so a view keeps showing a complete
    // list after a failure.
    QCOMPARE(manifestRows(*controller.manifest()), QStringList{"same|a.txt|5|5"});
    // The archives are those of the last compare asked for, whatever its outcome.
    QCOMPARE(controller.archive(Side::Left), broken);
}

void ArchiveCompareControllerTest::fullCompareReplacesItsFolders()
{
    // Two different formats, one with a subfolder, to show that each side is extracted by its own
    // kind and keeps its tree.
    const QString left = makeArchive(dir, "full-l", "zip", {{"a.txt", "alpha"}, {"sub/b.txt", "bravo"}});
    const QString right = makeArchive(dir, "full-r", "tar", {{"a.txt", "alpha!"}});
    QVERIFY(!left.isEmpty() && !right.isEmpty());
    auto controller = std::make_unique<ArchiveCompareController>();
    // An empty path stands for "nothing extracted yet", and callers have to allow for it.
    QCOMPARE(controller->extractFolder(Side::Left), QString());
    QSignalSpy finished(controller.get(), &ArchiveCompareController::extractFinished);
    QCOMPARE(controller->startCompare(PerSide<QString>{{left, right}}, ArchiveCompareMode::Full),
             "Extracting both archives to temporary folders…");
    QTRY_COMPARE(finished.size(), 1);
    // Success with an empty error and empty notes: no member was left out.
    QCOMPARE(finished.first(), (QVariantList{true, "", ""}));
    // Copied now, because after the next compare the controller no longer knows these paths.
    const PerSide<QString> first = PerSide<QString>{{controller->extractFolder(Side::Left), controller->extractFolder(Side::Right)}};
    QCOMPARE(readTestFile(first[Side::Left] + "/sub/b.txt"), QByteArray("bravo"));
    QCOMPARE(readTestFile(first[Side::Right] + "/a.txt"), QByteArray("alpha!"));

    // The sides are swapped so that the new left folder must hold "alpha!" where the old one held
    // "alpha": an old folder handed out again would be noticed.
    controller->startCompare(PerSide<QString>{{right, left}}, ArchiveCompareMode::Full);
    QTRY_COMPARE(finished.size(), 2);
    for (Side side : kBothSides) {
        // The folders of the earlier compare are gone once the next has finished, so no one may
        // keep using a path from before.
        QVERIFY(!QFileInfo::exists(first[side]));
        QVERIFY(QFileInfo::exists(controller->extractFolder(side)));
    }
    QCOMPARE(readTestFile(controller->extractFolder(Side::Left) + "/a.txt"), QByteArray("alpha!"));
    // The path has to be read before the controller is destroyed, as its folders are removed with
    // it.
    const QString last = controller->extractFolder(Side::Left);
    controller.reset();
    QVERIFY(!QFileInfo::exists(last));
}

void ArchiveCompareControllerTest::anArchiveLargerThanTheRoomLeftIsNotExtracted_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("zip") << "zip";
    QTest::newRow("7z") << "7z";
    QTest::newRow("tar.bz2") << "tar.bz2";
}

// A small archive holding a megabyte of zeros, against a temporary folder with 64 KiB of room:
// the compare says both figures and extracts nothing, where it filled the disk before.
void ArchiveCompareControllerTest::anArchiveLargerThanTheRoomLeftIsNotExtracted()
{
    QFETCH(QString, suffix);
    // Without its dot the suffix makes a plain name: "tar.bz2" gives "bomb-tarbz2". The zeros pack
    // into a tiny archive, so the archive's own size says nothing about the room it needs.
    const QString bomb = makeArchive(dir, "bomb-" + QString(suffix).remove('.'), suffix,
                                     {{"zero.bin", QByteArray(1024 * 1024, '\0')}});
    // The left archive would fit by itself. As it is first in order, a check made only when the
    // right one's turn came would leave its files behind.
    const QString small = makeArchive(dir, "small-" + QString(suffix).remove('.'), suffix, {{"a.txt", "a"}});
    QVERIFY(!bomb.isEmpty() && !small.isEmpty());
    QTemporaryDir room;
    QVERIFY(room.isValid());
    // Mounting needs a privilege that many machines do not grant, so without it the test is
    // skipped, not failed.
    if (::mount("tmpfs", QFile::encodeName(room.path()).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("no small file system can be mounted here");
    const QByteArray previous = qgetenv("TMPDIR");
    // Set before the controller is made, and only now: the fixtures above lie in the ordinary
    // temporary folder and take none of the 64 KiB.
    qputenv("TMPDIR", QFile::encodeName(room.path()));
    ArchiveCompareController controller;
    QSignalSpy finished(&controller, &ArchiveCompareController::extractFinished);
    controller.startCompare(PerSide<QString>{{small, bomb}}, ArchiveCompareMode::Full);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    // Hidden entries count as well, so even a marker file would be noticed. It must be read before
    // the unmount, which takes the tmpfs and its content out of sight.
    const QStringList left = QDir(room.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    qputenv("TMPDIR", previous);
    ::umount2(QFile::encodeName(room.path()).constData(), MNT_DETACH);
    // The results are checked only after the environment and the mount are put back, because a
    // failing check returns from the test at once.
    QCOMPARE(finished.first().at(0).toBool(), false);
    const QString error = finished.first().at(1).toString();
    // The need is 1 MiB, which no freeing of room on a 64 KiB disk could meet, so this is a
    // failure and no question is asked.
    QVERIFY2(error.contains("1.00 MB") && error.contains("nothing was extracted"), qPrintable(error));
    QCOMPARE(left, QStringList());
    QCOMPARE(controller.extractFolder(Side::Left), QString());
}

void ArchiveCompareControllerTest::anArchiveThatFitsTheDiskButNotItsRoomIsAsked_data()
{
    QTest::addColumn<QString>("answer"); // "no", "yes", or "yes" once the room is freed
    QTest::addColumn<bool>("extracted");
    QTest::addColumn<QString>("status"); // what the answer returns, or the failure of the extraction
    // The status is compared in two ways: against the return value when the answer is no, and as a
    // part of the error text when it is yes.
    QTest::newRow("declined") << "no" << false
                              << "Nothing was extracted: the archives do not fit in the free room of the temporary folder";
    QTest::newRow("confirmed, the disk fills") << "yes" << false << "No space left on device";
    // An empty status is contained in any text, so for this row the success flag and the size of
    // the extracted file carry the test.
    QTest::newRow("confirmed once the room is freed") << "yes, freed" << true << "";
}

// A megabyte of zeros against a temporary folder on a 2 MiB disk of which 1.5 MiB are taken: the
// compare asks, with both figures, extracts only when told to, and leaves nothing when refused or
// when the disk fills.
void ArchiveCompareControllerTest::anArchiveThatFitsTheDiskButNotItsRoomIsAsked()
{
    QFETCH(QString, answer);
    QFETCH(bool, extracted);
    QFETCH(QString, status);
    const QString bomb = makeArchive(dir, "ask-bomb", "zip", {{"zero.bin", QByteArray(1024 * 1024, '\0')}});
    const QString small = makeArchive(dir, "ask-small", "zip", {{"a.txt", "a"}});
    QVERIFY(!bomb.isEmpty() && !small.isEmpty());
    QTemporaryDir room;
    QVERIFY(room.isValid());
    if (::mount("tmpfs", QFile::encodeName(room.path()).constData(), "tmpfs", 0, "size=2m") != 0)
        QSKIP("no small file system can be mounted here");
    // The filler lies beside the temporary folder, not in it, so it takes room on the same disk
    // without appearing among what the compare left.
    const QString filler = room.filePath("filler");
    const QString temporary = room.filePath("tmp");
    // Of 2048 KiB the filler takes 1536, leaving at most 512 for the 1024 needed; with the filler
    // removed the archive fits.
    QVERIFY(writeFileContent(filler, QByteArray(1536 * 1024, 'f')) && QDir().mkpath(temporary));
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary));
    ArchiveCompareController controller;
    QSignalSpy asked(&controller, &ArchiveCompareController::extractRoomQuestion);
    QSignalSpy finished(&controller, &ArchiveCompareController::extractFinished);
    controller.startCompare(PerSide<QString>{{small, bomb}}, ArchiveCompareMode::Full);
    QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 1, 30000);
    const QString question = asked.first().value(0).toString();
    QVERIFY2(question.startsWith("The archives hold 1.00 MB when extracted, more than the ")
                 && question.contains(" KB free in the temporary folder ") && question.endsWith("Extract them anyway? "
                                                                                                "The extraction stops when the disk is full."),
             qPrintable(question));
    // While the question is open no run is in progress and no outcome has been sent. The
    // controller only remembers what it was about to extract.
    QVERIFY(!controller.isRunning());
    QCOMPARE(finished.size(), 0);
    if (answer == "no") {
        // The answer no ends the matter in the call itself, so its text is returned and no signal
        // is awaited.
        QCOMPARE(controller.declineExtract(), status);
    } else {
        // Room is freed after the question and before the answer, so the extraction has to depend
        // on the room there is now, not on the figure in the question.
        if (answer.endsWith("freed"))
            QVERIFY(QFile::remove(filler));
        QCOMPARE(controller.extractDespiteRoom(), "Extracting both archives to temporary folders…");
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
        QCOMPARE(finished.first().value(0).toBool(), extracted);
        QVERIFY2(finished.first().value(1).toString().contains(status), qPrintable(finished.first().value(1).toString()));
    }
    // Everything that lies on the small disk is read here, before it is unmounted.
    const PerSide<QString> folders{{controller.extractFolder(Side::Left), controller.extractFolder(Side::Right)}};
    const QStringList left = QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // When nothing was extracted the folder is empty and the path names no file, which gives size
    // 0; the value is used only in the case that succeeds.
    const qint64 zeros = QFileInfo(folders[Side::Right] + "/zero.bin").size();
    qputenv("TMPDIR", previous);
    ::umount2(QFile::encodeName(room.path()).constData(), MNT_DETACH);
    if (extracted) {
        QCOMPARE(zeros, 1024 * 1024);
    } else {
        // Nothing may remain, neither the small archive's file nor the part of the zeros written
        // before the disk was full, and the controller offers no folder.
        QCOMPARE(left, QStringList());
        QCOMPARE(folders[Side::Left], QString());
    }
}

void ArchiveCompareControllerTest::aMemberIsOpenedOnlyWhereItFits_data()
{
    QTest::addColumn<QString>("disk");   // the size of the temporary folder's file system
    QTest::addColumn<QString>("answer"); // to the question: "no", "yes", "yes, freed"; empty: none asked
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QStringList>("told"); // what the failure or the answer says, in parts
    // The figure is the sum of both sides, 512 KiB each, because both files have to lie in the
    // temporary folder at once.
    QTest::newRow("larger than the disk: refused")
        << "64k" << QString() << false << QStringList{"Both sides of zero.bin take 1.00 MB", "nothing was extracted"};
    QTest::newRow("larger than the free room: declined")
        << "2m" << "no" << false
        << QStringList{"Nothing was extracted: both sides of zero.bin do not fit in the free room"};
    // Given in two parts because the text between them, if any, is not for this test to fix.
    QTest::newRow("confirmed, the disk fills: the system's reason")
        << "2m" << "yes" << false << QStringList{"Cannot write temp file: ", "No space left on device"};
    QTest::newRow("confirmed once the room is freed") << "2m" << "yes, freed" << true << QStringList();
}

// Opening one member of the quick list checks the room as the full compare does: a pair of half
// a megabyte of zeros each against a temporary folder without that room is refused or asked
// about with both figures, and a write that fails says why and leaves nothing.
void ArchiveCompareControllerTest::aMemberIsOpenedOnlyWhereItFits()
{
    QFETCH(QString, disk);
    QFETCH(QString, answer);
    QFETCH(bool, opened);
    QFETCH(QStringList, told);
    // Equal in size but different in content, zeros against ones, so each side takes the same
    // share of the room.
    const QString left = makeArchive(dir, "member-room-l", "zip", {{"zero.bin", QByteArray(512 * 1024, '\0')}});
    const QString right = makeArchive(dir, "member-room-r", "zip", {{"zero.bin", QByteArray(512 * 1024, '\1')}});
    QVERIFY(!left.isEmpty() && !right.isEmpty());
    ArchiveCompareController controller;
    QSignalSpy listed(&controller, &ArchiveCompareController::listsFinished);
    // The list is read before the small disk is set up, so the only work that meets the lack of
    // room is the opening of the member.
    controller.startCompare(PerSide<QString>{{left, right}}, ArchiveCompareMode::Manifest);
    QTRY_COMPARE_WITH_TIMEOUT(listed.size(), 1, 30000);
    QVERIFY(listed.first().value(0).toBool());

    // On the larger disk 1.5 of 2 MiB are taken, leaving too little for the pair; the 64 KiB one
    // needs no filler.
    SmallTemporaryDisk room(disk.toLatin1(), disk == "2m" ? 1536 * 1024 : 0);
    if (!room.mounted())
        QSKIP("no small file system can be mounted here");
    QVERIFY(room.ready());
    // The same signal serves the full compare and a single member, and so do the two answers: they
    // act on whatever was last asked about.
    QSignalSpy asked(&controller, &ArchiveCompareController::extractRoomQuestion);
    QSignalSpy ready(&controller, &ArchiveCompareController::memberPairReady);
    QSignalSpy failed(&controller, &ArchiveCompareController::memberPairFailed);
    QCOMPARE(controller.openMember("zero.bin"), "Extracting zero.bin…");
    QString said;
    if (answer.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 30000);
        said = failed.first().value(0).toString();
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 1, 30000);
        const QString question = asked.first().value(0).toString();
        QVERIFY2(question.startsWith("Both sides of zero.bin take 1.00 MB when extracted, more than the ")
                     && question.contains(" KB free in the temporary folder "),
                 qPrintable(question));
        QVERIFY(!controller.isRunning());
        if (answer == "no") {
            said = controller.declineExtract();
        } else {
            if (answer.endsWith("freed"))
                QVERIFY(room.free());
            // The text is that of openMember and not that of the full compare, which shows that
            // the confirmed step is the one that was put off.
            QCOMPARE(controller.extractDespiteRoom(), "Extracting zero.bin…");
            // Waits for whichever outcome comes, so that an unexpected one is reported by the
            // checks below and not by a timeout.
            QTRY_COMPARE_WITH_TIMEOUT(ready.size() + failed.size(), 1, 30000);
            if (!failed.isEmpty())
                said = failed.first().value(0).toString();
        }
    }
    const QStringList left0 = room.entries();
    // Stays at -1 when no pair was delivered, which no file size can equal.
    qint64 rightSize = -1;
    if (!ready.isEmpty())
        rightSize = QFileInfo(ready.first().value(1).toString()).size();
    QCOMPARE(asked.size(), answer.isEmpty() ? 0 : 1);
    // Exactly one outcome is right for each row: the pair is delivered when it was opened, and
    // never after a refusal, a no or a full disk.
    QCOMPARE(ready.size(), opened ? 1 : 0);
    // The row that succeeds has no parts to look for, so the loop does nothing there.
    for (const QString& part : std::as_const(told))
        QVERIFY2(said.contains(part), qPrintable(said));
    if (opened)
        QCOMPARE(rightSize, 512 * 1024);
    else
        QCOMPARE(left0, QStringList());
}

void ArchiveCompareControllerTest::cancelStopsASlowProgram()
{
    const QString slowPath = slowSevenZipFolder();
    const QString unreadable = unreadableArchive();
    QVERIFY(!slowPath.isEmpty() && !unreadable.isEmpty());
    // Made before the controller and destroyed after it, so the slow program is in place for as
    // long as a run could start one.
    const ScopedSearchPath path(slowPath);
    ArchiveCompareController controller;
    QSignalSpy finished(&controller, &ArchiveCompareController::listsFinished);
    controller.startCompare(PerSide<QString>{{unreadable, unreadable}}, ArchiveCompareMode::Manifest);
    // Nothing has run the event loop since the start, so the request meets a run whose outcome
    // cannot have been delivered.
    controller.requestCancel();
    QVERIFY(controller.isRunning()); // until its outcome comes
    // The five seconds of this wait are far fewer than the thirty the script sleeps, so the
    // outcome can come in time only if the program was stopped.
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first(), (QVariantList{false, "Cancelled"}));
    // No list was ever completed, so there is no manifest at all; callers must test the pointer
    // before using it.
    QVERIFY(!controller.manifest());
}

void ArchiveCompareControllerTest::aNewCompareDropsTheRunBefore()
{
    const QString slowPath = slowSevenZipFolder();
    const QString unreadable = unreadableArchive();
    // Packed before the search path changes, since packing may need the real 7-Zip.
    const QString good = makeArchive(dir, "after", "zip", {{"a.txt", "alpha"}});
    QVERIFY(!slowPath.isEmpty() && !unreadable.isEmpty() && !good.isEmpty());
    const ScopedSearchPath path(slowPath);
    ArchiveCompareController controller;
    QSignalSpy finished(&controller, &ArchiveCompareController::listsFinished);
    controller.startCompare(PerSide<QString>{{unreadable, unreadable}}, ArchiveCompareMode::Manifest);
    // Started while the first run is still going: a new compare needs no cancel by the caller. The
    // good zip is listed in spite of the sleeping 7z because the library reads it.
    controller.startCompare(PerSide<QString>{{good, good}}, ArchiveCompareMode::Manifest);
    // A single outcome for two starts: whoever listens never has to ask which of the compares a
    // signal belongs to.
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().value(0).toBool(), true);
    // The first run's outcome, a cancel, was queued before the second's and dropped.
    QCOMPARE(manifestRows(*controller.manifest()), QStringList{"same|a.txt|5|5"});
}

// An application without a user interface is enough, as the controller needs only an event loop.
// The moc include is required because the test class is declared in this source file.
QTEST_GUILESS_MAIN(ArchiveCompareControllerTest)
#include "tst_archivecomparecontroller.moc"
