/*
 * Drives the archive browsing controller from outside: ask for a listing, wait for its signal,
 * open a member, then look at the file the controller names. A call returns its status text at
 * once and the outcome comes later by signal, so the tests hold a spy and let the event loop run
 * before they check. One good archive, packed before the first test, is shared by those that need
 * a listing that works. The tests about cancelling put a sleeping script in 7-Zip's place, and the
 * one about room points the controller at a tiny file system.
 */
#include "ArchiveFixtures.h"
#include "ControllerRuns.h"
#include "SmallTemporaryDisk.h"
#include "TestFiles.h"

#include "archive/engine/ArchiveBrowseController.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class ArchiveBrowseControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusesWhatItCannotList_data();
    void refusesWhatItCannotList();
    void listsAndOpensMembersAsTextOrHex_data();
    void listsAndOpensMembersAsTextOrHex();
    void aFailedListingKeepsTheLastOne();
    void aMemberIsOpenedOnlyWhereItFits_data();
    void aMemberIsOpenedOnlyWhereItFits();
    void cancelStopsASlowProgram();
    void aNewListingDropsTheOneBefore();

private:
    QString slowSevenZipPath();
    QString unreadableArchive();

    // Holds the fixtures of the whole run, so a test that adds a file must pick a name the others
    // do not use for something else.
    QTemporaryDir dir;
    QString archive;
    // Bytes that are no text, and of a length the listing test looks for again as the member's
    // size.
    QByteArray logo = QByteArray(1536, '\x89');
};

void ArchiveBrowseControllerTest::initTestCase()
{
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("browse");
    // The names matter more than the contents: one suffix in capitals, one that is no text format,
    // and one member with no suffix at all.
    QVERIFY(writeTree(folder, {{"data/config.JSON", "{}"}, {"logo.png", logo}, {"LICENSE", "text"}}));
    archive = folder + "/browse.zip";
    QVERIFY(packWith7Zip(folder, archive, {"data/config.JSON", "logo.png", "LICENSE"}));
}

// A path where 7-Zip is a program that never answers.
QString ArchiveBrowseControllerTest::slowSevenZipPath()
{
    const QString folder = dir.filePath(QStringLiteral("path-slow"));
    // With exec the shell becomes the sleep, so killing the process started ends the sleep too.
    // Thirty seconds outlast the five that QTRY_COMPARE waits, so a test cannot pass by the
    // program ending by itself.
    if (!QDir().mkpath(folder) || !writeFileContent(folder + QStringLiteral("/7z"), "#!/bin/sh\nexec sleep 30\n")
        || !QFile::setPermissions(folder + QStringLiteral("/7z"), QFile::ReadOwner | QFile::ExeOwner))
        return QString();
    // The folder stands first so that its 7z is found before an installed one; the system folders
    // stay because the script itself needs sleep.
    return folder + QStringLiteral(":/usr/bin:/bin");
}

// An archive only 7-Zip would read.
QString ArchiveBrowseControllerTest::unreadableArchive()
{
    const QString path = dir.filePath(QStringLiteral("x.rar"));
    // An empty path tells the caller that the file could not be written.
    return writeFileContent(path, "Rar! of no kind the library knows") ? path : QString();
}

void ArchiveBrowseControllerTest::refusesWhatItCannotList_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("status");
    QTest::newRow("nothing entered") << "" << "";
    QTest::newRow("not an archive") << "notes.txt" << "Select a supported archive format";
}

void ArchiveBrowseControllerTest::refusesWhatItCannotList()
{
    QFETCH(QString, path);
    QFETCH(QString, status);
    ArchiveBrowseController controller;
    QCOMPARE(controller.loadArchive(path), status);
    // A refusal is complete when the call returns: its text is the return value and no run is left
    // behind.
    QVERIFY(!controller.isRunning());
    // Nothing listed, nothing to open.
    QCOMPARE(controller.openMember("a.txt"), QString());
    QVERIFY(!controller.isRunning());
}

void ArchiveBrowseControllerTest::listsAndOpensMembersAsTextOrHex_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("asText");
    QTest::newRow("a text format, whatever its case") << "data/config.JSON" << "config.JSON" << true;
    QTest::newRow("an image") << "logo.png" << "logo.png" << false;
    // The content of LICENSE is plain text, yet hex is expected: the choice goes by the name, not
    // by what the member holds.
    QTest::newRow("no suffix") << "LICENSE" << "LICENSE" << false;
}

