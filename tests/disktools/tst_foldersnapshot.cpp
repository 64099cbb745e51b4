/*
 * Drives folder snapshots through their whole course, from scanning a folder to writing the result
 * as JSON, reading it back and comparing two sides, first through the engine's functions and then
 * through the widget. One temporary folder with a small tree in it is set up before the tests and
 * shared by them. Tests may put further files beside the tree but must leave the tree alone, since
 * several count on its four listed files. Cases that need odd names, links or a full disk bring a
 * folder of their own. Two themes run through the checks: what is written comes back unchanged,
 * and a failed step leaves the earlier state as it was.
 */
#include "ByteNamedTree.h"
#include "FolderSnapshotProbe.h"
#include "FullDisk.h"
#include "ModalAnswers.h"
#include "TestFiles.h"
#include "TreeRows.h"
#include "WaitingPipe.h"
#include "core/ByteSizeText.h"
#include "core/FileSystemName.h"
#include "disktools/engine/FolderSnapshot.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <ctime>
#include <optional>

namespace {

// Every file's time has a fraction of a second, which a snapshot does not keep.
const QDateTime kFileTime = QDateTime::fromMSecsSinceEpoch(1700000000123);

// Sets the process's time zone for as long as it lives, and back after.
class TimeZoneSetting
{
public:
    // The old value is read in the initialiser list, before the body overwrites it. Whether it was
    // set is kept apart, as qgetenv() gives an empty value both for an unset TZ and for an empty
    // one.
    explicit TimeZoneSetting(const QByteArray& zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        // Setting the variable is not enough: tzset() makes the C library read it again, so it has
        // to come second.
        qputenv("TZ", zone);
        ::tzset();
    }
    ~TimeZoneSetting()
    {
        // An unset TZ must be unset again, not set to an empty value: empty is read as UTC, while
        // unset means the system's own zone.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

// Creates the parent folders, writes the bytes and then stamps the fixed time, giving false as
// soon as one step fails. As every file made here has the same time, only a size or a digest can
// tell two of its versions apart.
bool putFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !writeFileContent(path, bytes))
        return false;
    // The stamp comes after the content, because writing would move the modification time again.
    // ReadWrite opens without truncating, which WriteOnly alone would not, so the bytes just
    // written stay.
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(kFileTime, QFileDevice::FileModificationTime);
}

} // namespace

class FolderSnapshotTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the data functions and the tests, and runs none of them if it
    // fails, so they can rely on the tree being complete.
    void initTestCase();
    void sizeTexts_data();
    void sizeTexts();
    void roundTrip();
    void linksToFoldersAreNotFollowed();
    void reader_data();
    void reader();
    void failedWriteKeepsThePreviousSnapshot();
    void namesComeBackByteForByte_data();
    void namesComeBackByteForByte();
    void timesAreInstants_data();
    void timesAreInstants();
    void oldSnapshotsKeepLoading();
    void pairings();
    void createSnapshotAndCompareWithTheLiveFolder();
    void sideErrors_data();
    void sideErrors();
    void aFolderOfAnyNameIsSnapshotted_data();
    void aFolderOfAnyNameIsSnapshotted();
    void aFileThatBecameAPipeGetsNoDigest_data();
    void aFileThatBecameAPipeGetsNoDigest();

private:
    // Shared for the whole run and removed with this object. Tests that write here use file names
    // of their own, so that none reads what another left.
    QTemporaryDir dir;
    // Path of the shared tree, empty until initTestCase() sets it.
    QString tree;
};

void FolderSnapshotTest::initTestCase()
{
    // Six files, of which a scan lists four: the hidden file and the one in a hidden folder are
    // left out. "a.txt" and "A.txt" need a file system that tells case apart; on another the
    // second would overwrite the first and the counts below would be one short.
    tree = dir.filePath(QStringLiteral("tree"));
    QVERIFY(putFile(tree + "/a.txt", "alpha"));
    QVERIFY(putFile(tree + "/A.txt", "ALPHA!"));
    QVERIFY(putFile(tree + "/sub/deep/b.bin", QByteArray(3000, 'b')));
    QVERIFY(putFile(tree + "/empty.txt", QByteArray()));
    QVERIFY(putFile(tree + "/.hidden", "secret"));
    QVERIFY(putFile(tree + "/.cache/c.txt", "cached"));
}

