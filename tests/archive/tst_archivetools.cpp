/*
 * Drives two widgets, the archive compare and the archive browser, over archives packed on the
 * spot, and checks what the user would meet: rows, status text, dialogs and the files handed on
 * for a text or hex compare. A test sets the fields through a probe, starts the work with a direct
 * call, waits on a signal spy or on the running state while the event loop turns, and then reads
 * the view. Archives are packed before the search path is narrowed or the work starts. Waiting
 * matters, because the finished signal can come while an embedded folder compare is still busy.
 * Several tests delete their widget by hand to see that its temporary files go with it.
 */
#include "ArchiveCompareProbe.h"
#include "ArchiveFixtures.h"
#include "ModalAnswers.h"
#include "TestFiles.h"
#include "TreeRows.h"
#include "core/ByteSizeText.h"
#include "foldercompare/FolderCompareWidget.h"
#include "kit/DropLineEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Qt Test runs the private slots in the order they are declared, and a slot with a companion
// ending in _data once for each row of that companion. The tests share the two fields below but
// build their own widgets, so what passes from one to the next is files in the common folder.
// Archive names therefore carry the test's or the row's own tag.
class ArchiveToolsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void quickListComparesMembers_data();
    void quickListComparesMembers();
    void quickListComparesStoredCrcs_data();
    void quickListComparesStoredCrcs();
    void memberFilesGoWithTheirTab();
    void quickListRefusesWhatItCannotCompare();
    void fullCompareReplacesItsFolders();
    void fullCompareDecidesByContent_data();
    void fullCompareDecidesByContent();
    void quickListShowsADamagedMemberOnItsRow_data();
    void quickListShowsADamagedMemberOnItsRow();
    void fullCompareShowsADamagedMemberOnItsSide_data();
    void fullCompareShowsADamagedMemberOnItsSide();
    void fullCompareAsksWhenTheRoomIsShort_data();
    void fullCompareAsksWhenTheRoomIsShort();
    void fullCompareWaitsForABusyFolderCompare();
    void fullCompareFoldersGoWhateverTheirNames();
    void browseOpensMembersAsTextOrHex();
    void browseOpensTheRowTheUserActivates_data();
    void browseOpensTheRowTheUserActivates();
    void browseKeepsTheLastListingOnFailure();
    void browseListsFilesAsStored_data();
    void browseListsFilesAsStored();

private:
    // Holds archives, source trees and the program folder for the whole run. It goes when the test
    // object is destroyed, so a file put here by one row is still there in the next one.
    QTemporaryDir dir;
    // Path of a folder of programs, filled in by initTestCase and put in place as the search path
    // by the rows that run with tar alone.
    QString tarAloneFolder;
};

// Qt Test calls this before the other slots and runs none of them if a check here fails, so they
// may rely on the folder and on the programs in it.
void ArchiveToolsTest::initTestCase()
{
    QVERIFY(dir.isValid());
    tarAloneFolder = dir.filePath(QStringLiteral("path-tar"));
    // The list has tar and the compressors it calls for gz, xz and bz2, and leaves 7z out. Adding
    // 7z here would make the "tar alone" rows test the same path as the others.
    QVERIFY(makeProgramFolder(tarAloneFolder, {"tar", "gzip", "xz", "bzip2"}));
}

void ArchiveToolsTest::quickListComparesMembers_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("tarAlone");
    QTest::addColumn<QString>("sameStatus"); // of the member of one content on both sides
    QTest::newRow("7-Zip, zip") << "zip" << false << "Same";
    QTest::newRow("7-Zip, 7z") << "7z" << false << "Same";
    // The member of equal content gets a weaker word here: without a stored CRC the list can vouch
    // for the size alone, so "Same" would claim too much.
    QTest::newRow("tar alone, tar.gz") << "tar.gz" << true << "Same size";
}

void ArchiveToolsTest::quickListComparesMembers()
{
    QFETCH(QString, suffix);
    QFETCH(bool, tarAlone);
    QFETCH(QString, sameStatus);
    // Makes a file name part of the row's name by dropping blanks and commas: "tar alone, tar.gz"
    // becomes "taralonetar.gz", and its left archive "taralonetar.gz-left". Rows thus never write
    // over one another's archives in the shared folder.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(' ')).remove(QLatin1Char(','));
    const QString left = makeArchive(dir, tag + "-left", suffix, {{"a.txt", "alpha"}, {"b.txt", "bravo"}, {"c.txt", "same"}});
    const QString right =
        makeArchive(dir, tag + "-right", suffix, {{"a.txt", "alpha grown"}, {"c.txt", "same"}, {"D.txt", "delta"}});
    QVERIFY(!left.isEmpty() && !right.isEmpty());
    // Held by a pointer declared outside the condition so that the narrowed path lasts to the end
    // of the test, past the extraction that a double-click starts. It is also declared before the
    // widget and so outlives it. The archives are packed above, while the full path still applies.
    std::unique_ptr<ScopedSearchPath> path;
    if (tarAlone)
        path = std::make_unique<ScopedSearchPath>(tarAloneFolder);

    ArchiveCompareWidget tool;
    const ArchiveCompareProbe probe(tool);
    QSignalSpy titles(&tool, &ArchiveCompareWidget::tabTitleChanged);
    QSignalSpy finished(&tool, &ArchiveCompareWidget::comparisonFinished);
    QSignalSpy opened(&tool, &ArchiveCompareWidget::openTextCompare);
    probe.pathEdit(Side::Left)->setText(left);
    // The blanks around the right path are part of the test: the finished signal below must carry
    // the path without them, so the widget has to trim what is typed or pasted.
    probe.pathEdit(Side::Right)->setText(" " + right + " ");
    tool.onCompare();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first(), (QVariantList{left, right}));
    QCOMPARE(titles.first().first().toString(),
             QFileInfo(left).fileName() + " <-> " + QFileInfo(right).fileName());
    // Columns are status, name, left size and right size, with an empty size where a side lacks
    // the member. "alpha" is 5 bytes and "alpha grown" 11, hence "Different size". D.txt comes
    // after c.txt although a capital D sorts before the small letters by code, so the order must
    // ignore case.
    QCOMPARE(rowTexts(probe.manifestTree(), "|"), (QStringList{"Different size|a.txt|5|11", "Left archive only|b.txt|5|",
                                                     sameStatus + "|c.txt|4|4", "Right archive only|D.txt||5"}));
    QCOMPARE(probe.resultStack()->currentWidget(), probe.manifestTree());
    QVERIFY(probe.statusLabel()->text().contains(QLatin1String("left 3 entries, right 3 entries")));

    // The double-click works on the archives compared, not on what the fields say now.
    probe.pathEdit(Side::Left)->setText(QStringLiteral("other.zip"));
    // Column 1 holds the name. Finding the row by its text keeps the test independent of where
    // sorting puts it.
    tool.onManifestRowActivated(rowShowing(probe.manifestTree(), 1, "a.txt"));
    // The two members are taken out of their archives in the background, so the request arrives
    // after the call has returned. Its arguments are the left file, then the right one.
    QTRY_COMPARE(opened.count(), 1);
    const QString leftFile = opened.first().at(0).toString();
    const QString rightFile = opened.first().at(1).toString();
    QVERIFY(QFileInfo(leftFile).fileName().startsWith(QLatin1String("ombrelayne-arc-left-")));
    QVERIFY(QFileInfo(rightFile).fileName().startsWith(QLatin1String("ombrelayne-arc-right-")));
    QVERIFY(rightFile.endsWith(QLatin1String(".txt")));
    QCOMPARE(readTestFile(leftFile), QByteArray("alpha"));
    QCOMPARE(readTestFile(rightFile), QByteArray("alpha grown"));

    // A member of one side has nothing to be compared with. The refusal comes within the call
    // itself: the message is there at once, no work is started, and the number of requests stays
    // at the one made for a.txt.
    tool.onManifestRowActivated(rowShowing(probe.manifestTree(), 1, "b.txt"));
    QCOMPARE(probe.statusLabel()->text(), QStringLiteral("Cannot text-compare a file that exists on only one side"));
    QVERIFY(!tool.isRunning());
    QCOMPARE(opened.count(), 1);
}

