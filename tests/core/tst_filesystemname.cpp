/*
 * Checks the round trip of file names from raw bytes to a QString and back, and the ways such a
 * string is made readable. Bytes that are no valid UTF-8 must survive fileSystemString and
 * fileSystemBytes unchanged, and they show up as \xNN only once the string goes through a display
 * function. The tables therefore give the input as bytes and convert it first, so a display check
 * also leans on that conversion.
 */
#include "core/ControlCharacter.h"
#include "core/FileSystemName.h"

#include <QTest>

class FileSystemNameTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ascii") << QByteArray("notes.txt") << "notes.txt";
        QTest::newRow("utf-8 accent") << QByteArray("caf\xc3\xa9") << QString::fromUtf8("caf\xc3\xa9");
        QTest::newRow("latin-1 accent") << QByteArray("caf\xe9") << "caf\\xE9";
        QTest::newRow("a stray byte") << QByteArray("\xff") << "\\xFF";
        // C0 AF is an overlong form of the slash. Decoded leniently it would put a path separator
        // into the name, so both bytes have to stay stray ones. The literal is split because a
        // following b would be read as part of the hex escape.
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf" "b") << "a\\xC0\\xAFb";
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << "\\xED\\xA0\\x80";
        // E2 82 begins a three-byte character whose last byte is absent; each of the two bytes is
        // escaped by itself.
        QTest::newRow("cut sequence") << QByteArray("x\xe2\x82") << "x\\xE2\\x82";
        QTest::newRow("multi-byte stretches on both sides of stray bytes")
            << QByteArray("\xc3\xa9t\xe9\xff\xe2\x82\xac")
            << QString::fromUtf8("\xc3\xa9t") + "\\xE9\\xFF" + QString::fromUtf8("\xe2\x82\xac");
        // EF BF BD is valid UTF-8 for U+FFFD, so it is shown as that character and not escaped. It
        // is also the one input that roundTrip exempts from its last check.
        QTest::newRow("replacement character itself") << QByteArray("\xef\xbf\xbd") << QString(QChar(0xFFFD));
        // A carriage return would show as nothing; a line feed shows as the break it is.
        QTest::newRow("carriage return") << QByteArray("cr\rname.txt") << "cr\\x0Dname.txt";
        QTest::newRow("line feed") << QByteArray("new\nline.txt") << "new\nline.txt";
    }

    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const QString text = fileSystemString(bytes);
        QCOMPARE(fileSystemBytes(text), bytes);
        QCOMPARE(readableFileSystemName(text), shown);
        // A name that is not UTF-8 never reads as the replacement character's name.
        if (bytes != QByteArray("\xef\xbf\xbd"))
            QVERIFY(!text.contains(QChar(0xFFFD)));
    }

    // A name shown in a log line or a list row stays on one line.
    void oneLineNames_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("notes.txt") << "notes.txt";
        // Unlike readableFileSystemName, which leaves a line feed as it is, the one-line form
        // escapes it as \x0A.
        QTest::newRow("line ends") << QByteArray("a\nb\r\n") << "a\\x0Ab\\x0D\\x0A";
        QTest::newRow("a line end beside a stray byte") << QByteArray("\n\xff") << "\\x0A\\xFF";
        QTest::newRow("tab, bell and DEL") << QByteArray("a\tb\x07" "c\x7f") << "a\\x09b\\x07c\\x7F";
    }
    void oneLineNames()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(oneLineFileSystemName(fileSystemString(bytes)), shown);
    }

    void controlCharactersAreTold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("control");
        QTest::newRow("plain") << "host.example.org" << false;
        QTest::newRow("space and accents") << QString::fromUtf8("caf\xc3\xa9 au lait") << false;
        // A stray byte held in the string does not count as a control character, although a
        // display function would escape it.
        QTest::newRow("a kept byte") << fileSystemString("caf\xe9") << false;
        QTest::newRow("tab") << "a\tb" << true;
        QTest::newRow("line feed") << "a\nb" << true;
        // Built from a QChar, since a literal holding only NUL would end at once and give an empty
        // string.
        QTest::newRow("NUL") << QString(QChar(0)) << true;
        QTest::newRow("unit separator") << QString(QChar(0x1f)) << true;
        QTest::newRow("DEL") << "a" + QString(QChar(0x7f)) << true;
    }
    void controlCharactersAreTold()
    {
        QFETCH(QString, text);
        QFETCH(bool, control);
        QCOMPARE(hasControlCharacter(text), control);
    }

    void differentBytesStayDifferent()
    {
        // Two stray bytes must not collapse into one shared substitute, or two files in a folder
        // could no longer be told apart.
        QVERIFY(fileSystemString("\xff") != fileSystemString("\xfe"));
        QVERIFY(fileSystemString("\xff") != fileSystemString("\xef\xbf\xbd"));
        QCOMPARE(fileSystemBytes(QStringLiteral("plain/path")), QByteArray("plain/path"));
    }
};

QTEST_MAIN(FileSystemNameTest)
#include "tst_filesystemname.moc"
