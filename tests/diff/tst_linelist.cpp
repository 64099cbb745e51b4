// One side's lines as split from a text: the text held once with where each line lies, read as
// QStrings that share it, and turned into a plain list of the same lines by the first change.

#include "diff/LineList.h"
#include "diff/TextLines.h"

#include <QTest>

namespace {

// The storage a line's characters live in.
const void* storageOf(const QString& line)
{
    // Compares by the header of the shared data rather than by constData(): two lines cut from one
    // text start at different characters but have the same header. The cast is there to reach
    // data_ptr(), which does not detach, so looking at the storage leaves it shared.
    return const_cast<QString&>(line).data_ptr().d_ptr();
}

// Reads the list through each way of access the tests rely on and holds each against the same
// expected strings. A failing QCOMPARE returns from this helper alone: the test is marked as
// failed, but the caller goes on with its next line.
void compareLines(const LineList& lines, const QStringList& expected)
{
    QCOMPARE(lines.size(), expected.size());
    QCOMPARE(lines.isEmpty(), expected.isEmpty());
    QStringList iterated;
    for (const QString& line : lines)
        iterated << line;
    QCOMPARE(iterated, expected);
    for (qsizetype k = 0; k < expected.size(); ++k) {
        QCOMPARE(lines.at(k), expected[k]);
        QCOMPARE(lines[k], expected[k]);
        QCOMPARE(lines.view(k).toString(), expected[k]);
        // The expected side is UTF-16, so for a list that holds Latin-1 this comparison crosses
        // the two widths.
        QVERIFY(lines.view(k) == LineText(expected[k]));
    }
    // The first index past the end and a negative index are both out of range: value() must answer
    // with a null string or the given default instead of reading there.
    QCOMPARE(lines.value(expected.size()), QString());
    QCOMPARE(lines.value(-1, QStringLiteral("none")), QStringLiteral("none"));
    QCOMPARE(lines.toStringList(), expected);
}

} // namespace