void ArchiveToolsTest::quickListComparesStoredCrcs_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("rows");
    // Expected for both zip and 7z. Sizes are 5 on both sides in all four rows, so the two
    // "Different" rows can come from the CRC alone.
    const QStringList byCrc{"Same|a/same.txt|5|5", "Different|a/version.txt|5|5", "Different|b/c.txt|5|5",
                            "Same|b/d.txt|5|5"};
    QTest::newRow("zip") << "zip" << byCrc;
    QTest::newRow("7z") << "7z" << byCrc;
    // The same four members as above, but in a tar even the changed ones read "Same size", since
    // nothing in the listing contradicts it.
    QTest::newRow("tar") << "tar"
                         << QStringList{"Same size|a/same.txt|5|5", "Same size|a/version.txt|5|5",
                                        "Same size|b/c.txt|5|5", "Same size|b/d.txt|5|5"};
}

// Members of one size whose content changed (1.2.3 to 1.2.4): zip and 7z store each member's
// CRC, which tells them apart without a read; a tar stores none, and says only what it knows.
void ArchiveToolsTest::quickListComparesStoredCrcs()
{
    QFETCH(QString, suffix);
    QFETCH(QStringList, rows);
    PerSide<QString> archives;
    for (Side side : kBothSides) {
        const QByteArray changed = side == Side::Left ? "1.2.3" : "1.2.4";
        // Both sides hold the same five bytes in another order. A checksum that merely added the
        // bytes up would call them equal, while a CRC depends on their order.
        const QByteArray swapped = side == Side::Left ? "ab cd" : "cd ab";
        // The name holds the suffix and the side's number, so the three rows and their two sides
        // make six different archives in the shared folder.
        archives[side] = makeArchive(dir, QStringLiteral("crc-%1-%2").arg(suffix).arg(int(side)), suffix,
                                     {{"a/same.txt", "equal"}, {"a/version.txt", changed}, {"b/c.txt", swapped},
                                      {"b/d.txt", "fixed"}});
        QVERIFY(!archives[side].isEmpty());
    }
    ArchiveCompareWidget tool;
    const ArchiveCompareProbe probe(tool);
    QSignalSpy finished(&tool, &ArchiveCompareWidget::comparisonFinished);
    for (Side side : kBothSides)
        probe.pathEdit(side)->setText(archives[side]);
    tool.onCompare();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(rowTexts(probe.manifestTree(), "|"), rows);
}

void ArchiveToolsTest::fullCompareDecidesByContent_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("zip") << "zip";
    QTest::newRow("7z") << "7z";
    QTest::newRow("tar") << "tar";
}