void FolderSnapshotTest::sizeTexts_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("bytes") << qint64(1023) << "1023 B";
    QTest::newRow("negative") << qint64(-5) << "-5 B";
    QTest::newRow("one KB") << qint64(1024) << "1.0 KB";
    // The unit is chosen from the bytes before rounding: 1048575 is still below 1024 * 1024, so it
    // is divided by 1024 to 1023.999 and rounds to 1024.0 without moving on to MB.
    QTest::newRow("just under a MB") << qint64(1048575) << "1024.0 KB";
    QTest::newRow("one MB") << qint64(1048576) << "1.00 MB";
    // The first factor is 64 bits wide so that the whole product is: 2147483648 is one more than a
    // 32-bit int can hold.
    QTest::newRow("no unit above MB") << qint64(2) * 1024 * 1024 * 1024 << "2048.00 MB";
}

void FolderSnapshotTest::sizeTexts()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(formatFileSize(bytes), text);
}

void FolderSnapshotTest::roundTrip()
{
    QString error;
    const FolderSnapshot scanned = scanFolderSnapshot(tree, true, &error);
    QVERIFY(error.isEmpty());
    // Paths are relative to the scanned folder, with the hidden files missing and the empty file
    // counted.
    QCOMPARE(QStringList(scanned.keys()).size(), 4);
    QVERIFY(!scanned.contains(".hidden") && !scanned.contains(".cache/c.txt"));
    QCOMPARE(scanned.value("sub/deep/b.bin").size, 3000);
    // The digest is kept as lower-case hexadecimal text, the form toHex() gives.
    QCOMPARE(scanned.value("a.txt").sha256,
             QString::fromLatin1(QCryptographicHash::hash("alpha", QCryptographicHash::Sha256).toHex()));

    const QString file = dir.filePath(QStringLiteral("round.sqsnapshot"));
    QVERIFY(writeFolderSnapshot(file, tree, scanned, &error));
    // The file is parsed here without the reader, so that a mistake shared by writer and reader
    // cannot cancel itself out.
    const QJsonObject document = QJsonDocument::fromJson(readTestFile(file)).object();
    QCOMPARE(document.value("version").toInt(), 2);
    QCOMPARE(document.value("root").toString(), tree);
    QStringList order;
    for (const QJsonValue entry : document.value("entries").toArray())
        order << entry.toObject().value("path").toString();
    // The order is that of the character codes, upper case before lower: "A.txt" (0x41) comes
    // before "a.txt" (0x61).
    QCOMPARE(order, (QStringList{"A.txt", "a.txt", "empty.txt", "sub/deep/b.bin"}));

    FolderSnapshot read;
    QVERIFY(readFolderSnapshot(file, &read, &error));
    QCOMPARE(read.size(), scanned.size());
    for (const FolderSnapshotEntry& entry : scanned) {
        const FolderSnapshotEntry back = read.value(entry.path);
        QCOMPARE(back.size, entry.size);
        QCOMPARE(back.sha256, entry.sha256);
        // The scanned time is 1700000000.123 s and the one read back 1700000000 s, so they are
        // compared in whole seconds, and the fraction is then checked to be gone.
        QCOMPARE(back.modified.toSecsSinceEpoch(), entry.modified.toSecsSinceEpoch());
        QCOMPARE(back.modified.time().msec(), 0);
    }

    // Without digests, no "sha256" member at all.
    QVERIFY(writeFolderSnapshot(file, tree, scanFolderSnapshot(tree, false, &error), &error));
    // The same file held digests a moment ago, so this also shows that a write replaces the old
    // content entirely.
    QVERIFY(!readTestFile(file).contains("sha256"));
    // A folder's names are its owner's business: readable by the owner only, as the other
    // snapshots are, also where the file was there before with wider rights.
    // (Owner, group and others; the "user" bits only repeat those of whoever runs the test.)
    QCOMPARE(int(QFile::permissions(file) & 0xF0FF), int(QFile::ReadOwner | QFile::WriteOwner));
}

// A link to a folder is no file, and what it leads to is listed where it lies, once: a link back
// up or a second way to the same folder adds nothing.
void FolderSnapshotTest::linksToFoldersAreNotFollowed()
{
    QTemporaryDir root;
    QVERIFY(putFile(root.filePath("links/realdir/f"), "f"));
    // The target is relative to the folder the link lies in, so "up" leads back to "links". A scan
    // that followed it would find realdir/up/realdir/f and so on without end.
    QVERIFY(QFile::link(QStringLiteral(".."), root.filePath("links/realdir/up")));
    QVERIFY(QFile::link(QStringLiteral("realdir"), root.filePath("links/dirlink")));
    QString error;
    const FolderSnapshot scanned = scanFolderSnapshot(root.path(), false, &error);
    QVERIFY(error.isEmpty());
    // A followed "dirlink" would show up here as a second path, "links/dirlink/f".
    QCOMPARE(QStringList(scanned.keys()), QStringList{"links/realdir/f"});
}

