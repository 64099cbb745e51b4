// A side's lines made straight from its bytes, narrow where they can be, against the lines that
// decoding the bytes and splitting the text give.

#include "core/FileSystemName.h"
#include "diff/Utf8Lines.h"
#include "diff/TextEncoding.h"
#include "diff/TextLines.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Lines of every kind the splitter tells apart, in a random order.
QByteArray mixedText(quint32 seed)
{
    const QByteArray pieces[] = {"plain ascii line", "", "caf\xC3\xA9 \xC3\xBF", "\xE4\xB8\xAD\xE6\x96\x87",
                                 "emoji \xF0\x9F\x98\x80 end", "tab\there", "\xC2\x80\xC2\xA0", "\xEF\xBB\xBF" "mid mark"};
    const QByteArray breaks[] = {"\n", "\r\n", "\r\r\n"};
    QRandomGenerator random(seed);
    QByteArray text;
    for (int k = 0; k < 400; ++k)
        text += pieces[random.bounded(int(std::size(pieces)))] + breaks[random.bounded(int(std::size(breaks)))];
    return text;
}

} // namespace

class TestNarrowLines : public QObject
{
    Q_OBJECT

private slots:
    void sameLinesAsTheDecodedText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("anyWide");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << false;
        QTest::newRow("mark then lines") << QByteArray("\xEF\xBB\xBFone\ntwo\n") << false;
        QTest::newRow("line feeds") << QByteArray("a\nbb\n\nccc") << false;
        QTest::newRow("final break") << QByteArray("a\nb\n") << false;
        QTest::newRow("only a break") << QByteArray("\n") << false;
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n\r\nc") << false;
        QTest::newRow("cr kept inside") << QByteArray("a\rb\r\r\nc\r") << false;
        QTest::newRow("cr only") << QByteArray("a\rb\r\rc") << false;
        QTest::newRow("latin-1 from utf-8") << QByteArray("caf\xC3\xA9\nna\xC3\xAFve\r\nplain\n") << false;
        QTest::newRow("wide then narrow") << QByteArray("\xE4\xB8\xAD\nafter\nn\xC3\xA9\n") << true;
        QTest::newRow("beyond the plane") << QByteArray("x\xF0\x9F\x98\x80y\n") << true;
        QTest::newRow("mark inside") << QByteArray("a\n\xEF\xBB\xBF" "b\n") << true;
        QTest::newRow("nul bytes") << QByteArray("a\0b\nc", 5) << false;
        // Most of the text moves to the wide lines: the 8-bit lines left are moved together.
        QTest::newRow("mostly wide") << "first\n" + QByteArray("\xE4\xB8\xAD\xE6\x96\x87\r\n").repeated(50)
                                            + "caf\xC3\xA9 end\n\nlast" << true;
        QTest::newRow("mixed") << mixedText(7) << true;
        QTest::newRow("mixed, cr only") << mixedText(11).replace('\n', "") << true;
    }

    void sameLinesAsTheDecodedText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, anyWide);
        const TextLines expected = splitTextLines(decodeText(bytes, QStringLiteral("UTF-8")));

        QVERIFY(isValidUtf8(bytes));
        const TextLines lines = splitUtf8Lines(bytes);
        QCOMPARE(lines.lines.size(), expected.lines.size());
        QCOMPARE(lines.endings, expected.endings);
        QVERIFY(lines.lines.isEmpty() || lines.lines.holdsLatin1());
        int wideLines = 0;
        for (qsizetype k = 0; k < expected.lines.size(); ++k) {
            QCOMPARE(lines.lines.at(k), expected.lines.at(k));
            QVERIFY(lines.lines.view(k) == expected.lines.view(k));
            wideLines += !lines.lines.view(k).isLatin1();
        }
        QCOMPARE(wideLines > 0, anyWide);
        // Widened for the panes, the lines are the same.
        QCOMPARE(lines.lines.widened().toStringList(), expected.lines.toStringList());
    }

    // Where the bytes are not valid UTF-8, the whole text is decoded with each byte that is no
    // UTF-8 kept as a character of its own: such bytes are left to it.
    void invalidUtf8IsToldApart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lone continuation") << QByteArray("ok\n\x80 bad\n");
        QTest::newRow("overlong") << QByteArray("ok\n\xC0\xAF\n");
        QTest::newRow("overlong, three bytes") << QByteArray("\xE0\x80\x80\n");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80\n");
        QTest::newRow("above the last plane") << QByteArray("\xF4\x90\x80\x80\n");
        QTest::newRow("cut at the end") << QByteArray("caf\xC3\xA9\n\xE4\xB8");
        QTest::newRow("latin-1 bytes") << QByteArray("caf\xE9\n");
        QTest::newRow("past the first eight bytes") << QByteArray("plain ascii text\xFF");
    }

    void invalidUtf8IsToldApart()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!isValidUtf8(bytes));
        TextDecodeReport report;
        const QString text = decodeText(bytes, QStringLiteral("UTF-8"), &report);
        QVERIFY(!report.bytesReplaced);
        QCOMPARE(text, fileSystemString(bytes));
    }
};

QTEST_GUILESS_MAIN(TestNarrowLines)
#include "tst_utf8lines.moc"