// Twenty members of one size and one time on both sides, five of them changed (1.2.3 to 1.2.4):
// the extracted folders agree in every time and size, and the compare still finds the five.
void ArchiveToolsTest::fullCompareDecidesByContent()
{
    QFETCH(QString, suffix);
    PerSide<QString> archives;
    for (Side side : kBothSides) {
        const QString name = QStringLiteral("same-size-%1-%2").arg(suffix, side == Side::Left ? "left" : "right");
        const QString folder = dir.filePath(name);
        QList<QPair<QString, QByteArray>> files;
        QStringList members;
        for (int k = 0; k < 20; ++k) {
            // Two digits, padded with a zero, make the order of the names the order of the
            // numbers: m04.txt comes before m12.txt, as the expected list below needs.
            const QString member = QStringLiteral("m%1.txt").arg(k, 2, 10, QLatin1Char('0'));
            // The right side changes the members whose number divides by four: 0, 4, 8, 12 and 16.
            // Both texts are 14 bytes long with their line end, so size gives nothing away.
            files.append({member, side == Side::Right && k % 4 == 0 ? "version 1.2.4\n" : "version 1.2.3\n"});
            members << member;
        }
        QVERIFY(writeTree(folder, files));
        // Must happen before packing, because the archive records the time the file has at that
        // moment. Without it the two sides could differ in time, and the compare would have a hint
        // other than the content.
        for (const QString& member : members)
            QVERIFY(setModifiedSeconds(QFile::encodeName(folder + '/' + member), 1700000000));
        // The archive is written into the very folder it is packed from. That works because the
        // members are passed by name; packing the whole folder would make the archive try to take
        // itself in.
        archives[side] = folder + '/' + name + '.' + suffix;
        QVERIFY(suffix == "tar" ? packWithTar(folder, archives[side], members)
                                : packWith7Zip(folder, archives[side], members));
    }
    ArchiveCompareWidget tool;
    const ArchiveCompareProbe probe(tool);
    QSignalSpy finished(&tool, &ArchiveCompareWidget::comparisonFinished);
    probe.modeCombo()->setCurrentIndex(probe.modeCombo()->findData(QStringLiteral("full")));
    probe.pathEdit(Side::Left)->setText(archives[Side::Left]);
    probe.pathEdit(Side::Right)->setText(archives[Side::Right]);
    tool.onCompare();
    // Two archives are packed out and loaded before the signal comes, so this wait gets 30 seconds
    // in place of the macro's default of five.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    // The finished signal says that the folders were extracted and handed over, not that their
    // files were read. The rows are settled once the embedded compare is no longer busy.
    QTRY_VERIFY(!probe.folderCompare()->controller().isBusy());
    QStringList different;
    // Counts rows left without a verdict. Such a row would be missing from the list of different
    // files without a sign, so the count has to be zero for that list to mean anything.
    int undecided = 0;
    for (const FolderDiffItem& row : probe.folderCompare()->controller().rows()) {
        if (row.status == FolderItemStatus::Different)
            different << row.name;
        undecided += row.status == FolderItemStatus::NotCompared ? 1 : 0;
    }
    QCOMPARE(different, (QStringList{"m00.txt", "m04.txt", "m08.txt", "m12.txt", "m16.txt"}));
    QCOMPARE(undecided, 0);
}

void ArchiveToolsTest::quickListShowsADamagedMemberOnItsRow_data()
{
    QTest::addColumn<int>("damagedSide");
    QTest::addColumn<QString>("status");
    QTest::newRow("left") << int(Side::Left) << "Bad CRC in left archive";
    QTest::newRow("right") << int(Side::Right) << "Bad CRC in right archive";
}

// Both archives store the same CRC for a.txt, so the list says "Same" until the pair is read: the
// damaged side's bytes then turn its row, and the view is told, so that it shows the new status
// where it is.
void ArchiveToolsTest::quickListShowsADamagedMemberOnItsRow()
{
    QFETCH(int, damagedSide);
    QFETCH(QString, status);
    PerSide<QString> archives;
    for (Side side : kBothSides) {
        QByteArray bytes = craftZip({craftedFile("a.txt", "alpha"), craftedFile("b.txt", "bravo")});
        // Turns the last letter of the content, giving "alphA". The size stays 5 and the CRC was
        // already written for "alpha", so the listing looks sound and only reading the member
        // shows the damage. Finding the text in the archive's bytes relies on craftZip storing the
        // content uncompressed.
        if (side == Side(damagedSide))
            bytes[bytes.indexOf("alpha") + 4] = 'A';
        archives[side] = dir.filePath(QStringLiteral("quick-damaged-%1-%2.zip").arg(damagedSide).arg(int(side)));
        QVERIFY(writeFileContent(archives[side], bytes));
    }
    ArchiveCompareWidget tool;
    const ArchiveCompareProbe probe(tool);
    QSignalSpy finished(&tool, &ArchiveCompareWidget::comparisonFinished);
    for (Side side : kBothSides)
        probe.pathEdit(side)->setText(archives[side]);
    tool.onCompare();
    QTRY_COMPARE(finished.count(), 1);
    // The damage is not visible yet: the list compares sizes and stored CRCs and does not read the
    // members.
    QCOMPARE(rowTexts(probe.manifestTree(), "|"), (QStringList{"Same|a.txt|5|5", "Same|b.txt|5|5"}));

    // Set up after the first listing is in, so that what it records comes from the activation
    // below and not from filling the view.
    QSignalSpy changed(probe.manifestTree()->model(), &QAbstractItemModel::dataChanged);
    tool.onManifestRowActivated(rowShowing(probe.manifestTree(), 1, "a.txt"));
    // This member fails to read, so the test waits for the work to end rather than for a request
    // to open a compare.
    QTRY_VERIFY(!tool.isRunning());
    QVERIFY2(probe.statusLabel()->text().contains(QLatin1String("CRC")), qPrintable(probe.statusLabel()->text()));
    // Only the status of a.txt has changed. Sizes and the other row stay as they were, which shows
    // that the row was updated and the list not made anew with other content.
    QCOMPARE(rowTexts(probe.manifestTree(), "|"), (QStringList{status + "|a.txt|5|5", "Same|b.txt|5|5"}));
    QVERIFY(!changed.isEmpty());
    const QModelIndex first = changed.last().at(0).toModelIndex();
    const QModelIndex last = changed.last().at(1).toModelIndex();
    // The signal carries the top left and bottom right index of what changed. The damaged member
    // is in row 0 and its status in column 0, so the range must include that cell; a wider range
    // is accepted as well.
    QVERIFY(first.row() <= 0 && last.row() >= 0);
    QVERIFY(first.column() <= 0 && last.column() >= 0);
}

void ArchiveToolsTest::fullCompareShowsADamagedMemberOnItsSide_data()
{
    QTest::addColumn<int>("damagedSide");
    QTest::newRow("left") << int(Side::Left);
    QTest::newRow("right") << int(Side::Right);
}