// A row gives a file's content, whether it is read, the entries held afterwards and the reason for
// a refusal. A refused row with an empty reason expects the general message alone.
void FolderSnapshotTest::reader_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("entries"); // "path size"

    QTest::addColumn<QString>("reason"); // empty when read
    // The entry reader() puts into its snapshot before reading. Refused rows expect it untouched,
    // so a refusal must not hand over the entries read up to the fault.
    const QStringList kept{"kept 1"};
    QTest::newRow("a JSON array") << QByteArray("[]") << false << kept << "";
    QTest::newRow("not JSON") << QByteArray("a.txt 5") << false << kept << "";
    // A missing list counts as an empty one, and the entry held before is gone: reading replaces a
    // snapshot and does not add to it.
    QTest::newRow("no entries") << QByteArray("{\"version\":1}") << true << QStringList() << "";
    // A size may be a number or text made of digits, and a missing one is 0. No version is given
    // here, which is accepted too.
    QTest::newRow("sizes as digits, or missing")
        << QByteArray("{\"entries\":[{\"path\":\"a\",\"size\":\"123\"},{\"path\":\"b\"},{\"path\":\"c\",\"size\":7}]}")
        << true << QStringList{"a 123", "b 0", "c 7"} << "";
    // Four backslashes in this source are two in the JSON and one in the path. Without a version
    // the backslash is taken as a separator, so d\e.txt becomes d/e.txt.
    QTest::newRow("backslashes in an old snapshot")
        << QByteArray("{\"entries\":[{\"path\":\"d\\\\e.txt\",\"size\":3}]}") << true << QStringList{"d/e.txt 3"}
        << "";
    // A member of the wrong type is a damaged snapshot, refused with its reason: read otherwise,
    // a side would show files that are not there, or none of those that are.
    QTest::newRow("entries as an object") << QByteArray("{\"entries\":{\"a.txt\":{\"size\":1}}}") << false << kept
                                          << "the entries are not a list";
    QTest::newRow("entries as text") << QByteArray("{\"entries\":\"a.txt\"}") << false << kept
                                     << "the entries are not a list";
    // Entries are counted from 1 in the reasons, so the 5 in second place is entry 2. The good
    // entry before it is dropped with the rest.
    QTest::newRow("an entry that is no object") << QByteArray("{\"entries\":[{\"path\":\"a\"},5]}") << false << kept
                                                << "entry 2 is not an object";
    QTest::newRow("a path as a number") << QByteArray("{\"entries\":[{\"path\":5,\"size\":1}]}") << false << kept
                                        << "entry 1 has no path";
    QTest::newRow("a path missing") << QByteArray("{\"entries\":[{\"size\":1}]}") << false << kept
                                    << "entry 1 has no path";
    QTest::newRow("a size in words") << QByteArray("{\"entries\":[{\"path\":\"a\",\"size\":\"three\"}]}") << false
                                     << kept << "the size of entry 1 is not a number of bytes";
    QTest::newRow("a size below zero") << QByteArray("{\"entries\":[{\"path\":\"a\",\"size\":-1}]}") << false << kept
                                       << "the size of entry 1 is not a number of bytes";
    QTest::newRow("a size with a fraction") << QByteArray("{\"entries\":[{\"path\":\"a\",\"size\":1.5}]}") << false
                                            << kept << "the size of entry 1 is not a number of bytes";
    QTest::newRow("a time as a number") << QByteArray("{\"entries\":[{\"path\":\"a\",\"modified\":5}]}") << false
                                        << kept << "the time of entry 1 is not text";
    QTest::newRow("a time that is no time") << QByteArray("{\"entries\":[{\"path\":\"a\",\"modified\":\"soon\"}]}")
                                            << false << kept << "the time of entry 1 is not a date and time";
    QTest::newRow("a digest as a number") << QByteArray("{\"entries\":[{\"path\":\"a\",\"sha256\":5}]}") << false
                                          << kept << "the digest of entry 1 is not text";
    QTest::newRow("another version") << QByteArray("{\"version\":99,\"entries\":[]}") << false << kept
                                     << "version 99 is not one this program reads";
    QTest::newRow("a version as text") << QByteArray("{\"version\":\"2\",\"entries\":[]}") << false << kept
                                       << "the version is not a whole number";
    QTest::newRow("a version with a fraction") << QByteArray("{\"version\":2.5,\"entries\":[]}") << false << kept
                                               << "the version is not a whole number";
    // A version that is there but null is refused, unlike one that is missing.
    QTest::newRow("a version of null") << QByteArray("{\"version\":null,\"entries\":[]}") << false << kept
                                       << "the version is not a whole number";
    // A file listed twice is two records of one file: which holds is anyone's guess.
    QTest::newRow("a path repeated")
        << QByteArray("{\"version\":2,\"entries\":[{\"path\":\"a\"},{\"path\":\"b\"},{\"path\":\"a\"}]}") << false
        << kept << "entry 3 repeats the path of entry 1";
    // The two paths differ as text and only meet once the backslash has become a separator, so
    // repeats have to be looked for after that step.
    QTest::newRow("a path repeated by a backslash in an old snapshot")
        << QByteArray("{\"entries\":[{\"path\":\"d\\\\e.txt\",\"size\":3},{\"path\":\"d/e.txt\",\"size\":4}]}")
        << false << kept << "entry 2 repeats the path of entry 1";
    // 6162 are the bytes of "ab". The path bytes outrank the path "x" beside them, so the name
    // they give is the one checked for repeats.
    QTest::newRow("a path repeated by its bytes")
        << QByteArray("{\"version\":2,\"entries\":[{\"path\":\"ab\"},{\"path\":\"x\",\"pathBytes\":\"6162\"}]}")
        << false << kept << "entry 2 repeats the path of entry 1";
    QTest::newRow("path bytes not hex")
        << QByteArray("{\"version\":2,\"entries\":[{\"path\":\"a\",\"pathBytes\":\"zz\"}]}") << false << kept
        << "the path bytes of entry 1 are not pairs of hexadecimal digits";
    // 616 is one pair and a half, which gives no whole number of bytes.
    QTest::newRow("path bytes of odd length")
        << QByteArray("{\"version\":2,\"entries\":[{\"path\":\"a\",\"pathBytes\":\"616\"}]}") << false << kept
        << "the path bytes of entry 1 are not pairs of hexadecimal digits";
    // QByteArray::fromHex() skips signs that are no digits, so these blanks would decode to an
    // empty name without complaint. The text has to be checked before it is decoded.
    QTest::newRow("path bytes of blanks")
        << QByteArray("{\"version\":2,\"entries\":[{\"path\":\"a\",\"pathBytes\":\"  \"}]}") << false << kept
        << "the path bytes of entry 1 are not pairs of hexadecimal digits";
    // Skipping the dash would leave 61, a valid "a", so a check of the decoded result alone could
    // not notice it.
    QTest::newRow("path bytes with a digit among other signs")
        << QByteArray("{\"version\":2,\"entries\":[{\"path\":\"a\",\"pathBytes\":\"6-1\"}]}") << false << kept
        << "the path bytes of entry 1 are not pairs of hexadecimal digits";
    QTest::newRow("a root as a number") << QByteArray("{\"root\":5,\"entries\":[]}") << false << kept
                                        << "the root is not text";
}

