/*
 * Checks how two files are compared in rows of 16 bytes, from single reads up to the finished
 * outcome. Most tests write generated bytes to a temporary folder, alter one side at chosen
 * offsets, and expect exactly the row numbers those offsets fall into. The comparison runs at two
 * levels: binaryCompareWorker takes paths and also gives the summary or a failure text, while
 * scan() runs scanDiffRows on sources the test opened itself. The remaining tests cover the
 * limits: the cap on stored rows, reads at the edge of a file, cancelling, a file cut short while
 * mapped, and offsets far past 4 GiB.
 */
#include "content/engine/BinaryCompareWorker.h"
#include "content/engine/BinaryDiffScan.h"
#include "content/engine/BinaryFileSource.h"
#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

#include <sys/stat.h>

namespace {

// The 64-bit type matters: 128LL * 1024 * MiB further down would not fit an int.
constexpr qint64 MiB = 1024 * 1024;

// Content in which no byte is zero and no two neighbours are equal, so that a shifted, zeroed or
// flipped row never matches by chance.
QByteArray pattern(qint64 size)
{
    // The bytes can start uninitialized because the loop writes every one of them. A byte depends
    // only on its index, so a shorter pattern is a prefix of a longer one.
    QByteArray bytes(size, Qt::Uninitialized);
    // The values run from 1 to 251 and repeat after 251 bytes. Neighbours are 7 apart modulo 251:
    // the bytes start 1, 8, 15, and index 36 wraps round to 2.
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(1 + (i * 7) % 251);
    return bytes;
}

// Consecutive row numbers beginning at first: rowRange(2, 5) gives 2, 3, 4, 5, 6. A count of zero
// gives an empty list.
QList<qint64> rowRange(qint64 first, qint64 count)
{
    QList<qint64> rows;
    for (qint64 i = 0; i < count; ++i)
        rows << first + i;
    return rows;
}

// Gathers the three output arguments of scanDiffRows. The count can exceed the size of rows,
// because rows stops growing at the cap while counting goes on.
struct ScanOutput
{
    QList<qint64> rows;
    qint64 count = 0;
    bool capped = false;
};

// Starts from a fresh ScanOutput on each call, so repeated scans of the same sources never add to
// an earlier result.
ScanOutput scan(const BinaryFileSource& left, const BinaryFileSource& right, const CancelFlag* cancel = nullptr)
{
    ScanOutput out;
    scanDiffRows(left, right, out.rows, out.count, out.capped, cancel);
    return out;
}

} // namespace

Q_DECLARE_METATYPE(BinaryFileSource::Access)