void ArchiveBrowseControllerTest::listsAndOpensMembersAsTextOrHex()
{
    QFETCH(QString, member);
    QFETCH(QString, fileName);
    QFETCH(bool, asText);
    // On the heap so that the test can end the controller's life before its own and see what
    // becomes of the extracted file.
    auto controller = std::make_unique<ArchiveBrowseController>();
    QSignalSpy listed(controller.get(), &ArchiveBrowseController::listingFinished);
    QCOMPARE(controller->loadArchive(archive), "Reading file list…");
    QTRY_COMPARE(listed.size(), 1);
    QCOMPARE(listed.first(), (QVariantList{true, "3 files — browse.zip"}));
    QCOMPARE(controller->archive(), archive);
    // Sorted without regard to case: by character codes LICENSE would come before
    // data/config.JSON.
    QCOMPARE(controller->memberPaths(), (QStringList{"data/config.JSON", "LICENSE", "logo.png"}));
    QCOMPARE(controller->members().value("logo.png").size, 1536);
    QCOMPARE(controller->titleText(), "Browse: browse.zip");

    QSignalSpy ready(controller.get(), &ArchiveBrowseController::memberReady);
    QCOMPARE(controller->openMember(member), "Extracting " + member + "…");
    QTRY_COMPARE(ready.size(), 1);
    const QString file = ready.first().value(0).toString();
    // The signal carries the extracted file's path first, then whether to show it as text.
    QCOMPARE(ready.first().value(1).toBool(), asText);
    // Named as the member is, for the tab's title, in a folder of the controller's own.
    QCOMPARE(QFileInfo(file).fileName(), fileName);
    QVERIFY(QFileInfo(file).absolutePath().contains(QLatin1String("/ombrelayne-member-")));
    QCOMPARE(readTestFile(file), member == "logo.png" ? logo : member == "LICENSE" ? QByteArray("text") : "{}");
    // The extracted file lives only as long as its controller, so whoever shows it must keep the
    // controller or have read the file before.
    controller.reset();
    QVERIFY(!QFileInfo::exists(file));
}

void ArchiveBrowseControllerTest::aFailedListingKeepsTheLastOne()
{
    // The suffix is a supported one, so the path passes the check on names and the failure comes
    // from reading the content.
    const QString broken = dir.filePath(QStringLiteral("broken.7z"));
    QVERIFY(writeFileContent(broken, "not an archive"));
    ArchiveBrowseController controller;
    QSignalSpy listed(&controller, &ArchiveBrowseController::listingFinished);
    controller.loadArchive(archive);
    QTRY_COMPARE(listed.size(), 1);
    controller.loadArchive(broken);
    QTRY_COMPARE(listed.size(), 2);
    QCOMPARE(listed.last(), (QVariantList{false, "7-Zip cannot read archive"}));
    // The archive, its members and the title change together, and only on success, so the title
    // never names an archive whose list is not shown.
    QCOMPARE(controller.archive(), archive);
    QCOMPARE(controller.memberPaths().size(), 3);
    QCOMPARE(controller.titleText(), "Browse: browse.zip");
}

void ArchiveBrowseControllerTest::aMemberIsOpenedOnlyWhereItFits_data()
{
    QTest::addColumn<QString>("kind");   // "zip", read by the library; "wim", by 7-Zip alone
    QTest::addColumn<QString>("disk");   // the size of the temporary folder's file system
    QTest::addColumn<QString>("answer"); // to the question: "no", "yes"; empty: none asked
    QTest::addColumn<QString>("told");   // what the failure or the answer says
    for (const char* kind : {"zip", "wim"}) {
        // Compared as a byte view because == on two char pointers would compare addresses, not
        // letters.
        const char* reader = QByteArrayView(kind) == "zip" ? "the library" : "7-Zip";
        // 1 MiB can never fit on a disk of 64 KiB, so there is nothing to ask: freeing room would
        // not help.
        QTest::addRow("%s: larger than the disk: refused", reader)
            << kind << "64k" << QString() << "zero.bin takes 1.00 MB when extracted";
        // Here the 2 MiB disk could hold the member, but with 1.5 MiB taken only about 512 KiB are
        // free, so the choice is left to the user.
        QTest::addRow("%s: larger than the free room: declined", reader)
            << kind << "2m" << "no" << "Nothing was extracted: zero.bin does not fit in the free room";
        QTest::addRow("%s: confirmed, the disk fills: the system's reason", reader)
            << kind << "2m" << "yes" << "Cannot write temp file: No space left on device";
    }
}