class TestLineList : public QObject
{
    Q_OBJECT

private slots:
    void splitTextGivesItsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("lines with breaks") << "one\ntwo\nthree\n" << QStringList{"one", "two", "three"};
        // Five breaks give five lines: a break ends a line and does not start another, so nothing
        // follows "b". By the same rule the text "\n" below is one empty line, not two.
        QTest::newRow("empty lines") << "\na\n\n\nb\n" << QStringList{"", "a", "", "", "b"};
        QTest::newRow("last line without a break") << "a\nlast" << QStringList{"a", "last"};
        QTest::newRow("CR LF") << "x\r\ny\r\n\r\nz" << QStringList{"x", "y", "", "z"};
        QTest::newRow("only a break") << "\n" << QStringList{""};
    }

    void splitTextGivesItsLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        const LineList split = splitTextLines(text).lines;
        // Checked before the storage comparisons below, which mean something only while the lines
        // still lie in the split text.
        QVERIFY(!split.holdsStrings());
        compareLines(split, lines);
        // Every line shares the one text: none holds a copy of its own.
        for (qsizetype k = 0; k < split.size(); ++k) {
            QCOMPARE(storageOf(split.at(k)), storageOf(split.at(0)));
            // Reading a line as a QString must not move its characters: the string has to point at
            // the very units that the view points at.
            QCOMPARE(split.at(k).constData(), split.view(k).utf16().data());
            // Reads the unit just after the line, where the text had its break or its end. It must
            // be zero, so that a string sharing the text is terminated like one with storage of
            // its own.
            QCOMPARE(split.at(k).utf16()[split.at(k).size()], u'\0');
        }
        // Equality goes by the lines and not by how they are held: one side shares a text, the
        // other is a list of strings.
        QVERIFY(split == LineList(lines));
    }

    void changeInPlaceKeepsTheOtherLines_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("append") << "append" << QStringList{"a", "", "c", "new"};
        QTest::newRow("replace") << "replace" << QStringList{"a", "new", "c"};
        QTest::newRow("insert") << "insert" << QStringList{"new", "a", "", "c"};
        QTest::newRow("remove") << "remove" << QStringList{"a", ""};
        // This name matches none of the comparisons in the test and so takes the final else, which
        // writes through strings() and turns "a" into "a!".
        QTest::newRow("change through the string list") << "strings" << QStringList{"a!", "", "c"};
    }

    void changeInPlaceKeepsTheOtherLines()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, lines);
        // Splits into "a", "" and "c", the three lines that each row's expected result starts
        // from.
        LineList split = splitTextLines(QStringLiteral("a\r\n\r\nc")).lines;
        const LineList before = split;
        // Shares the text's storage at this point, so it must keep that storage alive, or hold its
        // own, once the list has turned into strings.
        const QString kept = split.at(0);
        const QString fresh = QStringLiteral("new");
        if (change == QLatin1String("append"))
            split.append(fresh);
        else if (change == QLatin1String("replace"))
            split.replace(1, fresh);
        else if (change == QLatin1String("insert"))
            split.insert(0, fresh);
        else if (change == QLatin1String("remove"))
            split.removeLast();
        else
            split.strings()[0] += QLatin1Char('!');
        QVERIFY(split.holdsStrings());
        compareLines(split, lines);
        // A copy taken before the change, and a line read before it, are values of their own.
        QVERIFY(!before.holdsStrings());
        compareLines(before, QStringList{"a", "", "c"});
        QCOMPARE(kept, QStringLiteral("a"));
    }

    // The rows carry no expected lines: the UTF-16 split of the same text is the measure. The
    // characters stay within U+00FF, because toLatin1() could not carry others across.
    void latin1SplitGivesTheLinesOfItsWidening_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("LF") << QStringLiteral("one\ntwo\nthree\n");
        QTest::newRow("CR LF") << QStringLiteral("x\r\ny\r\n\r\nz");
        QTest::newRow("CR only") << QStringLiteral("a\rb\r\rc\r");
        QTest::newRow("no final break") << QStringLiteral("a\nlast");
        QTest::newRow("empty lines") << QStringLiteral("\na\n\n\nb\n");
        QTest::newRow("lone CR inside a line of a LF text") << QStringLiteral("a\rb\nc\r\n");
        QTest::newRow("only a break") << QStringLiteral("\n");
        QTest::newRow("accents") << QStringLiteral("caf\u00e9\n\u00c9T\u00c9 \u00ff\n");
        QTest::newRow("empty text") << QString();
    }

    // The same lines and breaks, whole and cut into many pieces for threads.
    void latin1SplitGivesTheLinesOfItsWidening()
    {
        QFETCH(QString, text);
        // The usual piece size and a minimum of 2, without which texts this short would hardly be
        // cut. Both widths get the same minimum in a round.
        for (const std::size_t minPiece : {std::size_t(kBytesPerPiece), std::size_t(2)}) {
            const TextLines wide = splitTextLines(text, minPiece);
            // The byte array is a temporary that is gone after this statement, while the lines are
            // read further down, so the result has to keep the bytes alive itself.
            const TextLines narrow = splitLatin1Lines(text.toLatin1(), minPiece);
            // An empty text leaves no bytes to hold, so its list does not count as Latin-1.
            QCOMPARE(narrow.lines.holdsLatin1(), !text.isEmpty());
            compareLines(narrow.lines, wide.lines.toStringList());
            // Lists of equal lines would not show a CR LF taken for a LF, so the breaks are
            // compared apart from the lines.
            QVERIFY(narrow.endings == wide.endings);
            // Checked in both orders, since either operand may be the narrow one.
            QVERIFY(narrow.lines == wide.lines);
            QVERIFY(wide.lines == narrow.lines);
            // Widened once, its lines share one UTF-16 text again.
            const LineList widened = narrow.lines.widened();
            QVERIFY(!widened.holdsLatin1());
            compareLines(widened, wide.lines.toStringList());
            for (qsizetype k = 0; k < widened.size(); ++k)
                QCOMPARE(storageOf(widened.at(k)), storageOf(widened.at(0)));
        }
    }

    void latin1ListChangesInPlaceAsAnyOther()
    {
        LineList split = splitLatin1Lines(QStringLiteral("a\r\n\u00e9\r\nc").toLatin1()).lines;
        const LineList before = split;
        const QString widened = split.at(1);
        // U+4E2D has no Latin-1 byte, so the narrow form could not take this line even if it were
        // changed in place.
        split.replace(0, QStringLiteral("\u4e2d"));
        QVERIFY(split.holdsStrings());
        compareLines(split, QStringList{QStringLiteral("\u4e2d"), QStringLiteral("\u00e9"), QStringLiteral("c")});
        QVERIFY(before.holdsLatin1());
        compareLines(before, QStringList{QStringLiteral("a"), QStringLiteral("\u00e9"), QStringLiteral("c")});
        QCOMPARE(widened, QStringLiteral("\u00e9"));
        QVERIFY(!(split == before));
    }

    void listFromStringsIsThatList()
    {
        // Plain literals are converted into allocated strings, each with a header of its own.
        // QStringLiteral would give strings without a header, and the storage comparison below
        // would then hold for unrelated strings too.
        const QStringList strings{"p", "q"};
        const LineList lines = strings;
        QVERIFY(lines.holdsStrings());
        compareLines(lines, strings);
        QCOMPARE(storageOf(lines.at(1)), storageOf(strings.at(1)));
        compareLines(LineList(), QStringList());
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc output
// is included below because the class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestLineList)
#include "tst_linelist.moc"
