// A line's text in either width: Latin-1 and UTF-16 forms of one text are equal and hash alike,
// so that a Latin-1 side and a UTF-16 side, or a line and a normalised form of it, get one id.

#include "diff/LineText.h"

#include <QTest>

namespace {

// `text` held as Latin-1 bytes; only for a text of characters up to U+00FF.
QByteArray latin1Of(const QString& text)
{
    return text.toLatin1();
}

QString withoutTrailingSpace(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

class TestLineText : public QObject
{
    Q_OBJECT

private slots:
    void widthsCompareByCharacters_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<bool>("equal");
        QTest::newRow("empty") << QString() << QString() << true;
        QTest::newRow("empty beside one character") << QString() << QStringLiteral("a") << false;
        QTest::newRow("short equal") << QStringLiteral("int x;") << QStringLiteral("int x;") << true;
        QTest::newRow("equal past several words")
            << QStringLiteral("    return someFunction(argument, other) + 42; // why") << QStringLiteral("    return someFunction(argument, other) + 42; // why") << true;
        QTest::newRow("accents above ASCII") << QStringLiteral("caf\u00e9 \u00c9T\u00c9 \u00ff") << QStringLiteral("caf\u00e9 \u00c9T\u00c9 \u00ff") << true;
        QTest::newRow("differ in the first unit") << QStringLiteral("abcdefghij") << QStringLiteral("Xbcdefghij") << false;
        QTest::newRow("differ in the last unit of a word") << QStringLiteral("abcdefgh") << QStringLiteral("abcdefgX") << false;
        QTest::newRow("differ in the tail") << QStringLiteral("abcdefghijk") << QStringLiteral("abcdefghijX") << false;
        QTest::newRow("differ in a high bit") << QStringLiteral("abc\u00e9") << QStringLiteral("abci") << false;
        QTest::newRow("a zero inside") << QString(QStringLiteral("a\0b")) << QString(QStringLiteral("a\0c")) << false;
        QTest::newRow("one text a prefix of the other") << QStringLiteral("abcdefgh") << QStringLiteral("abcdefgh ") << false;
    }

    // Each pair in all four width combinations: same verdict, and equal texts hash alike.
    void widthsCompareByCharacters()
    {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(bool, equal);
        const QByteArray xBytes = latin1Of(x);
        const QByteArray yBytes = latin1Of(y);
        const LineText xForms[] = {LineText(x), LineText(QLatin1StringView(xBytes))};
        const LineText yForms[] = {LineText(y), LineText(QLatin1StringView(yBytes))};
        for (const LineText& xs : xForms) {
            for (const LineText& ys : yForms) {
                QCOMPARE(xs == ys, equal);
                QCOMPARE(xs != ys, !equal);
                QCOMPARE(ys == xs, equal);
                if (equal)
                    QCOMPARE(lineTextHash(xs), lineTextHash(ys));
                else
                    QVERIFY(lineTextHash(xs) != lineTextHash(ys));
            }
            QCOMPARE(xs.toString(), x);
        }
    }

    void unitsAboveLatin1NeverEqualLatin1Text_data()
    {
        QTest::addColumn<QString>("wide");
        QTest::addColumn<QString>("narrow");
        // Each wide text's units, cut to 8 bits, give the narrow one.
        QTest::newRow("CJK") << QStringLiteral("\u4e2d") << QStringLiteral("\u002d");
        QTest::newRow("unit 0x100 beside 0x00") << QStringLiteral("ab\u0100cdefgh") << QString(QStringLiteral("ab\0cdefgh"));
        QTest::newRow("unit 0x141 in a long line") << QStringLiteral("abcdefghijklmno\u0141") << QStringLiteral("abcdefghijklmnoA");
    }

    void unitsAboveLatin1NeverEqualLatin1Text()
    {
        QFETCH(QString, wide);
        QFETCH(QString, narrow);
        const QByteArray bytes = narrow.toLatin1();
        const LineText latin1{QLatin1StringView(bytes)};
        QVERIFY(LineText(wide) != latin1);
        QVERIFY(latin1 != LineText(wide));
        QVERIFY(lineTextHash(LineText(wide)) != lineTextHash(latin1));
        // The same wide text is still equal to itself, and hashes alike, in a copy of its own.
        const QString copy = QString(wide.constData(), wide.size());
        QVERIFY(LineText(wide) == LineText(copy));
        QCOMPARE(lineTextHash(LineText(wide)), lineTextHash(LineText(copy)));
    }

    void trimmingAndSlicingAgreeAcrossWidths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no whitespace") << QStringLiteral("abc");
        QTest::newRow("spaces and tabs") << QStringLiteral(" \t a b \t ");
        QTest::newRow("carriage return at the end") << QStringLiteral("  x  \r");
        QTest::newRow("no-break space is whitespace") << QStringLiteral("\u00a0x\u00a0");
        QTest::newRow("only whitespace") << QStringLiteral(" \t ");
        QTest::newRow("empty") << QString();
    }

    void trimmingAndSlicingAgreeAcrossWidths()
    {
        QFETCH(QString, text);
        const QByteArray bytes = text.toLatin1();
        const LineText wide(text);
        const LineText narrow{QLatin1StringView(bytes)};
        QVERIFY(narrow.isLatin1());
        QVERIFY(!wide.isLatin1());
        const QString chopped = text.endsWith(QLatin1Char('\r')) ? text.chopped(1) : text;
        for (const LineText& line : {wide, narrow}) {
            QCOMPARE(line.size(), text.size());
            QCOMPARE(line.withoutFinalCarriageReturn().toString(), chopped);
            QCOMPARE(line.trimmed().toString(), text.trimmed());
            const LineText start = line.trimmedStart();
            QCOMPARE(line.offsetOf(start), text.size() - start.size());
            QCOMPARE(line.trimmedEnd().toString(), withoutTrailingSpace(text));
            if (!text.isEmpty()) {
                QCOMPARE(line.front(), text.front().unicode());
                QCOMPARE(line.back(), text.back().unicode());
                QCOMPARE(line.sliced(1).toString(), text.sliced(1));
                QCOMPARE(line.chopped(1).toString(), text.chopped(1));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestLineText)
#include "tst_linetext.moc"