void FolderSnapshotTest::reader()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    QFETCH(QStringList, entries);
    QFETCH(QString, reason);

    // Starts with one entry, so that a snapshot left alone can be told from one that was emptied.
    FolderSnapshot read{{"kept", FolderSnapshotEntry{"kept", 1, {}, {}}}};
    QString error;
    QCOMPARE(readFolderSnapshot(writeTestFile(dir, QStringLiteral("read.sqsnapshot"), content), &read, &error), ok);
    // A successful read must leave the error empty. A refusal gives the general message, with the
    // reason in brackets where the row names one.
    const QString expected = ok ? QString()
        : reason.isEmpty()      ? QStringLiteral("Invalid snapshot format")
                                : QStringLiteral("Invalid snapshot format (%1)").arg(reason);
    QCOMPARE(error, expected);
    QStringList got;
    for (const FolderSnapshotEntry& entry : std::as_const(read))
        got << QStringLiteral("%1 %2").arg(entry.path).arg(entry.size);
    // The texts are sorted here, so a row has to list its entries in sorted order as well.
    got.sort();
    QCOMPARE(got, entries);
}

void FolderSnapshotTest::failedWriteKeepsThePreviousSnapshot()
{
    FullDisk disk;
    // The test needs a disk it can really fill; where none can be had it is skipped with the
    // reason and does not fail.
    if (!disk.reason().isEmpty())
        QSKIP(qPrintable(disk.reason()));
    const QString file = disk.filePath(QStringLiteral("old.sqsnapshot"));
    const QByteArray old = "{\"entries\":[],\"version\":1}";
    QVERIFY(writeFileContent(file, old));
    // The old snapshot has to be written first, while there is still room for it.
    QVERIFY(disk.fill());
    FolderSnapshot big;
    // The paths alone, 17 to 20 characters long, come to more than 50 KB, far more than the short
    // snapshot already there.
    for (int i = 0; i < 3000; ++i) {
        const QString path = QStringLiteral("folder/file-%1.txt").arg(i);
        big.insert(path, FolderSnapshotEntry{path, i, kFileTime, {}});
    }
    QString error;
    QVERIFY(!writeFolderSnapshot(file, tree, big, &error));
    // The message names the snapshot asked for, not some other file used on the way, and adds the
    // system's own reason.
    QCOMPARE(error, QStringLiteral("Cannot write: %1 (%2)").arg(file, disk.writeFailure()));
    disk.release();
    QCOMPARE(readTestFile(file), old);
}