// A member whose bytes do not match the CRC its archive stores is left out of its side's folder:
// the folder view shows it there as a file that cannot be read, with the reason, never as a file
// the other side alone holds.
void ArchiveToolsTest::fullCompareShowsADamagedMemberOnItsSide()
{
    QFETCH(int, damagedSide);
    const Side damaged = Side(damagedSide);
    PerSide<QString> archives;
    for (Side side : kBothSides) {
        QByteArray bytes = craftZip({craftedFile("a.txt", "alpha"), craftedFile("b.txt", "bravo")});
        // Alters one side's archive and leaves the other intact. As the size is unchanged, a check
        // of sizes after extraction would not notice.
        if (side == damaged)
            bytes[bytes.indexOf("alpha") + 4] = 'A';
        archives[side] = dir.filePath(QStringLiteral("damaged-%1-%2.zip").arg(damagedSide).arg(int(side)));
        QVERIFY(writeFileContent(archives[side], bytes));
    }
    ArchiveCompareWidget tool;
    const ArchiveCompareProbe probe(tool);
    QSignalSpy finished(&tool, &ArchiveCompareWidget::comparisonFinished);
    probe.modeCombo()->setCurrentIndex(probe.modeCombo()->findData(QStringLiteral("full")));
    for (Side side : kBothSides)
        probe.pathEdit(side)->setText(archives[side]);
    tool.onCompare();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QTRY_VERIFY(!probe.folderCompare()->controller().isBusy());
    QStringList rows;
    for (const FolderDiffItem& row : probe.folderCompare()->controller().rows())
        rows << QStringLiteral("%1 %2 %3").arg(row.name).arg(int(row.status)).arg(row.hasEntry(Side::Left) && row.hasEntry(Side::Right) ? "LR" : "one side");
    QCOMPARE(rows, (QStringList{"a.txt 5 LR", "b.txt 0 LR"}));
    for (const FolderDiffItem& row : probe.folderCompare()->controller().rows()) {
        // The reason must be attached to the side whose archive is damaged, so the row is asked
        // for that side's error and not for any error.
        if (row.name == QLatin1String("a.txt"))
            QVERIFY2(row.error(damaged).contains(QLatin1String("CRC")), qPrintable(row.error(damaged)));
    }
}

void ArchiveToolsTest::fullCompareAsksWhenTheRoomIsShort_data()
{
    QTest::addColumn<bool>("extract");
    QTest::addColumn<QString>("status");
    QTest::newRow("declined") << false
                              << "Nothing was extracted: the archives do not fit in the free room of the temporary folder";
    QTest::newRow("room freed, then confirmed") << true << "Extracted to temp folders and loaded";
}

// A megabyte of zeros against 512 KiB left of a 2 MiB disk: the tool asks, and extracts only
// when told to.
void ArchiveToolsTest::fullCompareAsksWhenTheRoomIsShort()
{
    QFETCH(bool, extract);
    QFETCH(QString, status);
    // A megabyte of zeros packs into a tiny zip, so the archive's own size says nothing about the
    // room it needs. The tool has to go by the sizes of the members.
    const QString bomb = makeArchive(dir, "short-bomb", "zip", {{"zero.bin", QByteArray(1024 * 1024, '\0')}});
    const QString small = makeArchive(dir, "short-small", "zip", {{"zero.bin", "0"}});
    QVERIFY(!bomb.isEmpty() && !small.isEmpty());
    QTemporaryDir room;
    QVERIFY(room.isValid());
    // Mounting needs rights that an ordinary user lacks, so the test is skipped there. Nothing has
    // been changed at this point: the environment variable is set further down.
    if (::mount("tmpfs", QFile::encodeName(room.path()).constData(), "tmpfs", 0, "size=2m") != 0)
        QSKIP("no small file system can be mounted here");
    const QString filler = room.filePath("filler");
    // The filler takes 1536 of the disk's 2048 KiB, which leaves 512 KiB at most for the 1024 KiB
    // of zeros. Once it is removed they fit.
    QVERIFY(writeFileContent(filler, QByteArray(1536 * 1024, 'f')) && QDir().mkpath(room.filePath("tmp")));
    // Qt takes its temporary folder from this variable, so the whole process is pointed at the
    // small disk. The old value is kept to be put back, as later tests in the same process need
    // the normal folder.
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(room.filePath("tmp")));
    {
        // The inner block ends the widget's life before the folder is listed below. That is what
        // makes the listing a test of the clean-up.
        ArchiveCompareWidget tool;
        const ArchiveCompareProbe probe(tool);
        probe.modeCombo()->setCurrentIndex(probe.modeCombo()->findData(QStringLiteral("full")));
        probe.pathEdit(Side::Left)->setText(small);
        probe.pathEdit(Side::Right)->setText(bomb);
        // Has to exist before the compare starts, because the question is modal and is answered
        // from inside the event loop. When the answer is Yes, the filler goes before the click, so
        // the room is already there when extraction begins.
        ModalAnswers answers({[extract, filler](QDialog* dialog) {
            if (extract)
                QFile::remove(filler);
            ModalAnswers::click(extract ? QMessageBox::Yes : QMessageBox::No)(dialog);
        }});
        tool.onCompare();
        QTRY_VERIFY_WITH_TIMEOUT(answers.allAnswered(), 30000);
        // The total is 1048576 bytes of zeros plus the one byte of the small archive. It shows as
        // 1.00 MB, so a megabyte here is 1024 times 1024 bytes. The free room that follows varies,
        // so the check stops before it.
        QVERIFY2(answers.texts.value(0).startsWith("The archives hold 1.00 MB when extracted, more than the "),
                 qPrintable(answers.texts.value(0)));
        QTRY_VERIFY_WITH_TIMEOUT(!tool.isRunning() && probe.statusLabel()->text().startsWith(status), 30000);
        // The folder page is shown exactly when something was extracted; after a No the tool must
        // not switch to an empty compare.
        QCOMPARE(probe.resultStack()->currentWidget() == probe.folderCompare(), extract);
    }
    // What is left is noted while the disk is still mounted, but compared last. A failing check
    // leaves the function at once, and the old variable and the unmounting must come first.
    const QStringList left = QDir(room.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    qputenv("TMPDIR", previous);
    ::umount2(QFile::encodeName(room.path()).constData(), MNT_DETACH);
    // Nothing stays once the tab is gone, whatever the answer.
    QCOMPARE(left, QStringList());
}