// A member a megabyte of zeros against a temporary folder without that room is refused or asked
// about with both figures; a write that fails says why, and nothing is left of it: alike whether
// the library or 7-Zip takes it out.
void ArchiveBrowseControllerTest::aMemberIsOpenedOnlyWhereItFits()
{
    QFETCH(QString, kind);
    QFETCH(QString, disk);
    QFETCH(QString, answer);
    QFETCH(QString, told);
    const QString bomb = kind == "zip"
        ? makeArchive(dir, "browse-room", "zip", {{"zero.bin", QByteArray(1024 * 1024, '\0')}})
        : makeOnlySevenZipReads(dir, "browse-room-7", {{"zero.bin", QByteArray(1024 * 1024, '\0')}});
    QVERIFY(!bomb.isEmpty());
    SmallTemporaryDisk room(disk.toLatin1(), disk == "2m" ? 1536 * 1024 : 0);
    if (!room.mounted())
        QSKIP("no small file system can be mounted here");
    QVERIFY(room.ready());
    QString said;
    // Filled while the controller is still alive, so that a partial file removed only by the
    // controller's destructor would count as left behind.
    QStringList left;
    {
        ArchiveBrowseController controller;
        QSignalSpy listed(&controller, &ArchiveBrowseController::listingFinished);
        controller.loadArchive(bomb);
        QTRY_COMPARE_WITH_TIMEOUT(listed.size(), 1, 30000);
        QCOMPARE(listed.first(), (QVariantList{true, "1 file — " + QFileInfo(bomb).fileName()}));
        QSignalSpy asked(&controller, &ArchiveBrowseController::memberRoomQuestion);
        QSignalSpy failed(&controller, &ArchiveBrowseController::memberFailed);
        // The same text as for a member that fits: the room is judged during the run, and a
        // refusal or question comes by signal.
        QCOMPARE(controller.openMember("zero.bin"), "Extracting zero.bin…");
        if (answer.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 30000);
            said = failed.first().value(0).toString();
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 1, 30000);
            const QString question = asked.first().value(0).toString();
            QVERIFY2(question.startsWith("zero.bin takes 1.00 MB when extracted, more than the ")
                         && question.contains(" KB free in the temporary folder "),
                     qPrintable(question));
            if (answer == "no") {
                // Declining starts no run, so its text is the return value and no signal is waited
                // for.
                said = controller.declineMember();
            } else {
                QCOMPARE(controller.openMemberDespiteRoom(), "Extracting zero.bin…");
                QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 30000);
                said = failed.first().value(0).toString();
            }
        }
        // A member beyond the whole disk is refused without a question, and a confirmed one is not
        // asked about a second time.
        QCOMPARE(asked.size(), answer.isEmpty() ? 0 : 1);
        // Only the member folder of the tab, empty but for the mark that makes it the program's.
        for (const QString& entry : room.entries()) {
            for (const QString& inside : room.entries(entry)) {
                if (inside != QLatin1String(".ombrelayne-temporary"))
                    left << inside;
            }
        }
    }
    QVERIFY2(said.contains(told), qPrintable(said));
    QCOMPARE(left, QStringList());
}

void ArchiveBrowseControllerTest::cancelStopsASlowProgram()
{
    const QString slowPath = slowSevenZipPath();
    const QString unreadable = unreadableArchive();
    QVERIFY(!slowPath.isEmpty() && !unreadable.isEmpty());
    // Declared before the controller and so destroyed after it: the slow program stays the one
    // found for the controller's whole life.
    const ScopedSearchPath path(slowPath);
    ArchiveBrowseController controller;
    QSignalSpy listed(&controller, &ArchiveBrowseController::listingFinished);
    controller.loadArchive(unreadable);
    // No event loop has run since loadArchive, so the cancel arrives before any outcome could be
    // delivered.
    controller.requestCancel();
    QVERIFY(controller.isRunning()); // until its outcome comes
    // The wait gives up after five seconds and the script sleeps for thirty, so passing means the
    // program was stopped, not waited for.
    QTRY_COMPARE(listed.size(), 1);
    QCOMPARE(listed.first(), (QVariantList{false, "Cancelled"}));
    QCOMPARE(controller.archive(), QString());
}

void ArchiveBrowseControllerTest::aNewListingDropsTheOneBefore()
{
    const QString slowPath = slowSevenZipPath();
    const QString unreadable = unreadableArchive();
    QVERIFY(!slowPath.isEmpty() && !unreadable.isEmpty());
    const ScopedSearchPath path(slowPath);
    ArchiveBrowseController controller;
    QSignalSpy listed(&controller, &ArchiveBrowseController::listingFinished);
    controller.loadArchive(unreadable);
    // The zip lists although the 7z on the path never answers, because the library reads it
    // without that program.
    controller.loadArchive(archive);
    QTRY_COMPARE(listed.size(), 1);
    QCOMPARE(listed.first().value(0).toBool(), true);
    // The first listing, cancelled and its program killed, ends: its outcome is dropped.
    QVERIFY(waitForEveryRunToEnd());
    // Counted again once both runs are over: a late outcome of the first would make it two.
    QCOMPARE(listed.size(), 1);
    QCOMPARE(controller.archive(), archive);
}

// The signals need an event loop but no window, so the test runs without a display. The moc
// include is there because a class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(ArchiveBrowseControllerTest)
#include "tst_archivebrowsecontroller.moc"
