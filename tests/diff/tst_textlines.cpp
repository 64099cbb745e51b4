// The user's lines apart from what a pane shows: a text split into lines and joined again gives
// the same text, new lines take their neighbours' breaks, and edited pane text maps back to the
// characters the pane could not show.

#include "diff/TextLines.h"

#include <QTest>

namespace {

// "n" LF, "rn" CR LF, "r" CR, "-" none.
QString endingCodes(const QList<LineEnding>& endings)
{
    // Ending codes are joined with commas so that a failed comparison shows the whole sequence of
    // breaks as one short string; an empty list gives an empty string.
    QStringList codes;
    for (const LineEnding ending : endings)
        codes << (ending == LineEnding::Lf     ? QStringLiteral("n")
                  : ending == LineEnding::CrLf ? QStringLiteral("rn")
                  : ending == LineEnding::Cr   ? QStringLiteral("r")
                                               : QStringLiteral("-"));
    return codes.join(QLatin1Char(','));
}

// The reverse of endingCodes, so that data rows can state the breaks they feed in as briefly as
// those they expect. A code that is not one of the three breaks becomes None.
QList<LineEnding> endingsFromCodes(const QString& codes)
{
    QList<LineEnding> endings;
    // Splitting an empty string would otherwise yield one empty part, and so one None ending for a
    // text without lines.
    for (const QString& code : codes.split(QLatin1Char(','), Qt::SkipEmptyParts))
        endings << (code == QLatin1String("n")    ? LineEnding::Lf
                    : code == QLatin1String("rn") ? LineEnding::CrLf
                    : code == QLatin1String("r")  ? LineEnding::Cr
                                                  : LineEnding::None);
    return endings;
}

} // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data, whose rows it then feeds in one by one. QFETCH finds a value by its column's name and
// type, so both must match in the two slots.
class TestTextLines : public QObject
{
    Q_OBJECT

private slots:
    void splitAndJoinGiveTheTextBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("endings");
        // An empty text has no lines at all, not one empty line.
        QTest::newRow("empty") << QString() << QStringList() << QString();
        QTest::newRow("one line, no break") << "a" << QStringList{"a"} << "-";
        QTest::newRow("mixed CR LF and LF") << "a\r\nb\nc\r\n" << QStringList{"a", "b", "c"} << "rn,n,rn";
        // As the text holds an LF, a CR without an LF behind it is content and stays in its line.
        QTest::newRow("lone CR inside an LF line") << "tw\ro\nx" << QStringList{"tw\ro", "x"} << "n,-";
        // With no LF anywhere, each CR is a break, so the two in a row enclose an empty line.
        QTest::newRow("CR alone as the break") << "a\rb\r\rc" << QStringList{"a", "b", "", "c"} << "r,r,r,-";
        QTest::newRow("CR CR LF keeps one CR in the line") << "x\r\r\ny" << QStringList{"x\r", "y"} << "rn,-";
        // Two breaks make two lines: a break at the end closes its line and does not open a third.
        QTest::newRow("blank lines") << "\n\n" << QStringList{"", ""} << "n,n";
    }

    void splitAndJoinGiveTheTextBack()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(QString, endings);
        // If both strings shared storage, a split that wrote into the text would change this one
        // too and the comparison below would still pass.
        const QString before(text.constData(), text.size()); // a copy of its own, not a shared one
        const TextLines split = splitTextLines(text);
        QCOMPARE(text, before);
        QCOMPARE(split.lines.toStringList(), lines);
        QCOMPARE(endingCodes(split.endings), endings);
        // The lines share the text's storage, yet each ends in a 0 like any QString, and the
        // text they came from is left as it was.
        for (const QString& line : split.lines)
            QCOMPARE(line.utf16()[line.size()], u'\0');
        // The join has to be told whether the last line gets a break: "a" ends in None and gives
        // false, "a\r\nb\nc\r\n" gives true. The check for an empty list comes first because
        // constLast needs an element.
        const bool finalBreak = !split.endings.isEmpty() && split.endings.constLast() != LineEnding::None;
        // The CR LF fallback must not show up here, since every line that needs a break already
        // has its own.
        QCOMPARE(joinTextLines(split, LineEnding::CrLf, finalBreak), text);
    }

    // Breaks are looked for in blocks of 64 units, each compared sixteen bytes at a time: lines
    // of every length from 0 to 40, with LF, CR LF and CR breaks, put a break, and a CR LF's two
    // halves, on every place in a block and across its edges. The text is split whole and in
    // small pieces.
    void breaksOnEveryBlockEdge_data()
    {
        QTest::addColumn<QString>("breakText");
        QTest::addColumn<QString>("codes");
        QTest::newRow("LF") << "\n" << "n";
        QTest::newRow("CR LF") << "\r\n" << "rn";
        QTest::newRow("CR") << "\r" << "r";
    }

    void breaksOnEveryBlockEdge()
    {
        QFETCH(QString, breakText);
        QFETCH(QString, codes);
        QString text;
        QStringList lines;
        QStringList endings;
        // The growing lengths shift the breaks against the blocks. With LF, the line of length 9
        // fills units 45 to 53 and its break is unit 54; the next break is unit 65, already in the
        // second block.
        for (int length = 0; length <= 40; ++length) {
            lines << QString(length, QLatin1Char('a' + length % 26));
            text += lines.constLast() + breakText;
            endings << codes;
        }
        lines << QStringLiteral("last");
        text += lines.constLast();
        endings << QStringLiteral("-");
        // The piece size may change how the work is divided but not the result, so both sizes are
        // held to the same lists.
        for (const std::size_t minPiece : {std::size_t(kBytesPerPiece), std::size_t(7)}) {
            const TextLines wide = splitTextLines(text, minPiece);
            QCOMPARE(wide.lines.toStringList(), lines);
            QCOMPARE(endingCodes(wide.endings), endings.join(QLatin1Char(',')));
            // The text is plain ASCII, so the conversion loses nothing and the same expectations
            // hold. The byte array is gone after this statement, so the lines must not depend on
            // it.
            const TextLines narrow = splitLatin1Lines(text.toLatin1(), minPiece);
            QCOMPARE(narrow.lines.toStringList(), lines);
            QCOMPARE(endingCodes(narrow.endings), endings.join(QLatin1Char(',')));
        }
    }

    // Lines that share one text are still values of their own: changing one, even once it is
    // the last one left, changes nothing else.
    void sharedLinesChangeAlone()
    {
        TextLines split = splitTextLines(QStringLiteral("one\r\ntwo\nthree"));
        QString first = split.lines[0];
        // In the text, "one" is followed by its CR LF and then "two"; appending in place would
        // overwrite them.
        first += QLatin1String(" more");
        first.prepend(QLatin1Char('>'));
        QCOMPARE(first, QStringLiteral(">one more"));
        QCOMPARE(split.lines.toStringList(), (QStringList{"one", "two", "three"}));
        QString second = split.lines[1];
        // This drops the list and the other lines, leaving second as the last holder, which is
        // when a string may be changed in place instead of copied.
        split = TextLines();
        second += QLatin1Char('!');
        second.prepend(QLatin1String("#2 "));
        QCOMPARE(second, QStringLiteral("#2 two!"));
        // These 36 characters exceed the 14 of the whole text, so the string has to grow beyond
        // the storage it began with.
        second += QLatin1String(" and a longer tail than the text had");
        QCOMPARE(second, QStringLiteral("#2 two! and a longer tail than the text had"));
        QCOMPARE(second.utf16()[second.size()], u'\0');
    }

    void linesWithoutABreakTakeTheirNeighbours_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("endings");
        QTest::addColumn<bool>("finalBreak");
        QTest::addColumn<QString>("joined");
        // The neighbours differ on purpose: "new" takes the LF before it, not the CR LF after it.
        QTest::newRow("a new line after an LF line") << QStringList{"a", "new", "b"} << "n,-,rn" << true
                                                     << "a\nnew\nb\r\n";
        QTest::newRow("a new first line takes the next one's") << QStringList{"new", "a"} << "-,r" << true
                                                               << "new\ra\r";
        // "b" takes the CR LF of "a", while "new", now last, gets nothing because no final break
        // is wanted.
        QTest::newRow("the old last line, no longer last") << QStringList{"a", "b", "new"} << "rn,-,-"
                                                           << false << "a\r\nb\r\nnew";
        QTest::newRow("no line has a break: the fallback") << QStringList{"a", "b"} << "-,-" << true
                                                           << "a\nb\n";
        // The flag outranks the line's own ending: the CR LF recorded for "b" is left out.
        QTest::newRow("no final break wanted") << QStringList{"a", "b"} << "rn,rn" << false << "a\r\nb";
    }

    void linesWithoutABreakTakeTheirNeighbours()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, endings);
        QFETCH(bool, finalBreak);
        QFETCH(QString, joined);
        QCOMPARE(joinTextLines(TextLines{lines, endingsFromCodes(endings)}, LineEnding::Lf, finalBreak), joined);
    }

    void editedLinesKeepWhatThePaneCouldNotShow_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("shown"); // as edited in the pane
        QTest::addColumn<QString>("restored");
        // The pane shows this character in place of some it cannot display, whereas a CR is
        // missing from the shown text altogether.
        const QString standIn(QChar::ReplacementCharacter);
        // The typed text could go on either side of the hidden CR; at the end of a line it goes
        // before it, but inside a line, as in the next row, after it.
        QTest::newRow("typed at the end, trailing CR stays at the end") << "x\r" << "x!" << "x!\r";
        QTest::newRow("typed after a lone CR") << "a\rb" << "a!b" << "a\r!b";
        QTest::newRow("stand-in before the edit") << QString::fromUtf16(u"p\u2029q") << "p" + standIn + "q!"
                                                  << QString::fromUtf16(u"p\u2029q!");
        // Both hidden characters look the same in the pane, so each is recovered from the
        // unchanged text on its side of the edit.
        QTest::newRow("stand-ins on both sides of the edit")
            << QString::fromUtf16(u"\uFDD0ab\uFDD1") << standIn + "aXb" + standIn
            << QString::fromUtf16(u"\uFDD0aXb\uFDD1");
        QTest::newRow("a deleted CR goes with its neighbour") << "ab\rcd" << "ad" << "ad";
        QTest::newRow("replaced through and through: as typed") << "a\rb" << "xyz" << "xyz";
        // The original has no hidden character here, so there is nothing to put back in its place.
        QTest::newRow("a stand-in the user typed stays one") << "ab" << "a" + standIn + "b" << "a" + standIn + "b";
    }

    void editedLinesKeepWhatThePaneCouldNotShow()
    {
        QFETCH(QString, original);
        QFETCH(QString, shown);
        QFETCH(QString, restored);
        QCOMPARE(restoreEditedLine(original, shown), restored);
    }

    void paneBlocksMapBackToTheirLines_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("beforeEndings");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("endings");
        // The pane shows these as "a", "bc" and "d", the CRs being hidden.
        const QStringList before{"a\r", "b\rc", "d"};
        QTest::newRow("nothing edited") << before << "rn,n,r" << QStringList{"a", "bc", "d"} << before
                                        << "rn,n,r";
        QTest::newRow("one line edited") << before << "rn,n,r" << QStringList{"a", "bc!", "d"}
                                         << QStringList{"a\r", "b\rc!", "d"} << "rn,n,r";
        // The first half keeps the hidden CR and the LF of the old line. The second half is new
        // and has no break until joinTextLines gives it a neighbour's.
        QTest::newRow("a line split in two") << before << "rn,n,r" << QStringList{"a", "b", "c", "d"}
                                             << QStringList{"a\r", "b\r", "c", "d"} << "rn,n,-,r";
        // The deleted line takes its LF with it; "d" must keep its own CR and not move up to the
        // LF.
        QTest::newRow("a line deleted") << before << "rn,n,r" << QStringList{"a", "d"}
                                        << QStringList{"a\r", "d"} << "rn,r";
        QTest::newRow("a line added at the end") << before << "rn,n,r" << QStringList{"a", "bc", "d", "e"}
                                                 << QStringList{"a\r", "b\rc", "d", "e"} << "rn,n,r,-";
    }

    void paneBlocksMapBackToTheirLines()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, beforeEndings);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, lines);
        QFETCH(QString, endings);
        const TextLines now = recoverPaneLines(TextLines{before, endingsFromCodes(beforeEndings)}, shown);
        QCOMPARE(now.lines.toStringList(), lines);
        QCOMPARE(endingCodes(now.endings), endings);
    }
};

// No test needs a window, so a main without a GUI application is enough. The moc include is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestTextLines)
#include "tst_textlines.moc"