// A name is the bytes the system holds: a backslash is one of its characters here, and a name
// need not be UTF-8. A snapshot gives each back unchanged, so an untouched file stays Same.
void FolderSnapshotTest::namesComeBackByteForByte_data()
{
    // Names are given as bytes, since a QString cannot state which bytes are meant when they are
    // no valid UTF-8.
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("a backslash") << QByteArray("back\\slash");
    QTest::newRow("a backslash in a folder's name") << QByteArray("sub\\dir/file.txt");
    QTest::newRow("a Latin-1 byte") << QByteArray("caf\xe9.txt");
    // The byte 0xff occurs nowhere in valid UTF-8, so a plain conversion to text and back would
    // lose it.
    QTest::newRow("a byte and a backslash") << QByteArray("x\xff\\y");
}

void FolderSnapshotTest::namesComeBackByteForByte()
{
    QFETCH(QByteArray, name);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QByteArray root = QFile::encodeName(scratch.path()) + "/tree";
    QVERIFY(QDir().mkpath(scratch.filePath(QStringLiteral("tree"))));
    QVERIFY(writeByteNamedEntry(root, name + "=x"));
    const QString folder = fileSystemString(root);
    const FolderSnapshot live = scanFolderSnapshot(folder, true, nullptr);
    // The key is the name in the text form fileSystemString() gives it, with the backslash still
    // part of the name and not turned into a slash.
    QCOMPARE(live.keys(), QStringList{fileSystemString(name)});

    const QString file = scratch.filePath(QStringLiteral("names.sqsnapshot"));
    QString error;
    QVERIFY2(writeFolderSnapshot(file, folder, live, &error), qPrintable(error));
    FolderSnapshot saved;
    QVERIFY2(readFolderSnapshot(file, &saved, &error), qPrintable(error));
    QCOMPARE(saved.keys(), live.keys());
    // Equal keys alone would also pass if both sides had lost the same byte, so the name is turned
    // back into bytes and held against the original.
    QCOMPARE(fileSystemBytes(saved.constBegin()->path), name);
    const SnapshotPairCompare compare = compareFolderSnapshots(saved, live);
    QCOMPARE(compare.changed + compare.leftOnly + compare.rightOnly, 0);
}

// A time is kept as an instant: the two instants of an autumn change hour stay apart, and a
// snapshot read in another zone than it was written in finds the same times.
void FolderSnapshotTest::timesAreInstants_data()
{
    QTest::addColumn<QByteArray>("writeZone");
    QTest::addColumn<QByteArray>("readZone");
    // 00:30 and 01:30 UTC on 2023-10-29 are both 02:30 in Berlin.
    QTest::newRow("the autumn hour in Berlin") << QByteArray("Europe/Berlin") << QByteArray("Europe/Berlin");
    // Berlin is an hour or two ahead of UTC on these dates, so a time stored without its offset
    // would come back shifted by that much.
    QTest::newRow("written in UTC, read in Berlin") << QByteArray("UTC") << QByteArray("Europe/Berlin");
    QTest::newRow("written in Berlin, read in New York") << QByteArray("Europe/Berlin") << QByteArray("America/New_York");
}

