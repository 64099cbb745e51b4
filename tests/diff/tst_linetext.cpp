// A line's text in either width: Latin-1 and UTF-16 forms of one text are equal and hash alike,
// so that a Latin-1 side and a UTF-16 side, or a line and a normalised form of it, get one id.

#include "diff/LineText.h"
#include "diff/WhitespaceRuns.h"

#include <QTest>

#include <algorithm>

namespace {

// `text` held as Latin-1 bytes; only for a text of characters up to U+00FF.
QByteArray latin1Of(const QString& text)
{
    // Characters above U+00FF do not survive this conversion, so a caller with such text would
    // compare against something else.
    return text.toLatin1();
}

// The plain reference for trimmedEnd(), as QString::trimmed() cuts both ends. Emptiness is tested
// first because back() needs a character; a text of nothing but whitespace ends up empty.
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
    // Both texts of a row are also turned into Latin-1 by the test, so the rows use no character
    // above U+00FF. Many lengths lie around eight characters, where a comparison that reads whole
    // words passes on to its tail.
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
        // U+00E9 and "i" are 0xE9 and 0x69, which differ in the top bit of the byte alone: a
        // comparison that masked it would call the two equal.
        QTest::newRow("differ in a high bit") << QStringLiteral("abc\u00e9") << QStringLiteral("abci") << false;
        // The literal's length counts the zero, so both strings have three characters. A
        // comparison that stopped at the zero would see "a" twice.
        QTest::newRow("a zero inside") << QString(QStringLiteral("a\0b")) << QString(QStringLiteral("a\0c")) << false;
        // Eight characters against nine, the first eight equal: the sizes must decide.
        QTest::newRow("one text a prefix of the other") << QStringLiteral("abcdefgh") << QStringLiteral("abcdefgh ") << false;
        // The hash reads the last bytes of a line in several ways, by how many remain: every
        // length up to past two strides, equal, and unequal in the last character or the first.
        const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz\u00e9ABCDEFGHIJKLMN");
        // The source has 41 characters, enough for the longest row, and U+00E9 is its 27th, so the
        // rows from length 27 on contain a byte above ASCII. The "0" put in does not occur in it,
        // so each changed text really differs; at length 1 the first and the last character are
        // the same one.
        for (int length = 1; length <= 40; ++length) {
            const QString text = letters.left(length);
            QString lastChanged = text;
            lastChanged[length - 1] = QLatin1Char('0');
            QString firstChanged = text;
            firstChanged[0] = QLatin1Char('0');
            // Built from pointer and length, the second string is a deep copy, so equality cannot
            // come from both sides sharing one storage.
            QTest::addRow("equal, %d characters", length) << text << QString(text.constData(), length) << true;
            QTest::addRow("last of %d differs", length) << text << lastChanged << false;
            QTest::addRow("first of %d differs", length) << text << firstChanged << false;
        }
    }

    // Each pair in all four width combinations: same verdict, and equal texts hash alike.
    void widthsCompareByCharacters()
    {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(bool, equal);
        // The bytes get names because a QLatin1StringView merely points at them: made from a
        // temporary, the forms below would outlive their characters.
        const QByteArray xBytes = latin1Of(x);
        const QByteArray yBytes = latin1Of(y);
        const LineText xForms[] = {LineText(x), LineText(QLatin1StringView(xBytes))};
        const LineText yForms[] = {LineText(y), LineText(QLatin1StringView(yBytes))};
        for (const LineText& xs : xForms) {
            for (const LineText& ys : yForms) {
                QCOMPARE(xs == ys, equal);
                QCOMPARE(xs != ys, !equal);
                QCOMPARE(ys == xs, equal);
                // Equal hashes for equal texts are a rule that lookups by hash rest on. Different
                // hashes for different texts are not promised by hashing in general; they are
                // expected of these fixed pairs, to show that a change in any tested place reaches
                // the hash.
                if (equal)
                    QCOMPARE(lineTextHash(xs), lineTextHash(ys));
                else
                    QVERIFY(lineTextHash(xs) != lineTextHash(ys));
            }
            // The Latin-1 form must widen back to the same characters.
            QCOMPARE(xs.toString(), x);
        }
    }

    void unitsAboveLatin1NeverEqualLatin1Text_data()
    {
        QTest::addColumn<QString>("wide");
        QTest::addColumn<QString>("narrow");
        // Each wide text's units, cut to 8 bits, give the narrow one.
        QTest::newRow("CJK") << QStringLiteral("\u4e2d") << QStringLiteral("\u002d");
        // 0x0100 cut to eight bits is the zero inside the narrow text, which the explicit literal
        // length keeps as a character.
        QTest::newRow("unit 0x100 beside 0x00") << QStringLiteral("ab\u0100cdefgh") << QString(QStringLiteral("ab\0cdefgh"));
        // 0x0141 cut to eight bits is 0x41, "A". It is the 16th character, so the difference lies
        // at the very end of a longer stretch of equal text.
        QTest::newRow("unit 0x141 in a long line") << QStringLiteral("abcdefghijklmno\u0141") << QStringLiteral("abcdefghijklmnoA");
    }

    void unitsAboveLatin1NeverEqualLatin1Text()
    {
        QFETCH(QString, wide);
        QFETCH(QString, narrow);
        const QByteArray bytes = narrow.toLatin1();
        // The braces are needed: with parentheses this line would declare a function taking a
        // parameter named bytes.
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
        // The carriage return is whitespace as well, so the two cuts differ: trimmedEnd() leaves "
        // x", while withoutFinalCarriageReturn() takes off one character and leaves "  x  ".
        QTest::newRow("carriage return at the end") << QStringLiteral("  x  \r");
        QTest::newRow("no-break space is whitespace") << QStringLiteral("\u00a0x\u00a0");
        // Trimming the start leaves nothing, and offsetOf() must then give 3, the line's size: the
        // empty rest still has to lie at the end of the line.
        QTest::newRow("only whitespace") << QStringLiteral(" \t ");
        QTest::newRow("empty") << QString();
    }

    void trimmingAndSlicingAgreeAcrossWidths()
    {
        QFETCH(QString, text);
        const QByteArray bytes = text.toLatin1();
        const LineText wide(text);
        const LineText narrow{QLatin1StringView(bytes)};
        // Both forms hold the same characters; the width is a property of how they are held and is
        // not worked out from the text.
        QVERIFY(narrow.isLatin1());
        QVERIFY(!wide.isLatin1());
        const QString chopped = text.endsWith(QLatin1Char('\r')) ? text.chopped(1) : text;
        // The expected values come from QString's own functions on the whole text, so each width
        // is held to them as well as to the other.
        for (const LineText& line : {wide, narrow}) {
            QCOMPARE(line.size(), text.size());
            QCOMPARE(line.withoutFinalCarriageReturn().toString(), chopped);
            QCOMPARE(line.trimmed().toString(), text.trimmed());
            const LineText start = line.trimmedStart();
            // For " \t a b \t " the line has 9 characters and the trimmed start 6, so the offset
            // is 3. It counts characters in both widths, not bytes.
            QCOMPARE(line.offsetOf(start), text.size() - start.size());
            QCOMPARE(line.trimmedEnd().toString(), withoutTrailingSpace(text));
            // An empty line has no first or last character to read and nothing to slice off.
            if (!text.isEmpty()) {
                QCOMPARE(line.front(), text.front().unicode());
                QCOMPARE(line.back(), text.back().unicode());
                QCOMPARE(line.sliced(1).toString(), text.sliced(1));
                QCOMPARE(line.chopped(1).toString(), text.chopped(1));
            }
        }
    }

    // Whether collapsing whitespace changes a line, read in sixteen-byte strides (eight UTF-16
    // units): runs and odd whitespace must be seen where they straddle a stride's edge too.
    void collapsingChangesInBothWidths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("changes");
        // Forty characters of "x" with single spaces at 2, 6, 10 and so on before `position`,
        // where `piece` then overwrites as many characters as it has. The length stays 40, and the
        // text before the piece has nothing to collapse, so the row's verdict hangs on the piece.
        // At position 7 a space already stands at 6, and two more make a run of three.
        const auto at = [](int position, const QString& piece) {
            QString text = QString(40, QLatin1Char('x'));
            for (int k = 0; k < position; k += 4)
                text[k + 2] = QLatin1Char(' ');
            return text.replace(position, piece.size(), piece);
        };
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("single spaces") << QStringLiteral("int a = b;") << false;
        // One space at the end is no change, while one at the start, in the next row, is.
        QTest::newRow("one trailing space") << QStringLiteral("a b ") << false;
        QTest::newRow("leading space") << QStringLiteral(" a") << true;
        QTest::newRow("two trailing spaces") << QStringLiteral("a b  ") << true;
        QTest::newRow("long, single spaces on every edge") << at(40, QString()) << false;
        // These lie on both sides of the edges at 8, 16, 24 and 32. Two spaces at 7 fill 7 and 8,
        // across the first edge of eight units; two at 15 fill 15 and 16, across an edge in both
        // widths.
        for (const int position : {6, 7, 14, 15, 16, 23, 31}) {
            QTest::addRow("two spaces at %d", position) << at(position, QStringLiteral("  ")) << true;
            QTest::addRow("tab at %d", position) << at(position, QStringLiteral("\t")) << true;
            // U+00A0 and U+00E9 both have the top bit of their byte set, but only the first is
            // whitespace, so a test of that bit would not be enough.
            QTest::addRow("no-break space at %d", position) << at(position, QStringLiteral("\u00a0")) << true;
            QTest::addRow("accent at %d", position) << at(position, QStringLiteral("\u00e9")) << false;
        }
        // A line's last characters are read as the last full stride, overlapping the one before.
        for (int length = 17; length <= 40; ++length) {
            QString spaced(length, QLatin1Char('x'));
            // Spaces at the odd positions, stopping before the last character: close together, yet
            // no two adjacent.
            for (int k = 1; k < length - 1; k += 2)
                spaced[k] = QLatin1Char(' ');
            QTest::addRow("single spaces, %d characters", length) << spaced << false;
            // One of these two places already holds a space, so the result is a real run, and the
            // "x" after it keeps it from being trailing whitespace. The row above stored its own
            // value and does not change with this write.
            spaced[length - 3] = spaced[length - 2] = QLatin1Char(' ');
            QTest::addRow("two spaces near the end, %d characters", length) << spaced << true;
        }
        QTest::newRow("space ending one stride, space starting the next")
            << QStringLiteral("xxxxxxxxxxxxxxx  xxxxxxxxxxxxxxxxxxxxxxx") << true;
        QTest::newRow("beyond Latin-1, two spaces late") << QStringLiteral("\u4e2d\u6587 xxxxxxxxxxxxxxxxxxx  x") << true;
        QTest::newRow("beyond Latin-1, single spaces") << QStringLiteral("\u4e2d\u6587 xxxxxxxxxxx xxxxxxx x") << false;
    }
    void collapsingChangesInBothWidths()
    {
        QFETCH(QString, text);
        QFETCH(bool, changes);
        QCOMPARE(collapsingChanges(LineText(text)), changes);
        // Texts with wider characters have no Latin-1 form and are checked in UTF-16 alone. For
        // the empty text the condition holds, so it is checked in both.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; })) {
            const QByteArray bytes = latin1Of(text);
            QCOMPARE(collapsingChanges(LineText(QLatin1StringView(bytes))), changes);
        }
    }
};

QTEST_GUILESS_MAIN(TestLineText)
#include "tst_linetext.moc"
