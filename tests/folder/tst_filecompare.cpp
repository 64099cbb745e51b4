/*
 * Checks that comparing two files by bytes, by MD5 and through their listed entries gives the same
 * verdict on equal, different and unreadable pairs, and that modification times match by the
 * tolerance rule. Qt Test calls a slot ending in _data first to fill a table, then runs the slot
 * of the same name once per row, where QFETCH reads the columns by name. The slots share one
 * temporary directory, but files get a running number as their name, so the order of the slots
 * does not matter. Calls that can fail on one side report it through a PairReadFailure, which is
 * read after the call.
 */
#include "folder/FileCompare.h"
#include "folder/FileDigest.h"

#include "FolderFixture.h"
#include "WaitingPipe.h"
#include "core/FileSystemName.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

static QByteArray pattern(qint64 size)
{
    // The bytes start uninitialized, so the loop has to set all of them.
    QByteArray data(size, Qt::Uninitialized);
    // The i / 251 term stops the data repeating every 256 bytes: byte 0 is 0, while byte 256 is
    // 1792 + 1, which is 1 after the mask. A comparison that mixes up offsets is then likely to
    // meet different bytes.
    for (qint64 i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 251) & 0xFF);
    return data;
}

static QByteArray withByteChanged(QByteArray data, qint64 at)
{
    // XOR with a value other than zero always changes the byte: the first byte of pattern(100)
    // goes from 0x00 to 0x5A. The index must lie inside the data, and the caller's array stays as
    // it was because the parameter is a copy.
    data[at] = char(data.at(at) ^ 0x5A);
    return data;
}

// A file entry as the listing would give it, for the time rules.
static ListedEntry entryAt(const QDateTime& modified)
{
    ListedEntry entry;
    // The path need not exist, since the time rules are given the entry's fields and no file is
    // made for them.
    entry.path = "/nowhere/f";
    entry.size = 1;
    entry.modifiedMs = modified.toMSecsSinceEpoch();
    return entry;
}

