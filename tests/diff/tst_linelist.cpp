// One side's lines as split from a text: the text held once with where each line lies, read as
// QStrings that share it, and turned into a plain list of the same lines by the first change.

#include "diff/LineList.h"
#include "diff/TextLines.h"

#include <QTest>

namespace {

// The storage a line's characters live in.
const void* storageOf(const QString& line)
{
    return const_cast<QString&>(line).data_ptr().d_ptr();
}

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
        QCOMPARE(lines.view(k), QStringView(expected[k]));
    }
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
        QVERIFY(!split.holdsStrings());
        compareLines(split, lines);
        // Every line shares the one text: none holds a copy of its own.
        for (qsizetype k = 0; k < split.size(); ++k) {
            QCOMPARE(storageOf(split.at(k)), storageOf(split.at(0)));
            QCOMPARE(split.at(k).constData(), split.view(k).data());
            QCOMPARE(split.at(k).utf16()[split.at(k).size()], u'\0');
        }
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
        QTest::newRow("change through the string list") << "strings" << QStringList{"a!", "", "c"};
    }

    void changeInPlaceKeepsTheOtherLines()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, lines);
        LineList split = splitTextLines(QStringLiteral("a\r\n\r\nc")).lines;
        const LineList before = split;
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

    void listFromStringsIsThatList()
    {
        const QStringList strings{"p", "q"};
        const LineList lines = strings;
        QVERIFY(lines.holdsStrings());
        compareLines(lines, strings);
        QCOMPARE(storageOf(lines.at(1)), storageOf(strings.at(1)));
        compareLines(LineList(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestLineList)
#include "tst_linelist.moc"