// The files a member is taken out into for the text compare go when the tab that made them
// closes, also when it opened the member more than once.
void ArchiveToolsTest::memberFilesGoWithTheirTab()
{
    // The sizes differ by one byte, so the list can tell the two apart, and the contents are large
    // enough to be real files on disk.
    const QString left = makeArchive(dir, "taken-left", "zip", {{"big.txt", QByteArray(100000, 'a')}});
    const QString right = makeArchive(dir, "taken-right", "zip", {{"big.txt", QByteArray(100001, 'b')}});
    QVERIFY(!left.isEmpty() && !right.isEmpty());
    // Made on the heap because the test must choose the moment at which it ends. The probe refers
    // to the widget and is not used after the delete.
    auto* tool = new ArchiveCompareWidget;
    const ArchiveCompareProbe probe(*tool);
    QSignalSpy finished(tool, &ArchiveCompareWidget::comparisonFinished);
    QSignalSpy opened(tool, &ArchiveCompareWidget::openTextCompare);
    probe.pathEdit(Side::Left)->setText(left);
    probe.pathEdit(Side::Right)->setText(right);
    tool->onCompare();
    QTRY_COMPARE(finished.count(), 1);
    QStringList files;
    // Opens the same row twice and waits each time, so the list gets four paths. A widget that
    // remembered only its latest pair would leave the first pair behind and fail below.
    for (int time = 1; time <= 2; ++time) {
        tool->onManifestRowActivated(rowShowing(probe.manifestTree(), 1, "big.txt"));
        QTRY_COMPARE(opened.count(), time);
        files << opened.last().at(0).toString() << opened.last().at(1).toString();
    }
    for (const QString& file : std::as_const(files))
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    delete tool;
    for (const QString& file : std::as_const(files))
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
}

void ArchiveToolsTest::quickListRefusesWhatItCannotCompare()
{
    ArchiveCompareWidget tool;
    const ArchiveCompareProbe probe(tool);
    QSignalSpy finished(&tool, &ArchiveCompareWidget::comparisonFinished);
    // The right field is still empty, so the request ends with a status message and no dialog.
    probe.pathEdit(Side::Left)->setText(QStringLiteral("a.zip"));
    tool.onCompare();
    QCOMPARE(probe.statusLabel()->text(), QStringLiteral("Select both left and right archives"));

    // Neither a.zip nor b.txt is ever created. The complaint is about the format and not about a
    // missing file, so the suffix is judged before the disk is looked at.
    probe.pathEdit(Side::Right)->setText(QStringLiteral("b.txt"));
    ModalAnswers answers({ModalAnswers::click(QMessageBox::Ok)});
    tool.onCompare();
    QTRY_VERIFY(answers.allAnswered());
    QCOMPARE(answers.titles, QStringList{"Archive compare"});
    QCOMPARE(answers.texts, QStringList{"Select a supported archive format (zip, 7z, rar, tar, etc.)."});
    QVERIFY(!tool.isRunning());

    // A listing that fails shows the program's reason and records nothing.
    const QString broken = dir.filePath(QStringLiteral("broken.zip"));
    // The suffix is a supported one, so this passes the check that stopped b.txt and fails later,
    // when the program tries to list it.
    QVERIFY(writeFileContent(broken, "not an archive"));
    probe.pathEdit(Side::Left)->setText(broken);
    probe.pathEdit(Side::Right)->setText(broken);
    tool.onCompare();
    QTRY_VERIFY(!tool.isRunning());
    QCOMPARE(probe.statusLabel()->text(), QStringLiteral("7-Zip cannot read archive"));
    // The spy has watched since the start, so zero covers all three attempts: the empty field, the
    // wrong format and the broken archive.
    QCOMPARE(finished.count(), 0);
}

void ArchiveToolsTest::fullCompareReplacesItsFolders()
{
    const QString left = makeArchive(dir, "full-left", "zip", {{"a.txt", "alpha"}, {"sub/b.txt", "bravo"}});
    // A tar against a zip: the two sides need not be of one format, since the extracted folders
    // are what is compared.
    const QString right = makeArchive(dir, "full-right", "tar", {{"a.txt", "alpha!"}, {"sub/b.txt", "bravo"}});
    QVERIFY(!left.isEmpty() && !right.isEmpty());
    ArchiveCompareWidget tool;
    const ArchiveCompareProbe probe(tool);
    QSignalSpy finished(&tool, &ArchiveCompareWidget::comparisonFinished);
    QSignalSpy forwarded(&tool, &ArchiveCompareWidget::openTextCompare);
    probe.modeCombo()->setCurrentIndex(probe.modeCombo()->findData(QStringLiteral("full")));
    probe.pathEdit(Side::Left)->setText(left);
    probe.pathEdit(Side::Right)->setText(right);
    tool.onCompare();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first(), (QVariantList{left, right}));
    QCOMPARE(probe.resultStack()->currentWidget(), probe.folderCompare());
    // The paths are copied now because the next compare gives the controller new folders, and the
    // test must still be able to ask about the old ones.
    const QString firstLeft = tool.controller().extractFolder(Side::Left);
    const QString firstRight = tool.controller().extractFolder(Side::Right);
    QCOMPARE(readTestFile(firstLeft + "/sub/b.txt"), QByteArray("bravo"));
    QCOMPARE(readTestFile(firstRight + "/a.txt"), QByteArray("alpha!"));
    QCOMPARE(probe.folderCompare()->pathEdit(Side::Left)->text(), firstLeft);
    QVERIFY(probe.statusLabel()->text().startsWith(QLatin1String("Extracted to temp folders and loaded")));
    // Needed before the next compare: one started while the embedded compare is loading is turned
    // away, as fullCompareWaitsForABusyFolderCompare shows.
    QTRY_VERIFY(!probe.folderCompare()->controller().isBusy());

    // The embedded compare's requests come out of the archive compare unchanged.
    emit probe.folderCompare()->openTextCompare(QStringLiteral("/l"), QStringLiteral("/r"));
    QCOMPARE(forwarded.first(), (QVariantList{"/l", "/r"}));

    tool.onCompare();
    // Checked right after the call, with no wait: the old folders are removed before the new
    // extraction reports anything, so two sets do not take up room together.
    QVERIFY(!QFileInfo::exists(firstLeft));
    QVERIFY(!QFileInfo::exists(firstRight));
    QTRY_COMPARE(finished.count(), 2);
    QVERIFY(tool.controller().extractFolder(Side::Left) != firstLeft);
    QCOMPARE(readTestFile(tool.controller().extractFolder(Side::Left) + "/a.txt"), QByteArray("alpha"));
    QTRY_VERIFY(!probe.folderCompare()->controller().isBusy());

    // Back to the quick mode: the list comes back as the page.
    probe.modeCombo()->setCurrentIndex(0);
    tool.onCompare();
    QTRY_COMPARE(finished.count(), 3);
    QCOMPARE(probe.resultStack()->currentWidget(), probe.manifestTree());
    // The quick list leaves the folders of the last full compare in place. The path is kept to
    // show further down that closing another tab does not touch them.
    const QString lastLeft = tool.controller().extractFolder(Side::Left);

    // Closing a tab removes its folders, and only its own.
    auto* closing = new ArchiveCompareWidget;
    const ArchiveCompareProbe closingProbe(*closing);
    QSignalSpy done(closing, &ArchiveCompareWidget::comparisonFinished);
    closingProbe.modeCombo()->setCurrentIndex(1);
    closingProbe.pathEdit(Side::Left)->setText(left);
    closingProbe.pathEdit(Side::Right)->setText(right);
    closing->onCompare();
    QTRY_COMPARE(done.count(), 1);
    QTRY_VERIFY(!closingProbe.folderCompare()->controller().isBusy());
    const QString gone = closing->controller().extractFolder(Side::Left);
    QVERIFY(QFileInfo::exists(gone));
    // Both widgets were given the same archives, so a clean-up that went by archive and not by tab
    // would remove the wrong folders here.
    delete closing;
    QVERIFY(!QFileInfo::exists(gone));
    QVERIFY(QFileInfo::exists(lastLeft));
}