void FolderSnapshotTest::timesAreInstants()
{
    QFETCH(QByteArray, writeZone);
    QFETCH(QByteArray, readZone);
    // This instant is 02:30 in Berlin at two hours ahead of UTC; 3600 seconds later it is 02:30
    // again, at one hour ahead. Only a stored offset or UTC can keep the two apart.
    const qint64 firstHalfPast = QDateTime(QDate(2023, 10, 29), QTime(0, 30), Qt::UTC).toSecsSinceEpoch();
    FolderSnapshot times;
    for (const qint64 seconds : {firstHalfPast, firstHalfPast + 3600, qint64(1700000000)}) {
        // The path is the instant itself, so each time read back is looked up under the value it
        // should have.
        const QString path = QString::number(seconds);
        times.insert(path, FolderSnapshotEntry{path, 1, QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), {}});
    }
    const QString file = dir.filePath(QStringLiteral("times.sqsnapshot"));
    {
        // The block puts the original zone back before the reading zone is set, so the second
        // setting saves the original and not the writing zone.
        TimeZoneSetting zone(writeZone);
        QVERIFY(writeFolderSnapshot(file, tree, times, nullptr));
    }
    TimeZoneSetting zone(readZone);
    FolderSnapshot saved;
    QVERIFY(readFolderSnapshot(file, &saved, nullptr));
    for (const FolderSnapshotEntry& entry : std::as_const(times))
        QCOMPARE(saved.value(entry.path).modified.toSecsSinceEpoch(), entry.modified.toSecsSinceEpoch());
    const SnapshotPairCompare compare = compareFolderSnapshots(saved, times);
    QCOMPARE(compare.changed, 0);
}

// A snapshot this program wrote before kept local times without an offset, and may come from a
// writer that separated with backslashes: it reads as it always did.
void FolderSnapshotTest::oldSnapshotsKeepLoading()
{
    // The zone is fixed because a time without an offset is read as local time, which would
    // otherwise depend on the machine.
    TimeZoneSetting zone("Europe/Berlin");
    const QByteArray old = "{\"created\":\"2023-11-15T10:00:00\",\"root\":\"/x\",\"version\":1,\"entries\":["
                           "{\"path\":\"d\\\\e.txt\",\"size\":3,\"modified\":\"2023-11-14T23:13:20\"}]}";
    FolderSnapshot read;
    QString error;
    QVERIFY2(readFolderSnapshot(writeTestFile(dir, QStringLiteral("old.sqsnapshot"), old), &read, &error),
             qPrintable(error));
    QCOMPARE(read.keys(), QStringList{"d/e.txt"});
    // 23:13:20 in Berlin on 14 November, an hour ahead of UTC, is 22:13:20 UTC, which is
    // 1700000000 seconds.
    QCOMPARE(read.value("d/e.txt").modified.toSecsSinceEpoch(), qint64(1700000000));
}

void FolderSnapshotTest::pairings()
{
    // The same tree with and without digests: against the saved snapshot the first has no digest
    // to compare, the second has one for every file.
    FolderSnapshot live = scanFolderSnapshot(tree, false, nullptr);
    FolderSnapshot hashed = scanFolderSnapshot(tree, true, nullptr);
    const QString file = dir.filePath(QStringLiteral("pair.sqsnapshot"));
    QVERIFY(writeFolderSnapshot(file, tree, hashed, nullptr));
    FolderSnapshot saved;
    QVERIFY(readFolderSnapshot(file, &saved, nullptr));

    // Live times carry milliseconds, saved ones do not: still the same files.
    SnapshotPairCompare compare = compareFolderSnapshots(saved, live);
    QCOMPARE(compare.changed + compare.leftOnly + compare.rightOnly, 0);
    QCOMPARE(compare.rows.size(), 4);

    // Equal digests do not hide a different time; a digest on one side only decides nothing.
    live["a.txt"].modified = live["a.txt"].modified.addSecs(2);
    // These two digests differ while size and time stay equal. The live side has none, so the
    // first comparison below finds only the time of "a.txt" changed, and the second, against the
    // hashed side, only the digest of "A.txt".
    saved["A.txt"].sha256 = QString(64, QLatin1Char('0'));
    hashed["A.txt"].sha256 = QString(64, QLatin1Char('f'));
    compare = compareFolderSnapshots(saved, live);
    QCOMPARE(compare.changed, 1);
    compare = compareFolderSnapshots(saved, hashed);
    QCOMPARE(compare.changed, 1);
    // Rows come in the order of their paths, so "A.txt" leads here.
    QCOMPARE(compare.rows.first().path, QStringLiteral("A.txt"));
    QCOMPARE(compare.rows.first().status, SnapshotPairStatus::Changed);

    compare = compareFolderSnapshots(FolderSnapshot(), live);
    QCOMPARE(compare.rightOnly, 4);
}

