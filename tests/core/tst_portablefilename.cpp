// A file name proposed from a name the user sees must be one every system accepts.

#include "core/PortableFileName.h"

#include <QTest>

class TestPortableFileName : public QObject
{
    Q_OBJECT

private slots:
    void forbiddenCharactersGo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("portable");
        // Each forbidden character gets its own underscore and the dashes stay, so the four
        // characters <--> become _--_.
        QTest::newRow("compare arrow") << QStringLiteral("L <--> R") << QStringLiteral("L _--_ R");
        // The colon and the backslash stand side by side and are not merged into one underscore,
        // hence C__a_b.
        QTest::newRow("drive and folders") << QStringLiteral("C:\\a/b") << QStringLiteral("C__a_b");
        QTest::newRow("question, star, quote, bar") << QStringLiteral("what? *all* \"x\" |")
                                                    << QStringLiteral("what_ _all_ _x_ _");
        QTest::newRow("control character") << QStringLiteral("a\tb") << QStringLiteral("a_b");
        // The end is trimmed instead of replaced: the blank goes and then the dot it uncovers,
        // which leaves v1.
        QTest::newRow("trailing dot and blank") << QStringLiteral("v1. ") << QStringLiteral("v1");
        QTest::newRow("device name") << QStringLiteral("con") << QStringLiteral("con_");
        // The underscore goes after the stem and before the suffix, since LPT1.log_ would still
        // have the device name as its stem.
        QTest::newRow("device name with a suffix") << QStringLiteral("LPT1.log") << QStringLiteral("LPT1_.log");
        QTest::newRow("a longer name is no device") << QStringLiteral("console") << QStringLiteral("console");
        QTest::newRow("accents and dashes stay") << QStringLiteral("été 2024 - a") << QStringLiteral("été 2024 - a");
    }
    void forbiddenCharactersGo()
    {
        QFETCH(QString, name);
        QFETCH(QString, portable);
        QCOMPARE(portableFileName(name), portable);
    }
};

QTEST_GUILESS_MAIN(TestPortableFileName)
#include "tst_portablefilename.moc"