// The extracted folders go with their tab even where the archives' names are not UTF-8, which Qt
// cannot spell to remove.
void ArchiveToolsTest::fullCompareFoldersGoWhateverTheirNames()
{
    // A folder of its own instead of the shared one, because the names made in it cannot be
    // cleared away through Qt.
    QTemporaryDir sources;
    const QByteArray root = QFile::encodeName(sources.path());
    // Made with the system call on raw bytes. The lone bytes E9 and FF are not valid UTF-8, so a
    // QString could not carry these names to the disk unchanged.
    QVERIFY(::mkdir((root + "/caf\xE9").constData(), 0700) == 0);
    QVERIFY(writeByteNamedFile(root + "/caf\xE9/n\xFF.txt", "x"));
    const QString left = dir.filePath(QStringLiteral("bytes-left.tar"));
    const QString right = dir.filePath(QStringLiteral("bytes-right.tar"));
    // The tree is packed as "." from inside its folder, so the odd names never have to pass
    // through a QString argument; tar reads them from the disk itself.
    for (const QString& archive : {left, right})
        QCOMPARE(QProcess::execute(QStringLiteral("tar"), {QStringLiteral("-cf"), archive, QStringLiteral("-C"),
                                                            sources.path(), QStringLiteral(".")}),
                 0);
    // An outside program removes the sources, since the temporary folder's own removal would
    // stumble over the same names as the extracted folders do.
    QCOMPARE(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), sources.path()}), 0);
    auto* tool = new ArchiveCompareWidget;
    const ArchiveCompareProbe probe(*tool);
    QSignalSpy finished(tool, &ArchiveCompareWidget::comparisonFinished);
    probe.modeCombo()->setCurrentIndex(probe.modeCombo()->findData(QStringLiteral("full")));
    probe.pathEdit(Side::Left)->setText(left);
    probe.pathEdit(Side::Right)->setText(right);
    tool->onCompare();
    QTRY_COMPARE(finished.count(), 1);
    QTRY_VERIFY(!probe.folderCompare()->controller().isBusy());
    const QString extracted = tool->controller().extractFolder(Side::Left);
    // Makes sure that the odd names really were extracted, again by their bytes. Without this the
    // check after the delete could pass on a folder that held nothing difficult.
    QVERIFY(::access((QFile::encodeName(extracted) + "/caf\xE9/n\xFF.txt").constData(), F_OK) == 0);
    delete tool;
    QVERIFY(!QFileInfo::exists(extracted));
}

void ArchiveToolsTest::fullCompareWaitsForABusyFolderCompare()
{
    const QString left = makeArchive(dir, "busy-left", "zip", {{"a.txt", "alpha"}});
    QVERIFY(!left.isEmpty());
    ArchiveCompareWidget tool;
    const ArchiveCompareProbe probe(tool);
    QSignalSpy finished(&tool, &ArchiveCompareWidget::comparisonFinished);
    probe.modeCombo()->setCurrentIndex(1);
    probe.pathEdit(Side::Left)->setText(left);
    // The same archive serves for both sides: what is compared does not matter here, only that
    // there are folders to load.
    probe.pathEdit(Side::Right)->setText(left);
    tool.onCompare();
    QTRY_COMPARE(finished.count(), 1);
    QTRY_VERIFY(!probe.folderCompare()->controller().isBusy());
    const QString shown = tool.controller().extractFolder(Side::Left);

    // While the embedded compare loads, its folders stay and nothing is claimed. Its listing's
    // result cannot arrive before the event loop runs again.
    probe.folderCompare()->loadCurrentLevel();
    QVERIFY(probe.folderCompare()->controller().isBusy());
    tool.onCompare();
    // The second request is refused, not queued: nothing runs, the folders keep their paths and
    // files, and the number of finished compares stays at one.
    QVERIFY(!tool.isRunning());
    QVERIFY(QFileInfo::exists(shown + "/a.txt"));
    QCOMPARE(tool.controller().extractFolder(Side::Left), shown);
    QVERIFY(probe.statusLabel()->text().contains(QLatin1String("still loading")));
    QCOMPARE(finished.count(), 1);
    // Lets the load that was started by hand end before the widget is destroyed.
    QTRY_VERIFY(!probe.folderCompare()->controller().isBusy());
}