void FolderSnapshotTest::createSnapshotAndCompareWithTheLiveFolder()
{
    const QString folder = dir.filePath(QStringLiteral("work"));
    QVERIFY(putFile(folder + "/notes.txt", "first"));
    QVERIFY(putFile(folder + "/data/table.csv", "a,b\n"));
    // The ending is in capitals on purpose: the file must still be taken for a snapshot when it is
    // compared.
    const QString file = dir.filePath(QStringLiteral("WORK.SQSNAPSHOT"));

    FolderSnapshotWidget tool;
    FolderSnapshotProbe(tool).sha256Check()->setChecked(true);
    FolderSnapshotProbe(tool).pathEdit(Side::Left)->setText(folder);
    {
        // The answer to the file dialog has to stand ready before the slot opens it, and stays
        // until the status shows the snapshot saved.
        ModalAnswers answers({ModalAnswers::chooseFile(file)});
        QMetaObject::invokeMethod(&tool, "onCreateSnapshot");
        QTRY_COMPARE(FolderSnapshotProbe(tool).statusLabel()->text(), QStringLiteral("Snapshot saved: %1 (2 file(s))").arg(file));
    }
    // Saving puts the snapshot's path in place of the folder on the left, so the comparison below
    // sets the snapshot against the live folder without further input.
    QCOMPARE(FolderSnapshotProbe(tool).pathEdit(Side::Left)->text(), file);

    QSignalSpy finished(&tool, &FolderSnapshotWidget::comparisonFinished);
    QSignalSpy titles(&tool, &FolderSnapshotWidget::tabTitleChanged);
    // Blanks around a path are dropped, as the arguments of the finished signal show below.
    FolderSnapshotProbe(tool).pathEdit(Side::Right)->setText(" " + folder + " ");
    tool.onCompare();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first(), (QVariantList{file, folder}));
    QCOMPARE(titles.first().first().toString(), QStringLiteral("Folder snapshot compare"));
    // A row reads status, path, left size and right size: "a,b" with its line end is 4 bytes,
    // "first" is 5.
    QCOMPARE(rowTexts(FolderSnapshotProbe(tool).resultTree(), "|"), (QStringList{"Same|data/table.csv|4|4", "Same|notes.txt|5|5"}));
    QCOMPARE(FolderSnapshotProbe(tool).statusLabel()->text(), QStringLiteral("Compare finished — right only 0, left only 0, changed 0, same 2"));

    // putFile() stamps the same time as before, so it is not the time that gives this change away;
    // the size goes from 5 to 7.
    QVERIFY(putFile(folder + "/notes.txt", "second!"));
    QVERIFY(putFile(folder + "/new.txt", "n"));
    tool.onCompare();
    QTRY_COMPARE(finished.count(), 2);
    // Rows are ordered by path and not grouped by status, and a file missing on the left has an
    // empty size there.
    QCOMPARE(rowTexts(FolderSnapshotProbe(tool).resultTree(), "|"), (QStringList{"Same|data/table.csv|4|4", "Right only|new.txt||1",
                                                 "Changed|notes.txt|5|7"}));
    QCOMPARE(FolderSnapshotProbe(tool).statusLabel()->text(), QStringLiteral("Compare finished — right only 1, left only 0, changed 1, same 1"));
}

void FolderSnapshotTest::sideErrors_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("status");
    const QString missing = dir.filePath(QStringLiteral("missing.sqsnapshot"));
    // A field of blanks counts as empty.
    QTest::newRow("a side empty") << tree << QStringLiteral("  ") << QStringLiteral("Enter left and right paths");
    QTest::newRow("missing snapshot")
        << missing << tree << QStringLiteral("Cannot open snapshot: %1 (No such file or directory)").arg(missing);
    // Neither this path nor the one above exists, yet the messages differ: the one ending in
    // .sqsnapshot is treated as a snapshot file, this one as a folder.
    QTest::newRow("missing folder") << tree << dir.filePath(QStringLiteral("nowhere"))
                                    << QStringLiteral("Folder does not exist");
}

