// The figures a running folder walk shows beside its status: the noun follows the count it names.

#include "core/RunCounts.h"

#include <QLocale>
#include <QTest>

// Each row gives the entries done and in total, then the bytes done and in total, and the text
// that runFiguresText makes of them.
class TestRunCounts : public QObject
{
    Q_OBJECT

private slots:
    // Counts are grouped as the user's locale groups them.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void figuresText_data()
    {
        QTest::addColumn<qint64>("entriesDone");
        QTest::addColumn<qint64>("entriesTotal");
        QTest::addColumn<qint64>("bytesDone");
        QTest::addColumn<qint64>("bytesTotal");
        QTest::addColumn<QString>("text");
        // A total of 0 stands for not known, so the count is shown alone, without an "of".
        QTest::newRow("one entry, total unknown") << 1LL << 0LL << 0LL << 0LL << "1 entry";
        QTest::newRow("entries, total unknown") << 2048LL << 0LL << 0LL << 0LL << "2,048 entries";
        // With a known total the noun follows the total and not the count done: 0 of 1 entry, but
        // 1 of 3 entries.
        QTest::newRow("none of one entry") << 0LL << 1LL << 0LL << 0LL << "0 of 1 entry";
        // Once the count reaches the total, the "of" part is dropped.
        QTest::newRow("one of one entry, done") << 1LL << 1LL << 0LL << 0LL << "1 entry";
        QTest::newRow("one of three entries") << 1LL << 3LL << 0LL << 0LL << "1 of 3 entries";
        // The byte figures appear only with a byte total above 0; 2048 bytes make 2.00 KB, at 1024
        // to the KB.
        QTest::newRow("none of one entry, with bytes") << 0LL << 1LL << 0LL << 2048LL << "0 of 1 entry, 0 B of 2.00 KB";
        QTest::newRow("two of three entries, with bytes")
            << 2LL << 3LL << 1024LL << 2048LL << "2 of 3 entries, 1.00 KB of 2.00 KB";
    }
    void figuresText()
    {
        QFETCH(qint64, entriesDone);
        QFETCH(qint64, entriesTotal);
        QFETCH(qint64, bytesDone);
        QFETCH(qint64, bytesTotal);
        QFETCH(QString, text);
        QCOMPARE(runFiguresText({entriesDone, entriesTotal, bytesDone, bytesTotal}), text);
    }
};

QTEST_GUILESS_MAIN(TestRunCounts)
#include "tst_runcounts.moc"
