/*
 * Checks the CRC-32 and cryptographic digests of files against published values, a separate
 * bitwise CRC and one-shot hashes of the same bytes in memory. The rest covers what a caller
 * learns when there is no full digest: an empty result for a failed open or a cancel, and a
 * separate flag for a read that breaks off. Output variables are set beforehand to a value the
 * call should change or leave alone, so the checks also show whether it wrote to them. The files
 * live in one temporary directory shared by the slots.
 */
#include "folder/FileDigest.h"

#include "FolderFixture.h"
#include "OtherAccount.h"
#include "WaitingPipe.h"
#include "core/FileSystemName.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>

// The CRC-32 the slow way, one bit at a time, as an independent reference for the block logic.
static quint32 bitwiseCrc32(const QByteArray& data)
{
    // Starting from all ones and inverting at the end makes the CRC of no bytes 0, which is the
    // "00000000" expected for an empty file.
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        // The cast stops sign extension: a char holding 0xE9 would otherwise widen to 0xFFFFFFE9
        // where char is signed, and disturb the upper 24 bits.
        crc ^= quint8(c);
        // Bits leave at the low end, so the constant is the CRC-32 polynomial in its bit-reversed
        // form. It is applied only when the bit shifted out is 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

static QByteArray bigEndian(quint32 value)
{
    // The shifts are 24, 16, 8 and 0, so 0xCBF43926 becomes the bytes CB F4 39 26. The file digest
    // is expected in this order, which makes its hex text read like the number.
    QByteArray bytes(4, 0);
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

static QByteArray randomBytes(qint64 size)
{
    QByteArray data(size, Qt::Uninitialized);
    // The size is the seed, so a given size gives the same bytes in every run and a failing row
    // can be repeated.
    QRandomGenerator generator{quint32(size)};
    for (qint64 i = 0; i < size; ++i)
        data[i] = char(generator.generate() & 0xFF);
    return data;
}

class TestFileDigest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Rows of a test may share a name, so the new content has to replace the old: after
    // "123456789", the row "a" must find one byte in "known".
    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        if (!writeFileContent(path, content))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void crcOfKnownInputs_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("hex");
        QTest::newRow("empty file") << QByteArray() << QByteArray("00000000");
        QTest::newRow("check value") << QByteArray("123456789") << QByteArray("cbf43926");
        QTest::newRow("one letter") << QByteArray("a") << QByteArray("e8b7be43");
        QTest::newRow("pangram") << QByteArray("The quick brown fox jumps over the lazy dog")
                                 << QByteArray("414fa339");
        // The length of 4 keeps both zero bytes. The expected value comes from the bitwise
        // reference, so this row also ties that reference to the digest's byte order.
        QTest::newRow("embedded zero bytes") << QByteArray("a\0b\0", 4)
                                             << bigEndian(bitwiseCrc32(QByteArray("a\0b\0", 4)))
                                                    .toHex();
    }
    void crcOfKnownInputs()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, hex);
        // Starts as true, so the last check passes only if a successful read sets it to false.
        bool readFailed = true;
        const QByteArray digest = crc32OfFile(writeFile("known", content), nullptr, &readFailed);
        QCOMPARE(digest.toHex(), hex);
        QVERIFY(!readFailed);
    }

    // Sizes around the 1 MiB block: the last block full, one byte short, one byte over.
    void digestsAcrossBlockBoundaries_data()
    {
        QTest::addColumn<qint64>("size");
        // The rows cover a single short read, a single full one, a full one with one byte left
        // over, and two full ones with three bytes left over.
        QTest::newRow("one byte under a block") << kFileBlockSize - 1;
        QTest::newRow("exactly one block") << kFileBlockSize;
        QTest::newRow("one byte over a block") << kFileBlockSize + 1;
        QTest::newRow("two blocks and three bytes") << 2 * kFileBlockSize + 3;
    }
    void digestsAcrossBlockBoundaries()
    {
        QFETCH(qint64, size);
        const QByteArray content = randomBytes(size);
        const QString path = writeFile("blocks", content);
        QCOMPARE(crc32OfFile(path, nullptr), bigEndian(bitwiseCrc32(content)));
        for (auto algorithm : {QCryptographicHash::Md5, QCryptographicHash::Sha1,
                               QCryptographicHash::Sha256, QCryptographicHash::Sha512}) {
            // The text must survive the call: success leaves the caller's error string as it was.
            QString error = "untouched";
            QCOMPARE(hashOfFile(path, algorithm, &error),
                     QCryptographicHash::hash(content, algorithm));
            QCOMPARE(error, QString("untouched"));
        }
    }

    // These digests are written out, whereas the block tests take their expected hashes from
    // QCryptographicHash itself.
    void hashesOfKnownInputs_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The algorithm is kept as int in the table and cast back for the call.
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QByteArray>("hex");
        QTest::newRow("md5 of nothing") << QByteArray() << int(QCryptographicHash::Md5)
                                        << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
        QTest::newRow("md5 of abc") << QByteArray("abc") << int(QCryptographicHash::Md5)
                                    << QByteArray("900150983cd24fb0d6963f7d28e17f72");
        QTest::newRow("sha1 of abc") << QByteArray("abc") << int(QCryptographicHash::Sha1)
                                     << QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d");
        QTest::newRow("sha256 of nothing")
            << QByteArray() << int(QCryptographicHash::Sha256)
            << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
        QTest::newRow("sha256 of abc")
            << QByteArray("abc") << int(QCryptographicHash::Sha256)
            << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    }
    void hashesOfKnownInputs()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, algorithm);
        QFETCH(QByteArray, hex);
        const QString path = writeFile("hashed", content);
        QCOMPARE(hashOfFile(path, QCryptographicHash::Algorithm(algorithm), nullptr).toHex(),
                 hex);
    }

    void unreadablePathsGiveNoDigest_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("errorNumber");
        QTest::addColumn<QString>("reason");
        // ENOENT and EISDIR tell the two cases apart by number, and the last column holds the
        // system's text for the same error.
        QTest::newRow("missing file") << m_dir.filePath("no such file") << ENOENT << "No such file or directory";
        QTest::newRow("folder") << m_dir.path() << EISDIR << "Is a directory";
    }
    void unreadablePathsGiveNoDigest()
    {
        QFETCH(QString, path);
        QFETCH(int, errorNumber);
        QFETCH(QString, reason);
        int seen = 0;
        QVERIFY(crc32OfFile(path, nullptr, nullptr, nullptr, &seen).isEmpty());
        QCOMPARE(seen, errorNumber);
        // Reset so that the hash call must report the number itself; the value left by the CRC
        // call would pass the check.
        seen = 0;
        QVERIFY(hashOfFile(path, QCryptographicHash::Md5, nullptr, nullptr, nullptr, nullptr, &seen).isEmpty());
        QCOMPARE(seen, errorNumber);
        QString error;
        QVERIFY(hashOfFile(path, QCryptographicHash::Sha256, &error).isEmpty());
        // Both values go into one arg() call, which fills the places together, so a percent sign
        // in the path is not taken for another place marker.
        QCOMPARE(error, QString("Cannot open: %1 (%2)").arg(path, reason));
    }

    // A file the account may not read gives the system's reason, not only its path.
    void aRefusedFileNamesTheSystemsReason()
    {
        // Root may read a file whatever its mode, so the refusal shows only under an account
        // without root's rights.
        const OtherAccount other;
        QVERIFY(other.isValid());
        const QString path = other.folder() + QStringLiteral("/locked.bin");
        // The file is made inside the run so that it belongs to the other account. What was seen
        // comes back as one string, and a broken setup shows up in the comparison as "<no
        // fixture>".
        const QString seen = other.run([path] {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write("a") != 1)
                return QStringLiteral("<no fixture>");
            file.close();
            // The owner keeps write permission only, so opening the file for reading fails with
            // EACCES even for the account that made it.
            QFile::setPermissions(path, QFileDevice::WriteOwner);
            int errorNumber = 0;
            QString error;
            hashOfFile(path, QCryptographicHash::Md5, &error, nullptr, nullptr, nullptr, &errorNumber);
            return QStringLiteral("%1 %2").arg(errorNumber == EACCES ? "EACCES" : "other", error);
        });
        QCOMPARE(seen, QStringLiteral("EACCES Cannot open: %1 (Permission denied)").arg(path));
    }

    void aRaisedFlagGivesNoDigest()
    {
        // The flag is up before either call starts. The file itself is readable, so an empty
        // digest can only come from the cancel.
        CancelFlag cancel(true);
        const QString path = writeFile("readable", "123456789");
        QVERIFY(crc32OfFile(path, &cancel).isEmpty());
        QString error;
        QVERIFY(hashOfFile(path, QCryptographicHash::Sha256, &error, nullptr, &cancel).isEmpty());
        QVERIFY(error.isEmpty()); // cancelled, not failed
    }

    // Progress counts the bytes read against the file's size, after each block; the first
    // report of a run is always passed on.
    void progressCountsTheBytesRead()
    {
        const QString path = writeFile("three-blocks", QByteArray(3 * kFileBlockSize + 1, 'p'));
        // The same checks run twice, first for the hash and then for the CRC, with a new list and
        // a new RunProgress for each.
        for (int crc = 0; crc < 2; ++crc) {
            QList<int> shown;
            RunProgress progress([&shown](int percent) { shown << percent; });
            const QByteArray digest = crc ? crc32OfFile(path, nullptr, nullptr, &progress)
                                          : hashOfFile(path, QCryptographicHash::Md5, nullptr, nullptr, nullptr,
                                                       &progress);
            QVERIFY(!digest.isEmpty());
            QVERIFY(!shown.isEmpty());
            // One block of three blocks and a byte is just over 33.3 percent, shown as 33. Later
            // values are only checked not to fall, since not every report need reach the callback.
            QCOMPARE(shown.first(), 33);
            QVERIFY(std::is_sorted(shown.cbegin(), shown.cend()));
        }
    }

    // The flag goes up (or stays down) as the first block is reported done: the reader must
    // notice it at the next block.
    void aFlagRaisedDuringTheRunGivesNoDigest_data()
    {
        // The rows with the flag down are the control: the same file and callback must then give
        // the full digest, so the empty one is due to the flag.
        QTest::addColumn<bool>("raise");
        QTest::addColumn<bool>("crc");
        QTest::newRow("flag left down") << false << true;
        QTest::newRow("flag raised after the first block") << true << true;
        QTest::newRow("hash, flag left down") << false << false;
        QTest::newRow("hash, flag raised after the first block") << true << false;
    }
    void aFlagRaisedDuringTheRunGivesNoDigest()
    {
        QFETCH(bool, raise);
        QFETCH(bool, crc);
        // One full block with "tail" behind it leaves four bytes to read after the first report,
        // and so a next block at which the flag can be noticed.
        const QByteArray head(kFileBlockSize, 'x');
        CancelFlag cancel(false);
        // The percentage is ignored; the callback serves only as a hook that runs in the middle of
        // the read.
        RunProgress progress([&cancel, raise](int) { cancel = raise; });
        const QString path = writeFile(QString("%1-%2").arg(raise ? "raised" : "down", crc ? "crc" : "hash"),
                                       head + "tail");
        if (crc) {
            QCOMPARE(crc32OfFile(path, &cancel, nullptr, &progress),
                     raise ? QByteArray() : bigEndian(bitwiseCrc32(head + "tail")));
        } else {
            QCOMPARE(hashOfFile(path, QCryptographicHash::Sha256, nullptr, nullptr, &cancel, &progress),
                     raise ? QByteArray() : QCryptographicHash::hash(head + "tail", QCryptographicHash::Sha256));
        }
    }

    // A file that is a named pipe by the time it is read (whatever bytes name it) gives no digest,
    // at once: its open would wait for a writer where no cancel reaches it.
    void aNamedPipeGivesNoDigestAtOnce_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("crc");
        QTest::newRow("CRC-32") << QByteArray("pipe") << true;
        QTest::newRow("CRC-32, a name that is not UTF-8") << QByteArray("pipe-\xe9") << true;
        QTest::newRow("hash") << QByteArray("pipe") << false;
        QTest::newRow("hash, a name that is not UTF-8") << QByteArray("pipe-\xe9") << false;
    }
    void aNamedPipeGivesNoDigestAtOnce()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, crc);
        const WaitingPipe pipe(QDir(m_dir.path()), name);
        QVERIFY(pipe.made());
        const QString path = fileSystemString(pipe.bytes());
        // Starts with text, so the comparison with an empty array fails if the call never stores a
        // result.
        QByteArray digest = "unset";
        int errorNumber = 0;
        QString error;
        QVERIFY(pipe.endsWithoutWaiting([&] {
            digest = crc ? crc32OfFile(path, nullptr, nullptr, nullptr, &errorNumber)
                         : hashOfFile(path, QCryptographicHash::Md5, &error, nullptr, nullptr, nullptr, &errorNumber);
        }));
        QCOMPARE(digest, QByteArray());
        // The open of a pipe without a writer would block rather than return an error, so EINVAL
        // marks a pipe that was recognised and turned away.
        QCOMPARE(errorNumber, EINVAL);
        // The CRC call above takes no error text, so the message is checked for the hash alone.
        if (!crc)
            QVERIFY2(error.startsWith("Cannot open: "), qPrintable(error));
    }

    // Reading our own memory from address 0 fails after a successful open: the digest stays the
    // one of the bytes read before the error, and the caller is told.
    void aReadErrorEndsLikeTheEndOfTheFile()
    {
        const QString path = "/proc/self/mem";
        QFile probe(path);
        // The probe keeps a refused open, which gives no digest at all, apart from the failed read
        // this test is about.
        if (!probe.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            QSKIP("this system does not let a process open its own memory");
        bool readFailed = false;
        // No byte was read before the error, so the CRC is that of empty input. The digest looks
        // just like an empty file's, and only readFailed tells the two apart.
        QCOMPARE(crc32OfFile(path, nullptr, &readFailed).toHex(), QByteArray("00000000"));
        QVERIFY(readFailed);
        QCOMPARE(hashOfFile(path, QCryptographicHash::Md5, nullptr),
                 QCryptographicHash::hash(QByteArray(), QCryptographicHash::Md5));
        // Lowered again, so the hash call has to raise the flag itself.
        readFailed = false;
        QString error;
        QCOMPARE(hashOfFile(path, QCryptographicHash::Sha256, &error, &readFailed),
                 QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha256));
        QVERIFY(readFailed);
        // The error text stays empty because the open succeeded; a failed read is told through the
        // flag only.
        QVERIFY(error.isEmpty());
    }
};

// The generated moc code needs the full class definition, so its include stays at the end of the
// source file.
QTEST_GUILESS_MAIN(TestFileDigest)
#include "tst_filedigest.moc"