void ArchiveToolsTest::browseOpensMembersAsTextOrHex()
{
    // Bytes of the value 89 hex, which are not text in UTF-8. The size is computed into the
    // expected row through the same function the view's text must match.
    QByteArray logo(1536, '\x89');
    const QString archive = makeArchive(dir, "browse", "zip",
                                        {{"data/config.JSON", "{}"}, {"logo.png", logo}, {"LICENSE", "text"}});
    QVERIFY(!archive.isEmpty());
    ArchiveBrowseWidget tool;
    const ArchiveBrowseProbe probe(tool);
    QSignalSpy titles(&tool, &ArchiveBrowseWidget::tabTitleChanged);
    QSignalSpy finished(&tool, &ArchiveBrowseWidget::comparisonFinished);
    QSignalSpy text(&tool, &ArchiveBrowseWidget::openTextCompare);
    QSignalSpy binary(&tool, &ArchiveBrowseWidget::openBinaryCompare);
    tool.setArchive(archive);
    QTRY_COMPARE(finished.count(), 1);
    // Browsing has one archive, so the second place of the signal, which the compare fills with
    // the right path, is an empty string.
    QCOMPARE(finished.first(), (QVariantList{archive, QString()}));
    QCOMPARE(titles.first().first().toString(), QStringLiteral("Browse: browse.zip"));
    // Columns are name and size. LICENSE stands between data and logo.png, which again is an order
    // without regard to case; by code it would come first.
    QCOMPARE(rowTexts(probe.memberTree(), "|"), (QStringList{"data/config.JSON|2", "LICENSE|4", "logo.png|" + fileSizeText(logo.size())}));
    QCOMPARE(probe.statusLabel()->text(), QStringLiteral("3 files — browse.zip"));

    // The suffix is in capitals on purpose: it has to be recognised as text whatever its case.
    tool.onMemberActivated(rowShowing(probe.memberTree(), 0, "data/config.JSON"));
    QTRY_COMPARE(text.count(), 1);
    // A single member is shown through the compare view by passing one file as both sides.
    QCOMPARE(text.first().at(0), text.first().at(1));
    // Named as the member is, for the tab's title, in a folder of the tab's own.
    const QFileInfo opened(text.first().at(0).toString());
    QCOMPARE(opened.fileName(), QStringLiteral("config.JSON"));
    QVERIFY(opened.absolutePath().contains(QLatin1String("/ombrelayne-member-")));
    QCOMPARE(readTestFile(text.first().at(0).toString()), QByteArray("{}"));

    tool.onMemberActivated(rowShowing(probe.memberTree(), 0, "logo.png"));
    QTRY_COMPARE(binary.count(), 1);
    QCOMPARE(readTestFile(binary.first().at(0).toString()), logo);
    // The content is plain text, yet a name without a suffix opens as hex. The choice is thus made
    // by the name and not by looking into the file.
    tool.onMemberActivated(rowShowing(probe.memberTree(), 0, "LICENSE"));
    QTRY_COMPARE(binary.count(), 2);
    QCOMPARE(text.count(), 1);

    // Enter in the field lists again even when nothing changed.
    probe.archivePathEdit()->setFocus();
    emit probe.archivePathEdit()->editingFinished();
    QTRY_COMPARE(finished.count(), 2);
}

void ArchiveToolsTest::browseOpensTheRowTheUserActivates_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("double-click") << false;
    QTest::newRow("Enter on the current row") << true;
}

// Through the shown list, as the user opens a member: the row under the pointer or the current
// one, and none other.
void ArchiveToolsTest::browseOpensTheRowTheUserActivates()
{
    QFETCH(bool, byKey);
    const QString archive = makeArchive(dir, "activated", "zip", {{"a.txt", "alpha"}, {"b.txt", "bravo"}});
    QVERIFY(!archive.isEmpty());
    ArchiveBrowseWidget tool;
    const ArchiveBrowseProbe probe(tool);
    QSignalSpy finished(&tool, &ArchiveBrowseWidget::comparisonFinished);
    QSignalSpy text(&tool, &ArchiveBrowseWidget::openTextCompare);
    tool.resize(600, 400);
    tool.show();
    // The events below are sent to a real window, and the row's rectangle is known only once the
    // view has been laid out, so the window must be up first.
    QVERIFY(QTest::qWaitForWindowExposed(&tool));
    tool.setArchive(archive);
    QTRY_COMPARE(finished.count(), 1);
    QTreeView* view = probe.memberTree();
    // The second row is used because a list that always opened its first row would otherwise pass;
    // the content "bravo" tells the two apart.
    const QModelIndex second = rowShowing(view, 0, "b.txt");
    QVERIFY(second.isValid());
    if (byKey) {
        view->setFocus();
        view->setCurrentIndex(second);
        QTest::keyClick(view, Qt::Key_Return);
    } else {
        // As a system sends a double-click: a click, then the second press as a double-click.
        const QPoint at = view->visualRect(second).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    QTRY_COMPARE(text.count(), 1);
    QCOMPARE(readTestFile(text.first().at(0).toString()), QByteArray("bravo"));
}

void ArchiveToolsTest::browseKeepsTheLastListingOnFailure()
{
    const QString archive = makeArchive(dir, "kept", "tar", {{"a.txt", "alpha"}});
    QVERIFY(!archive.isEmpty());
    ArchiveBrowseWidget tool;
    const ArchiveBrowseProbe probe(tool);
    QSignalSpy finished(&tool, &ArchiveBrowseWidget::comparisonFinished);
    QSignalSpy text(&tool, &ArchiveBrowseWidget::openTextCompare);
    // Refreshing with no archive set does nothing but leave the introductory text, which begins
    // with "Lists".
    tool.onRefresh();
    QCOMPARE(probe.statusLabel()->text().left(5), QStringLiteral("Lists"));
    tool.setArchive(archive);
    QTRY_COMPARE(finished.count(), 1);

    // Refused by its suffix, within the call. The file does not exist, and the message does not
    // speak of that.
    tool.setArchive(dir.filePath(QStringLiteral("notes.txt")));
    QCOMPARE(probe.statusLabel()->text(), QStringLiteral("Select a supported archive format"));
    const QString broken = dir.filePath(QStringLiteral("broken.7z"));
    QVERIFY(writeFileContent(broken, "not an archive"));
    tool.setArchive(broken);
    QTRY_VERIFY(!tool.isRunning());
    QCOMPARE(probe.statusLabel()->text(), QStringLiteral("7-Zip cannot read archive"));
    // Still the one finished listing from the good archive: neither the refused name nor the
    // broken file counts as a result.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(rowTexts(probe.memberTree(), "|"), QStringList{"a.txt|5"});
    QCOMPARE(probe.currentArchive(), archive);

    // The row on show must still open, and from the tar it came from. Had the broken path been
    // taken over as the current archive, the member could not be extracted.
    tool.onMemberActivated(probe.memberTree()->model()->index(0, 0));
    QTRY_COMPARE(text.count(), 1);
    QCOMPARE(readTestFile(text.first().at(0).toString()), QByteArray("alpha"));
}

void ArchiveToolsTest::browseListsFilesAsStored_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("tarAlone");
    QTest::newRow("7z, folders marked by attributes") << "7z" << false;
    QTest::newRow("zip") << "zip" << false;
    // This row and the next pack the same kind of archive and differ in the programs that the
    // widget may use to read it, so both must give the same list.
    QTest::newRow("tar.gz made of \".\"") << "tgz" << false;
    QTest::newRow("tar.gz made of \".\", tar alone") << "tgz" << true;
}