class TestBinaryDiffScan : public QObject
{
    Q_OBJECT

private slots:
    // The flipped and inserted columns hold byte offsets in the right file, with -1 for no
    // insertion, while diffRows holds row numbers, which are offset / 16. The row count is the
    // longer size divided by 16 and rounded up, so 100 bytes make 7 rows.
    void rowsAndSummary_data()
    {
        QTest::addColumn<qint64>("leftSize");
        QTest::addColumn<qint64>("rightSize");
        QTest::addColumn<QList<qint64>>("flippedInRight");
        QTest::addColumn<qint64>("insertedInRight");
        QTest::addColumn<qint64>("rowCount");
        QTest::addColumn<QList<qint64>>("diffRows");
        QTest::addColumn<QString>("summary");

        const QString identical = "Compare done: files are identical";
        // Each count with its noun, singular for one.
        const auto differ = [](qint64 left, qint64 right, qint64 diffs, int rate) {
            const auto counted = [](qint64 count, const char* noun) {
                return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(noun)).arg(QLatin1String(count == 1 ? "" : "s"));
            };
            // The three counted texts go in with one call, so a percent sign in one could not be
            // taken for a placeholder; the rate then fills %4 and the last % stays as text. The
            // rate is given by hand as a whole number: 5 of 7 rows is 71, and 1 of 196608 is 0
            // although the files differ.
            return QStringLiteral("Compare done: left %1, right %2, %3 | diff rate: %4%")
                .arg(counted(left, "byte"), counted(right, "byte"), counted(diffs, "diff"))
                .arg(rate);
        };
        const QList<qint64> none;
        QTest::newRow("two empty files") << 0LL << 0LL << none << -1LL << 0LL << none << identical;
        QTest::newRow("identical with a partial last row") << 100LL << 100LL << none << -1LL << 7LL << none << identical;
        // Bytes 10 and 11 exist only on the right, and a byte without a counterpart makes its row
        // differ.
        QTest::newRow("left ends two bytes early in the only row")
            << 10LL << 12LL << none << -1LL << 1LL << QList<qint64>{0} << differ(10, 12, 1, 100);
        QTest::newRow("one byte against none")
            << 1LL << 0LL << none << -1LL << 1LL << QList<qint64>{0} << differ(1, 0, 1, 100);
        QTest::newRow("left empty, right one byte past a row")
            << 0LL << 17LL << none << -1LL << 2LL << QList<qint64>{0, 1} << differ(0, 17, 2, 100);
        // The left ends inside row 2, which covers bytes 32 to 47, so rows 0 and 1 match and rows
        // 2 to 6 differ: 5 of 7.
        QTest::newRow("right runs on for five rows")
            << 40LL << 100LL << none << -1LL << 7LL << rowRange(2, 5) << differ(40, 100, 5, 71);
        QTest::newRow("3 MiB differing in the last byte")
            << 3 * MiB << 3 * MiB << QList<qint64>{3 * MiB - 1} << -1LL << 196608LL << QList<qint64>{196607}
            << differ(3 * MiB, 3 * MiB, 1, 0);
        // 1 MiB is 65536 whole rows, so the last 5 bytes form row 65536 and the byte at MiB + 2
        // lies in it. The next case flips the byte just before that row.
        QTest::newRow("1 MiB + 5 differing in the partial last row")
            << MiB + 5 << MiB + 5 << QList<qint64>{MiB + 2} << -1LL << 65537LL << QList<qint64>{65536}
            << differ(MiB + 5, MiB + 5, 1, 0);
        QTest::newRow("1 MiB + 5 differing in the last whole row")
            << MiB + 5 << MiB + 5 << QList<qint64>{MiB - 1} << -1LL << 65537LL << QList<qint64>{65535}
            << differ(MiB + 5, MiB + 5, 1, 0);
        // The flipped offsets come in pairs around an edge: 65535 and 65536 fall into rows 4095
        // and 4096, MiB - 1 and MiB into rows 65535 and 65536. The last one, 2 * MiB + 33, is in
        // row 131072 + 2, the partial row at the end.
        QTest::newRow("bytes on both sides of block and stride edges")
            << 2 * MiB + 40 << 2 * MiB + 40 << QList<qint64>{0, 65535, 65536, MiB - 1, MiB, 2 * MiB + 33} << -1LL
            << 131075LL << QList<qint64>{0, 4095, 4096, 65535, 65536, 131074}
            << differ(2 * MiB + 40, 2 * MiB + 40, 6, 0);
        // Large enough that blocks are scanned on several threads: rows at the edges of what
        // each thread and each batch of blocks covers still come out once and in order.
        QTest::newRow("edges of the blocks other threads scan")
            << 40 * MiB + 40 << 40 * MiB + 40
            << QList<qint64>{8 * MiB - 1, 8 * MiB, 32 * MiB - 1, 32 * MiB, 40 * MiB + 33} << -1LL << 2621443LL
            << QList<qint64>{524287, 524288, 2097151, 2097152, 2621442}
            << differ(40 * MiB + 40, 40 * MiB + 40, 5, 0);
        // The right file keeps 3 bytes of row 2359296 (36 MiB / 16), so that row differs as well
        // as the 262146 after it. With the flipped byte at 16 MiB, row 1048576, that makes 262148
        // differing rows, 10 percent of 2621443.
        QTest::newRow("right ends inside the second batch of blocks")
            << 40 * MiB + 40 << 36 * MiB + 3 << QList<qint64>{16 * MiB} << -1LL << 2621443LL
            << QList<qint64>{1048576} + rowRange(2359296, 262147)
            << differ(40 * MiB + 40, 36 * MiB + 3, 262148, 10);
        // Offsets 17 and 30 both lie in row 1, so one of four rows differs.
        QTest::newRow("two changes in one row count once")
            << 64LL << 64LL << QList<qint64>{17, 30} << -1LL << 4LL << QList<qint64>{1} << differ(64, 64, 1, 25);
        // Row 0 differs from byte 5 on, and each later row is compared with its neighbour's bytes,
        // which pattern() never repeats side by side. The 4097th byte adds row 256, which exists
        // only on the right.
        QTest::newRow("a byte inserted near the start shifts every later row")
            << 4096LL << 4097LL << none << 5LL << 257LL << rowRange(0, 257) << differ(4096, 4097, 257, 100);
    }

    void rowsAndSummary()
    {
        QFETCH(qint64, leftSize);
        QFETCH(qint64, rightSize);
        QFETCH(QList<qint64>, flippedInRight);
        QFETCH(qint64, insertedInRight);
        QFETCH(qint64, rowCount);
        QFETCH(QList<qint64>, diffRows);
        QFETCH(QString, summary);

        QTemporaryDir dir;
        const QByteArray left = pattern(leftSize);
        // Cutting the longer pattern down gives a right file that agrees with the left over their
        // whole common length, so that only the sizes and the later changes cause differences.
        QByteArray right = pattern(qMax(leftSize, rightSize)).left(int(rightSize));
        // An insertion rebuilds the right side from the left one, one byte longer; rightSize then
        // serves only as the expected size, 4097 for 4096.
        if (insertedInRight >= 0)
            right = pattern(leftSize).insert(int(insertedInRight), '\x01');
        // Inverting all bits never gives the same byte back, so a flipped offset is sure to
        // differ.
        for (qint64 at : flippedInRight)
            right[at] = char(~right[at]);
        const QString leftPath = writeTestFile(dir, "left.bin", left);
        const QString rightPath = writeTestFile(dir, "right.bin", right);
        QVERIFY(!leftPath.isEmpty() && !rightPath.isEmpty());

        const BinaryCompareOutcome outcome = binaryCompareWorker(leftPath, rightPath, nullptr);
        // The outcome holds either a result or a failure text, so the text is shown when the
        // result is absent. The checks below dereference the result and rely on this line to
        // return first.
        QVERIFY2(outcome.result, qPrintable(outcome.failure));
        QCOMPARE(outcome.result->rowCount, rowCount);
        QCOMPARE(outcome.result->diffRows, diffRows);
        QCOMPARE(outcome.result->summary, summary);
        QCOMPARE(outcome.result->paths[Side::Left], leftPath);
        QCOMPARE(outcome.result->paths[Side::Right], rightPath);
        QVERIFY(!outcome.result->cancelled);
        // The result carries both sources along, still open with their sizes after the worker has
        // returned.
        QCOMPARE(outcome.result->sources[Side::Left].size(), leftSize);
        QCOMPARE(outcome.result->sources[Side::Right].size(), rightSize);

        // The same rows whichever way the bytes are held, and whichever side is which.
        for (auto access : {BinaryFileSource::Access::MapWhenPossible, BinaryFileSource::Access::WithoutMapping}) {
            BinaryFileSource a;
            BinaryFileSource b;
            QVERIFY(a.open(leftPath, access));
            QVERIFY(b.open(rightPath, access));
            // An empty file is never mapped, even when mapping is asked for, and must still open
            // and scan like the others.
            QCOMPARE(a.isMapped(), access == BinaryFileSource::Access::MapWhenPossible && leftSize > 0);
            QCOMPARE(scan(a, b).rows, diffRows);
            const ScanOutput swapped = scan(b, a);
            QCOMPARE(swapped.rows, diffRows);
            QCOMPARE(swapped.count, qint64(diffRows.size()));
            QVERIFY(!swapped.capped);
        }
    }

    // The flag turns on only when a row had to be left out: a list filled to exactly the cap is
    // complete and is not reported as capped.
    void diffListCap_data()
    {
        QTest::addColumn<qint64>("differingRows");
        QTest::addColumn<bool>("leftEmpty");
        QTest::addColumn<bool>("capped");

        QTest::newRow("exactly the cap, every row flipped") << kMaxStoredDiffRows << false << false;
        QTest::newRow("one past the cap, every row flipped") << kMaxStoredDiffRows + 1 << false << true;
        QTest::newRow("past the cap behind the end of an empty file") << kMaxStoredDiffRows + 3 << true << true;
    }

    void diffListCap()
    {
        QFETCH(qint64, differingRows);
        QFETCH(bool, leftEmpty);
        QFETCH(bool, capped);

        QTemporaryDir dir;
        const QByteArray right = pattern(differingRows * kBinaryRowBytes);
        QByteArray left;
        if (!leftEmpty) {
            // The copy shares its data with right until the loop writes to it; then it detaches,
            // so right keeps the original bytes and every row differs.
            left = right;
            for (char& c : left)
                c = char(~c);
        }
        const QString leftPath = writeTestFile(dir, "left.bin", left);
        const QString rightPath = writeTestFile(dir, "right.bin", right);
        BinaryFileSource a;
        BinaryFileSource b;
        QVERIFY(a.open(leftPath) && b.open(rightPath));
        const ScanOutput out = scan(a, b);
        // The count covers all differing rows even when the list is cut off, so it is compared
        // with differingRows and the list size with the smaller of the two.
        QCOMPARE(out.count, differingRows);
        QCOMPARE(out.capped, capped);
        QCOMPARE(qint64(out.rows.size()), qMin(differingRows, kMaxStoredDiffRows));
        QCOMPARE(out.rows.first(), 0);
        // With every row differing, the stored list must be 0, 1, 2 and so on without gaps: the
        // cap keeps the first rows and drops the later ones.
        QCOMPARE(out.rows.last(), qint64(out.rows.size() - 1));

        const BinaryCompareOutcome outcome = binaryCompareWorker(leftPath, rightPath, nullptr);
        QVERIFY(outcome.result);
        // The number is written out here while the row counts above come from kMaxStoredDiffRows,
        // so a change of the cap needs this text changed too.
        QCOMPARE(outcome.result->summary.endsWith(" | diff list capped at 2000000 for navigation"), capped);
    }

    // A read succeeds only when the whole range lies inside the file. With 10 bytes, 4 bytes from
    // offset 6 end exactly at the end and pass, while 4 bytes from offset 7 would need an eleventh
    // and fail rather than come back short.
    void openAndReadLimits()
    {
        QTemporaryDir dir;
        const QString path = writeTestFile(dir, "ten.bin", pattern(10));
        BinaryFileSource source;
        QVERIFY(source.open(path));
        QCOMPARE(source.size(), 10);
        char buffer[16] = {};
        QVERIFY(source.readAt(6, buffer, 4));
        QCOMPARE(QByteArray(buffer, 4), pattern(10).mid(6));
        QVERIFY(!source.readAt(7, buffer, 4));
        QVERIFY(!source.readAt(-1, buffer, 1));
        QVERIFY(!source.readAt(0, nullptr, 1));
        // An empty range equals any other empty range, whatever bytes lie at the two offsets.
        QVERIFY(rangesEqual(source, 3, source, 9, 0));
        QVERIFY(rangesEqual(source, 2, source, 2, 8));
        // The second range would end at 11, one past the file, and the bytes are shifted by one as
        // well; either is enough for a false answer.
        QVERIFY(!rangesEqual(source, 2, source, 3, 8));

        // Moving hands the open file over and leaves the old object closed with size 0, ready to
        // be opened again, as the last two checks do.
        BinaryFileSource moved(std::move(source));
        QCOMPARE(source.size(), 0);
        QVERIFY(!source.isOpen());
        QVERIFY(moved.readAt(0, buffer, 10));
        moved.reset();
        QVERIFY(!moved.isOpen());
        QVERIFY(!moved.readAt(0, buffer, 1));

        QVERIFY(!source.open(dir.filePath("missing.bin")));
        QVERIFY(!source.open(dir.path()));
    }

    // The temporary folder is not known while the table is built, so %dir stands for it and
    // runFailures fills it in.
    void runFailures_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("cancelledBefore");
        QTest::addColumn<QString>("failure");

        QTest::newRow("left missing") << "missing.bin" << "a.bin" << false
                                      << "Cannot open left file: %dir/missing.bin (No such file or directory)";
        QTest::newRow("both missing: the left is named")
            << "missing.bin" << "gone.bin" << false
            << "Cannot open left file: %dir/missing.bin (No such file or directory)";
        QTest::newRow("right missing") << "a.bin" << "missing.bin" << false
                                       << "Cannot open right file: %dir/missing.bin (No such file or directory)";
        QTest::newRow("right is a folder") << "a.bin" << "." << false << "Not a file but a folder: %dir/.";
        // Nothing is opened: the open of a pipe without a writer would block the run for good.
        QTest::newRow("left is a named pipe")
            << "fifo" << "a.bin" << false
            << "Not a regular file (a device, pipe or socket), so it is not opened: %dir/fifo";
        // Both paths name a file that exists, so the raised flag is the only possible cause of the
        // failure.
        QTest::newRow("cancelled before the start") << "a.bin" << "a.bin" << true << "Compare cancelled";
    }

    void runFailures()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, cancelledBefore);
        QFETCH(QString, failure);

        QTemporaryDir dir;
        writeTestFile(dir, "a.bin", pattern(100));
        // The pipe is made for every row of the table, so each one is skipped where pipes cannot
        // be made.
        if (mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600) != 0)
            QSKIP("this file system cannot hold named pipes");
        CancelFlag cancel(cancelledBefore);
        const BinaryCompareOutcome outcome =
            binaryCompareWorker(QDir(dir.path()).filePath(left), QDir(dir.path()).filePath(right), &cancel);
        QVERIFY(!outcome.result);
        QCOMPARE(outcome.failure, QString(failure).replace("%dir", dir.path()));
    }

    void cancelStopsTheScan()
    {
        QTemporaryDir dir;
        // All rows differ, so the count equals the number of rows the scan passed. The 3 extra
        // bytes give 262145 rows, one more than 64 * 4096, so a full scan is no multiple of 4096
        // and needs its own condition below.
        const QByteArray bytes = pattern(4 * MiB + 3);
        QByteArray flipped = bytes;
        for (char& c : flipped)
            c = char(~c);
        BinaryFileSource a;
        BinaryFileSource b;
        QVERIFY(a.open(writeTestFile(dir, "a.bin", bytes)) && b.open(writeTestFile(dir, "b.bin", flipped)));

        CancelFlag raised(true);
        const ScanOutput stopped = scan(a, b, &raised);
        QCOMPARE(stopped.count, 0);
        QVERIFY(stopped.rows.isEmpty());

        // Raised from another thread while the scan runs: it stops on a 4096-row boundary, with
        // every row it passed recorded.
        CancelFlag flag(false);
        ScanOutput midway;
        // Holds the main thread back until the other one is running. The raise may still fall
        // before the first scan, leaving midway empty, or between two scans, leaving a complete
        // one; the conditions below accept both. Up to 50 repeats make it likely to land inside a
        // scan.
        std::atomic_bool started(false);
        std::unique_ptr<QThread> thread(QThread::create([&] {
            started = true;
            for (int i = 0; i < 50 && !flag.load(); ++i)
                midway = scan(a, b, &flag);
        }));
        thread->start();
        while (!started.load())
            QThread::yieldCurrentThread();
        flag.store(true);
        // The thread writes midway through a reference, so it may be read only after wait() has
        // returned true.
        QVERIFY(thread->wait(10000));
        QVERIFY(midway.count % 4096 == 0 || midway.count == binaryRowCount(a.size(), b.size()));
        QCOMPARE(qint64(midway.rows.size()), midway.count);
    }

    // Another process cuts the file short while we hold its mapping: reads past the new end must
    // fail cleanly instead of ending the program with a bus error.
    void fileTruncatedUnderItsMapping_data()
    {
        QTest::addColumn<qint64>("newSize");
        QTest::newRow("to nothing") << 0LL;
        // The rest of the last page of a mapping reads as zeroes beyond the end of the file
        // instead of raising a signal. Since pattern() has no zero byte, those rows cannot match
        // by accident.
        QTest::newRow("inside the first page") << 100LL;
        QTest::newRow("inside a later page") << 5000LL;
        QTest::newRow("inside the second block") << MiB + 70000;
    }

    void fileTruncatedUnderItsMapping()
    {
        QFETCH(qint64, newSize);
        QTemporaryDir dir;
        const QByteArray bytes = pattern(2 * MiB);
        const QString shrinking = writeTestFile(dir, "shrinking.bin", bytes);
        const QString intact = writeTestFile(dir, "intact.bin", bytes);
        BinaryFileSource a;
        BinaryFileSource b;
        QVERIFY(a.open(shrinking) && b.open(intact));
        QVERIFY(a.isMapped());
        // The file is resized through its path, so the source is not told and still holds the
        // mapping of the full 2 MiB.
        QVERIFY(QFile::resize(shrinking, newSize));

        char buffer[16];
        QVERIFY(!a.readAt(2 * MiB - 16, buffer, 16));
        // The offset lies beyond the largest new size, MiB + 70000. The intact file holds the same
        // bytes as the original, so only the failed read can make the ranges unequal.
        QVERIFY(!rangesEqual(a, MiB + 80000, b, MiB + 80000, 1000));
        const ScanOutput out = scan(a, b);
        const qint64 rows = 2 * MiB / 16;
        // Rows differ from the one that contains the cut: a new size of 100 leaves rows 0 to 5
        // whole, and row 6, bytes 96 to 111, is the first to differ.
        QCOMPARE(out.rows, rowRange(newSize / 16, rows - newSize / 16));
        // The size stays the one found at opening, so row numbers do not shift during a scan.
        QCOMPARE(a.size(), 2 * MiB);

        // What is left before the cut still reads as before.
        if (newSize >= 16) {
            QVERIFY(a.readAt(0, buffer, 16));
            QCOMPARE(QByteArray(buffer, 16), bytes.left(16));
        }
    }

    // Files far beyond memory, made sparse so that they cost no disk: offsets past 4 GiB and up to
    // the tool's limit are reached without reading what lies before.
    void farOffsetsOfASparseFile()
    {
        QTemporaryDir dir;
        const qint64 size = 128LL * 1024 * MiB;
        const QString path = dir.filePath("sparse.bin");
        {
            // The inner block closes the file, which flushes the three written bytes before the
            // sources open it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (!file.resize(size))
                QSKIP("this file system cannot hold a sparse file of 128 GiB");
            QVERIFY(file.seek(size - 3));
            QVERIFY(file.write("end", 3) == 3);
        }
        for (auto access : {BinaryFileSource::Access::MapWhenPossible, BinaryFileSource::Access::WithoutMapping}) {
            BinaryFileSource a;
            BinaryFileSource b;
            QVERIFY(a.open(path, access) && b.open(path, access));
            QCOMPARE(a.size(), size);
            char buffer[16];
            QVERIFY(a.readAt(size - 16, buffer, 16));
            // The last row is 13 zero bytes from the hole followed by the three that were written.
            QCOMPARE(QByteArray(buffer + 13, 3), QByteArray("end"));
            QVERIFY(!a.readAt(size - 15, buffer, 16));
            // Holes read as zeroes, so two distant stretches are equal.
            QVERIFY(rangesEqual(a, 5LL * 1024 * MiB, b, 90LL * 1024 * MiB, 3 * MiB));
            // An offset cut to 32 bits would turn size - 16 into 4 GiB - 16, which lies in the
            // hole and would wrongly compare equal to the start.
            QVERIFY(!rangesEqual(a, size - 16, b, 0, 16));
        }
    }
};

// Runs with a QCoreApplication only, so no display is needed. The moc file is included because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestBinaryDiffScan)
#include "tst_binarydiffscan.moc"