// A compare that stops on an error leaves the previous list in place and says why.
void FolderSnapshotTest::sideErrors()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, status);

    FolderSnapshotWidget tool;
    QSignalSpy finished(&tool, &FolderSnapshotWidget::comparisonFinished);
    // A first comparison of the tree with itself fills the list, so that there is something the
    // failing one could lose.
    FolderSnapshotProbe(tool).pathEdit(Side::Left)->setText(tree);
    FolderSnapshotProbe(tool).pathEdit(Side::Right)->setText(tree);
    tool.onCompare();
    QTRY_COMPARE(finished.count(), 1);
    const QStringList before = rowTexts(FolderSnapshotProbe(tool).resultTree(), "|");
    QCOMPARE(before.size(), 4);

    FolderSnapshotProbe(tool).pathEdit(Side::Left)->setText(left);
    FolderSnapshotProbe(tool).pathEdit(Side::Right)->setText(right);
    tool.onCompare();
    // An error brings no finished signal, so the status is what tells that the comparison has
    // ended.
    QTRY_COMPARE(FolderSnapshotProbe(tool).statusLabel()->text(), status);
    QCOMPARE(rowTexts(FolderSnapshotProbe(tool).resultTree(), "|"), before);
    QCOMPARE(finished.count(), 1);
}

void FolderSnapshotTest::aFolderOfAnyNameIsSnapshotted_data()
{
    QTest::addColumn<QByteArray>("name");
    // The literal is split because "e" is a hexadecimal digit and would be taken into the escape
    // before it.
    QTest::newRow("UTF-8") << QByteArray("tr\xc3\xa9" "e");
    QTest::newRow("a Latin-1 byte") << QByteArray("tr\xe9" "e");
    // Here the folder scanned has a plain name and the odd byte lies in its parent, so the whole
    // path has to keep its bytes and not just the last part.
    QTest::newRow("a folder below one named so") << QByteArray("caf\xe9/tree");
}

void FolderSnapshotTest::aFolderOfAnyNameIsSnapshotted()
{
    QFETCH(QByteArray, name);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QByteArray root = QFile::encodeName(scratch.path()) + '/' + name;
    QVERIFY(writeByteNamedEntry(QFile::encodeName(scratch.path()), name + "/file.txt=abc"));
    QString error;
    const FolderSnapshot live = scanFolderSnapshot(fileSystemString(root), true, &error);
    QCOMPARE(error, QString());
    QCOMPARE(live.keys(), QStringList{"file.txt"});
    QCOMPARE(live.value("file.txt").sha256, QString::fromLatin1(QCryptographicHash::hash("abc", QCryptographicHash::Sha256).toHex()));
    // Emptied by its bytes, as QTemporaryDir works with text names, and those need not lead back
    // to a name that is no UTF-8.
    emptyByteNamedFolder(QFile::encodeName(scratch.path()));
}

void FolderSnapshotTest::aFileThatBecameAPipeGetsNoDigest_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("UTF-8") << QByteArray("pipe");
    QTest::newRow("a name that is not UTF-8") << QByteArray("pipe-\xe9");
}

// Listed as a file, it is a named pipe by the time it is read: its open would wait for a writer
// where no cancel reaches it.
void FolderSnapshotTest::aFileThatBecameAPipeGetsNoDigest()
{
    QFETCH(QByteArray, name);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QByteArray folder = QFile::encodeName(scratch.path());
    QVERIFY(writeByteNamedEntry(folder, name + "=abc"));
    // An ordinary file beside the pipe, to show that the scan goes on to give others their digest.
    QVERIFY(writeByteNamedEntry(folder, "other=abc"));
    // Empty until the scan's callback makes the pipe, so it also records whether the callback ran.
    // The pipe object lives until the test ends, beyond the scan.
    std::optional<WaitingPipe> pipe;
    FolderSnapshot live;
    QString error;
    QVERIFY(endsWithoutWaitingOn(folder + '/' + name, [&] {
        live = scanFolderSnapshot(scratch.path(), true, &error, nullptr,
                                  [&] { pipe.emplace(QDir(scratch.path()), name); });
    }));
    // Without this check a callback that never ran, or a pipe that could not be made, would leave
    // nothing tested.
    QVERIFY(pipe && pipe->made());
    QCOMPARE(error, QString());
    QCOMPARE(live.size(), 2);
    // The file keeps its entry, as it was listed before the change, and the missing digest is not
    // reported as an error.
    QCOMPARE(live.value(fileSystemString(name)).sha256, QString());
    QVERIFY(!live.value("other").sha256.isEmpty());
    emptyByteNamedFolder(folder);
}

// The widget needs a QApplication, which this macro sets up before running the tests.
QTEST_MAIN(FolderSnapshotTest)
#include "tst_foldersnapshot.moc"
