#include "core/DifferenceSteps.h"

#include <QTest>

Q_DECLARE_METATYPE(DifferenceEnds)

// Where Next and Previous land, at either end stopping or wrapping. -1 in the table: no step.
class TestDifferenceSteps : public QObject
{
    Q_OBJECT

private slots:
    void steps_data()
    {
        QTest::addColumn<DifferenceEnds>("ends");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        for (const DifferenceEnds ends : {DifferenceEnds::Stop, DifferenceEnds::Wrap}) {
            const bool wrap = ends == DifferenceEnds::Wrap;
            const char* name = wrap ? "wrap: " : "stop: ";
            QTest::newRow(qPrintable(name + QStringLiteral("empty"))) << ends << -1 << 0 << -1 << -1;
            QTest::newRow(qPrintable(name + QStringLiteral("before the first"))) << ends << -1 << 3 << 0 << (wrap ? 2 : 0);
            QTest::newRow(qPrintable(name + QStringLiteral("on the first"))) << ends << 0 << 3 << 1 << (wrap ? 2 : 0);
            QTest::newRow(qPrintable(name + QStringLiteral("between"))) << ends << 1 << 3 << 2 << 0;
            QTest::newRow(qPrintable(name + QStringLiteral("on the last"))) << ends << 2 << 3 << (wrap ? 0 : 2) << 1;
            QTest::newRow(qPrintable(name + QStringLiteral("on the only one"))) << ends << 0 << 1 << 0 << 0;
            // A current index left over from a longer list than the one now held: a step back
            // lands on the last difference there is, never past it.
            QTest::newRow(qPrintable(name + QStringLiteral("after the last"))) << ends << 5 << 3 << (wrap ? 0 : 2) << 2;
        }
    }

    void steps()
    {
        QFETCH(DifferenceEnds, ends);
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(int, next);
        QFETCH(int, previous);
        QCOMPARE(nextDifference(current, count, ends).value_or(-1), next);
        QCOMPARE(previousDifference(current, count, ends).value_or(-1), previous);
    }
};

QTEST_GUILESS_MAIN(TestDifferenceSteps)
#include "tst_differencesteps.moc"
