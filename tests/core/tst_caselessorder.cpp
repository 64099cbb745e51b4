// The lists' order without regard to case: the quick comparison for ASCII must order every pair
// as Qt's own comparison without case does, across the places where its short cut ends.

#include "core/CaselessOrder.h"

#include <QTest>

namespace {

int signOf(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

class TestCaselessOrder : public QObject
{
    Q_OBJECT

private slots:
    void ordersAsQtDoes_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("letters of two cases") << "readme.TXT" << "README.txt";
        QTest::newRow("a letter beside a sign between the cases") << "a_b" << "aBb";
        QTest::newRow("capital beside a sign after the small letters") << "Z" << "{";
        QTest::newRow("a prefix") << "dir/" << "DIR/file";
        QTest::newRow("digits and a dot") << "f10.txt" << "F1.txt";
        QTest::newRow("accented capital against small") << u"\u00C9t\u00E9"_qs << u"\u00E9T\u00C9"_qs;
        QTest::newRow("accented against plain after a case difference") << u"Ab\u00E9"_qs << u"aBe"_qs;
        QTest::newRow("sharp s against ss") << u"stra\u00DFe"_qs << "STRASSE";
        QTest::newRow("Greek sigma forms") << u"\u03A3\u03BF"_qs << u"\u03C3\u03BF"_qs;
        QTest::newRow("a letter of two code units") << u"x\U00010400"_qs << u"X\U00010428"_qs;
        QTest::newRow("two code units against a plain letter") << u"x\U00010400"_qs << "xz";
        QTest::newRow("empty against text") << "" << "a";
    }

    void ordersAsQtDoes()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        const int expected = signOf(QString::compare(left, right, Qt::CaseInsensitive));
        QCOMPARE(signOf(compareWithoutCase(left, right)), expected);
        QCOMPARE(signOf(compareWithoutCase(right, left)), -expected);
        QCOMPARE(compareWithoutCase(left, left), 0);
    }

    // Texts equal but for case keep one order whatever order they came in: the exact text decides.
    void sortsTiesByTheExactText()
    {
        QStringList texts{"b.txt", "A.txt", "B.txt", "a.txt", "_.txt", u"\u00E9.txt"_qs, u"\u00C9.txt"_qs};
        QStringList reversed(texts.rbegin(), texts.rend());
        sortWithoutCase(&texts);
        sortWithoutCase(&reversed);
        QCOMPARE(texts, (QStringList{"_.txt", "A.txt", "a.txt", "B.txt", "b.txt", u"\u00C9.txt"_qs, u"\u00E9.txt"_qs}));
        QCOMPARE(reversed, texts);
    }
};

QTEST_APPLESS_MAIN(TestCaselessOrder)
#include "tst_caselessorder.moc"