class TestFileCompare : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_count = 0;

    // Gives back a new path at each call, so the two sides of a pair are separate files even when
    // their content is the same. That keeps the content tests away from the case of one file under
    // two names.
    QString writeFile(const QByteArray& content)
    {
        const QString path = m_dir.filePath(QString::number(++m_count));
        // The helper returns a value, so QVERIFY, which leaves with a plain return, cannot be used
        // here; qFatal ends the whole run instead.
        if (!writeFileContent(path, content))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Every content test must give the same verdict on these pairs.
    void contentVerdicts_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<bool>("equal");
        const qint64 block = kFileBlockSize;
        QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
        QTest::newRow("equal, one byte under a block")
            << pattern(block - 1) << pattern(block - 1) << true;
        QTest::newRow("equal, exactly one block") << pattern(block) << pattern(block) << true;
        QTest::newRow("equal, one byte over a block")
            << pattern(block + 1) << pattern(block + 1) << true;
        // The explicit length of 5 keeps the bytes behind the zero. Built from the bare literals,
        // both arrays would end at "ab" and be equal.
        QTest::newRow("differ only after a zero byte")
            << QByteArray("ab\0cd", 5) << QByteArray("ab\0ce", 5) << false;
        QTest::newRow("differ in the first byte") << pattern(100) << withByteChanged(pattern(100), 0)
                                                  << false;
        // Index block is the first byte of the second block and here also the last of the file, so
        // a comparison that stops after one full block would miss it.
        QTest::newRow("differ in the byte after the first block")
            << pattern(block + 1) << withByteChanged(pattern(block + 1), block) << false;
        QTest::newRow("differ in the last byte of the second block")
            << pattern(2 * block) << withByteChanged(pattern(2 * block), 2 * block - 1) << false;
        // All bytes of the shorter file match; only the ten extra bytes tell the two apart.
        QTest::newRow("one is the start of the other")
            << pattern(block) << pattern(block + 10) << false;
    }
    void contentVerdicts()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(bool, equal);
        const QString leftPath = writeFile(left);
        const QString rightPath = writeFile(right);
        QCOMPARE(filesEqualBytes(leftPath, rightPath, nullptr), equal);
        QCOMPARE(filesEqualMd5(leftPath, rightPath, nullptr), equal);
        // The entries are taken from disk after both files are written, so they carry the real
        // sizes and times.
        const ListedEntry leftEntry = QFileInfo(leftPath);
        const ListedEntry rightEntry = QFileInfo(rightPath);
        for (CompareMethod method : {CompareMethod::Crc, CompareMethod::Binary}) {
            QCOMPARE(compareFilePair(leftEntry, rightEntry, method, nullptr, 0), equal);
            QCOMPARE(int(fileCompareStatus(leftEntry, rightEntry, method, nullptr, 0)),
                     equal ? int(FolderItemStatus::Same) : int(FolderItemStatus::Different));
        }
    }

    // One file under two names (a hard link, or the same path twice) is equal to itself by every
    // method; its bytes need not be read for that.
    void oneFileUnderTwoNamesIsEqual()
    {
        // Three full blocks and a short one of 5 bytes, so the file does not end on a block
        // boundary.
        const QString path = writeFile(pattern(3 * kFileBlockSize + 5));
        const QString link = path + QStringLiteral(".link");
        // The system call is used because it makes a hard link, a second name for the same file;
        // QFile::link would make a symbolic link.
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) == 0);
        for (const QString& other : {link, path}) {
            QVERIFY(filesEqualBytes(path, other, nullptr));
            QVERIFY(filesEqualMd5(path, other, nullptr));
            for (CompareMethod method : {CompareMethod::Crc, CompareMethod::Binary})
                QVERIFY(compareFilePair(QFileInfo(path), QFileInfo(other), method, nullptr, 0));
        }
    }

    // Files that cannot be opened or read are never equal, whatever the method; reading our own
    // memory from address 0 opens fine and then fails.
    void unreadablePairsAreNotEqual_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        // The same missing path stands on both sides: equal names alone must not make the pair
        // equal.
        QTest::newRow("both missing") << "/nonexistent/a" << "/nonexistent/a";
        QTest::newRow("one missing") << QString() << "/nonexistent/a";
        QTest::newRow("both folders") << "/" << "/";
        QTest::newRow("both fail to read") << "/proc/self/mem" << "/proc/self/mem";
    }
    void unreadablePairsAreNotEqual()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        // A row without a left path asks for a readable empty file, so the pair fails through its
        // right side alone.
        if (left.isEmpty())
            left = writeFile("");
        QVERIFY(!filesEqualBytes(left, right, nullptr));
        QVERIFY(!filesEqualMd5(left, right, nullptr));
        QVERIFY(!compareFilePair(QFileInfo(left), QFileInfo(right), CompareMethod::Crc, nullptr, 0));
    }

    // A pair that cannot be opened or read on one side is CannotRead, whatever the method, with
    // that side and the system's reason: never Same, and never Different on a guess.
    void unreadableSideIsNamedWithItsReason_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        // Method and side travel through the table as int, and the test casts the method back
        // before the call.
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("reason");
        const int binary = int(CompareMethod::Binary);
        QTest::newRow("right fails to read, binary") << "" << "/proc/self/mem" << binary << int(Side::Right) << "Input/output error";
        QTest::newRow("left fails to read, CRC") << "/proc/self/mem" << "" << int(CompareMethod::Crc) << int(Side::Left) << "Input/output error";
        QTest::newRow("right missing, CRC") << "" << "/nonexistent/a" << int(CompareMethod::Crc) << int(Side::Right) << "No such file or directory";
        QTest::newRow("left missing, binary") << "/nonexistent/a" << "" << binary << int(Side::Left) << "No such file or directory";
    }
    void unreadableSideIsNamedWithItsReason()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, method);
        QFETCH(int, side);
        QFETCH(QString, reason);
        if (left.isEmpty())
            left = writeFile("");
        if (right.isEmpty())
            right = writeFile("");
        // Filled by the call below. If the status is not CannotRead, QCOMPARE leaves the test
        // before the side and reason are looked at.
        PairReadFailure failure;
        QCOMPARE(int(fileCompareStatus(ListedEntry(QFileInfo(left)), ListedEntry(QFileInfo(right)), CompareMethod(method),
                                       nullptr, 0, &failure)),
                 int(FolderItemStatus::CannotRead));
        QCOMPARE(int(failure.side), side);
        QCOMPARE(failure.reason, reason);
    }

    // The rows fix the rule: with a positive tolerance the distance counts in whole seconds,
    // rounded down, in either direction. 2999 ms counts as 2 and matches a tolerance of 2, while
    // 3000 ms counts as 3 and does not. With a tolerance of zero or less the times must agree to
    // the millisecond.
    void timesMatchWithinTheTolerance_data()
    {
        QTest::addColumn<qint64>("apartMs");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<bool>("match");
        QTest::newRow("2.999 s with tolerance 2") << qint64(2999) << 2 << true;
        QTest::newRow("3.000 s with tolerance 2") << qint64(3000) << 2 << false;
        QTest::newRow("2.999 s earlier with tolerance 2") << qint64(-2999) << 2 << true;
        QTest::newRow("equal without tolerance") << qint64(0) << 0 << true;
        QTest::newRow("1 ms without tolerance") << qint64(1) << 0 << false;
        QTest::newRow("1 ms with a negative tolerance") << qint64(1) << -5 << false;
        QTest::newRow("999 ms with tolerance 1 second is within") << qint64(999) << 1 << true;
    }
    void timesMatchWithinTheTolerance()
    {
        QFETCH(qint64, apartMs);
        QFETCH(int, tolerance);
        QFETCH(bool, match);
        // The half second matters: 2999 ms after 12:00:00.500 is 12:00:03.499, whose seconds read
        // three apart. The match expected at tolerance 2 therefore holds only if the elapsed time
        // is measured, not the difference of two rounded times.
        const QDateTime base(QDate(2024, 3, 1), QTime(12, 0, 0, 500), Qt::LocalTime);
        QCOMPARE(modifiedTimesMatch(entryAt(base), entryAt(base.addMSecs(apartMs)), tolerance),
                 match);
    }

    // A missing file has no time and size 0; it must not match an empty file through the
    // tolerance (Qt counts the seconds to a missing time as 0). Gone since its listing, it cannot
    // be read: the pair is undecided, never the same.
    void aMissingFileNeverMatches()
    {
        // Nothing creates this name: writeFile uses numbers only.
        const ListedEntry missing = QFileInfo(m_dir.filePath("missing"));
        const ListedEntry empty = QFileInfo(writeFile(""));
        QVERIFY(!modifiedTimesMatch(missing, empty, 5));
        QVERIFY(!compareFilePair(missing, empty, CompareMethod::Rules, nullptr, 5));
        // The sides are swapped against the call before, so the missing file is tried on the left
        // and on the right.
        QCOMPARE(int(fileCompareStatus(empty, missing, CompareMethod::Rules, nullptr, 5)), int(FolderItemStatus::CannotRead));
    }

    // A side that is a named pipe by the time it is read (whatever bytes name it) cannot be read,
    // found so at once: its open would wait for a writer where no cancel reaches it.
    void aNamedPipeOnEitherSideIsUnreadableAtOnce_data()
    {
        // The rows try both comparisons with the pipe on either side. A lone byte 0xE9 is not
        // valid UTF-8, so those names reach the pipe only if their bytes survive the way through
        // QString.
        QTest::addColumn<bool>("md5");
        QTest::addColumn<bool>("pipeOnLeft");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("bytes, left") << false << true << QByteArray("fifo-left");
        QTest::newRow("bytes, right, a name that is not UTF-8") << false << false << QByteArray("fifo-\xe9");
        QTest::newRow("md5, left, a name that is not UTF-8") << true << true << QByteArray("fifo-\xe9");
        QTest::newRow("md5, right") << true << false << QByteArray("fifo-right");
    }
    void aNamedPipeOnEitherSideIsUnreadableAtOnce()
    {
        QFETCH(bool, md5);
        QFETCH(bool, pipeOnLeft);
        const Side pipeSide = pipeOnLeft ? Side::Left : Side::Right;
        QFETCH(QByteArray, name);
        const QString file = writeFile("content");
        const WaitingPipe pipe(QDir(m_dir.path()), name);
        QVERIFY(pipe.made());
        // Both sides start as the same readable file, then one is replaced by the pipe, so only
        // the pipe can be the cause of a failure.
        PerSide<QString> paths{{file, file}};
        paths[pipeSide] = fileSystemString(pipe.bytes());
        // Starts as true, so the check below fails if the comparison never stores a result.
        bool equal = true;
        PairReadFailure failure;
        QVERIFY(pipe.endsWithoutWaiting([&] {
            equal = md5 ? filesEqualMd5(paths[Side::Left], paths[Side::Right], nullptr, &failure)
                        : filesEqualBytes(paths[Side::Left], paths[Side::Right], nullptr, &failure);
        }));
        QVERIFY(!equal);
        QCOMPARE(failure.side, pipeSide);
        // Checked besides the side, because a side alone could also match in a struct that was
        // never filled.
        QVERIFY(failure.failed());
    }
};

// Runs without a GUI application, so no display is needed. The moc include has to follow the
// class, which is declared with Q_OBJECT in this source file.
QTEST_GUILESS_MAIN(TestFileCompare)
#include "tst_filecompare.moc"