void ArchiveToolsTest::browseListsFilesAsStored()
{
    QFETCH(QString, suffix);
    QFETCH(bool, tarAlone);
    // The folder is named after the row and not after the suffix, because two rows share the
    // suffix tgz and must not pack into one folder.
    const QString folder = dir.filePath(QStringLiteral("stored-") + QTest::currentDataTag());
    // The tree has a file at the top, one two folders down and an empty hidden one, so depth, a
    // size of zero and a leading dot are all covered.
    QVERIFY(writeTree(folder + "/tree", {{"top.txt", "top"}, {"sub/deeper/inner.md", "inner"}, {"empty/.keep", ""}}));
    // The archive lies beside the tree and not in it, so packing "." does not pick up the archive
    // while it is being written.
    const QString archive = folder + "/x." + suffix;
    // Packed from inside the tree, as "tar czf x.tgz ." and "7z a x.7z ." make them.
    QVERIFY(suffix == "tgz" ? runIn(folder + "/tree", "tar", {"-czf", archive, "."})
                            : runIn(folder + "/tree", "7z", {"a", "-bd", "--", archive, "."}));
    std::unique_ptr<ScopedSearchPath> path;
    if (tarAlone)
        path = std::make_unique<ScopedSearchPath>(tarAloneFolder);
    auto* tool = new ArchiveBrowseWidget;
    const ArchiveBrowseProbe probe(*tool);
    QSignalSpy finished(tool, &ArchiveBrowseWidget::comparisonFinished);
    QSignalSpy text(tool, &ArchiveBrowseWidget::openTextCompare);
    QSignalSpy binary(tool, &ArchiveBrowseWidget::openBinaryCompare);
    tool->setArchive(archive);
    QTRY_COMPARE(finished.count(), 1);
    // Files only, no folder rows, and no "./" before them.
    QCOMPARE(rowTexts(probe.memberTree(), "|"),
             (QStringList{"empty/.keep|0", "sub/deeper/inner.md|5", "top.txt|3"}));

    QStringList opened;
    // Waits after each activation so that one extraction ends before the next begins. The two
    // counts are added up because a member may open as text or as hex, depending on its name.
    for (int row = 0; row < probe.memberTree()->model()->rowCount(); ++row) {
        tool->onMemberActivated(probe.memberTree()->model()->index(row, 0));
        QTRY_COMPARE(text.count() + binary.count(), row + 1);
    }
    for (const QList<QVariant>& signal : std::as_const(text) + std::as_const(binary))
        opened << signal.at(0).toString();
    QStringList names;
    for (const QString& file : std::as_const(opened)) {
        QVERIFY(QFileInfo(file).isFile());
        names << QFileInfo(file).fileName();
    }
    names.sort();
    QCOMPARE(names, (QStringList{".keep", "inner.md", "top.txt"}));
    // The text requests come first in the list and the hex ones after them. The file .keep, though
    // it is row 0, opened as hex, so the list runs inner.md, top.txt, .keep and its first file
    // holds "inner".
    QCOMPARE(readTestFile(opened.first()), QByteArray("inner"));

    // A member that cannot be had any more leaves no file behind.
    const QString memberFolder = QFileInfo(QFileInfo(opened.first()).absolutePath()).absolutePath();
    // The archive is replaced under the same path by one that has just tree/top.txt. The widget
    // still shows its old list, so row 0, empty/.keep, names a member that is no longer there.
    QVERIFY(QFile::remove(archive));
    QVERIFY(runIn(folder, "tar", {"-czf", archive, "--", "tree/top.txt"}));
    tool->onMemberActivated(probe.memberTree()->model()->index(0, 0));
    QTRY_VERIFY(!tool->isRunning());
    // No fourth request: a member that could not be extracted must not open a view on a missing
    // file.
    QCOMPARE(text.count() + binary.count(), 3);
    // Hidden files have to be included, or .keep would be missed, and subfolders too, because the
    // member files lie one level down.
    QDirIterator files(memberFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        // The folder's own mark, that makes it the program's, is no member.
        if (files.next() != memberFolder + QStringLiteral("/.ombrelayne-temporary"))
            ++count;
    }
    // The three members opened before are still there, and the failed one has added nothing, not
    // even an empty file.
    QCOMPARE(count, 3);

    // Closing the tab takes its member files away.
    delete tool;
    QVERIFY(!QFileInfo::exists(memberFolder));
}

// Provides a main with a full QApplication, which widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(ArchiveToolsTest)
#include "tst_archivetools.moc"
