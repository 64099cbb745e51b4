/*
 * Checks that DiffRows gives back the rows of a diff correctly in both of its forms: texts looked
 * up by line number in two lists, or texts held row by row as made from a list of DiffLine. The
 * describe helpers flatten rows into strings, so expected and actual values are compared as text
 * and a failure prints the row that differs. Most tests start from rowsOfLines(), a four-row diff
 * of kLeft against kRight. The tests then read, re-base or edit those rows, and textsByRow() tells
 * which form the rows are in afterwards.
 */
#include "diff/DiffRows.h"

#include <QTest>

namespace {

// A row as one line of text, so that a comparison shows what differs.
QString describe(const DiffLine& row)
{
    // Both texts go into one arg() call, which replaces its markers in a single pass, so a text
    // containing something like "%5" is not substituted again. A null text and an empty one look
    // the same here, so a test that cares must check isNull() itself.
    return QStringLiteral("%1 %2:%3 %4|%5")
        .arg(int(row.kind))
        .arg(row.line[Side::Left])
        .arg(row.line[Side::Right])
        .arg(row.text[Side::Left], row.text[Side::Right]);
}

QStringList describe(const QList<DiffLine>& rows)
{
    QStringList lines;
    for (const DiffLine& row : rows)
        lines << describe(row);
    return lines;
}

// Every row through each accessor.
QStringList describeEach(const DiffRows& rows)
{
    QStringList lines;
    // DiffLine takes the texts before the line numbers, while append() is given the numbers alone.
    for (qsizetype row = 0; row < rows.size(); ++row)
        lines << describe(DiffLine{rows.kind(row), {rows.text(row, Side::Left), rows.text(row, Side::Right)},
                                   {rows.line(row, Side::Left), rows.line(row, Side::Right)}});
    return lines;
}

// The tests also compare character pointers against these lists, so rows must read from these very
// objects and not from equal copies.
const QStringList kLeft{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
const QStringList kRight{QStringLiteral("one"), QStringLiteral("2"), QStringLiteral("three"), QStringLiteral("four")};

// Rows of kLeft against kRight that read their texts from the lists.
DiffRows rowsOfLines()
{
    DiffRows rows(kLeft, kRight);
    rows.append(DiffLineKind::Equal, {1, 1});
    rows.append(DiffLineKind::Modified, {2, 2});
    rows.append(DiffLineKind::Equal, {3, 3});
    // -1 stands for no line on that side; kLeft has three lines, so the fourth right line has no
    // partner.
    rows.append(DiffLineKind::Added, {-1, 4});
    return rows;
}

} // namespace

// Needed before the test class, since DiffRows is used as a test data column and fetched from a
// QVariant.
Q_DECLARE_METATYPE(DiffRows)

class DiffRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void listComesBackAsItWas_data()
    {
        QTest::addColumn<QList<DiffLine>>("list");
        QTest::newRow("no rows") << QList<DiffLine>();
        QTest::newRow("equal, modified, removed and added rows")
            << QList<DiffLine>{{DiffLineKind::Equal, {"a", "a"}, {1, 1}}, {DiffLineKind::Modified, {"b", "B"}, {2, 2}},
                               {DiffLineKind::Removed, {"c", QString()}, {3, -1}}, {DiffLineKind::Added, {QString(), "d"}, {-1, 3}}};
        // The first row has left text but no left line number, so its text could not be recovered
        // from the numbers.
        QTest::newRow("an equal row showing its one line on both sides")
            << QList<DiffLine>{{DiffLineKind::Equal, {"  ", "  "}, {-1, 1}}, {DiffLineKind::Equal, {"x", "x"}, {1, 2}}};
        // Left and right differ in "\r" although the kind is Equal, and the Modified row has line
        // numbers but null texts. Both must come back unchanged.
        QTest::newRow("texts that are no line of a file")
            << QList<DiffLine>{{DiffLineKind::Equal, {"a\r", "a"}, {4, 9}}, {DiffLineKind::Modified, {QString(), QString()}, {5, 10}}};
    }

    void listComesBackAsItWas()
    {
        QFETCH(QList<DiffLine>, list);
        const DiffRows rows(list);
        QCOMPARE(rows.size(), list.size());
        QCOMPARE(describe(rows.toList()), describe(list));
        QCOMPARE(describeEach(rows), describe(list));
        QStringList iterated;
        // Iteration is a third way to read the rows, and must agree with toList() and the single
        // accessors.
        for (const DiffLine& row : rows)
            iterated << describe(row);
        QCOMPARE(iterated, describe(list));
    }

    void textsAreTheLinesTheNumbersGive_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("equal row") << 0 << "one" << "one";
        QTest::newRow("modified row") << 1 << "two" << "2";
        QTest::newRow("added row: no left line, no left text") << 3 << QString() << "four";
    }

    void textsAreTheLinesTheNumbersGive()
    {
        QFETCH(int, row);
        QFETCH(QString, left);
        QFETCH(QString, right);
        const DiffRows rows = rowsOfLines();
        QCOMPARE(rows.text(row, Side::Left), left);
        QCOMPARE(rows.text(row, Side::Right), right);
        QCOMPARE(rows.at(row).text[Side::Left], left);
        QCOMPARE(rows.value(row).text[Side::Right], right);
        // The texts are the lists' own, not copies of them.
        if (rows.line(row, Side::Left) >= 1)
            QCOMPARE(rows.text(row, Side::Left).constData(), kLeft[rows.line(row, Side::Left) - 1].constData());
        QCOMPARE(rows.text(row, Side::Right).constData(), kRight[rows.line(row, Side::Right) - 1].constData());
        // describe() cannot tell null from empty, hence the direct check.
        QVERIFY(rows.text(3, Side::Left).isNull());
        // An index one past the end yields a default DiffLine from value().
        QCOMPARE(describe(rows.value(rows.size())), describe(DiffLine()));
    }

    // Rows given other lists of the same lines (as a pane shows them) read those by the same
    // numbers; the rows they came from still read their own.
    void rowsWithOtherLinesReadThemByTheSameNumbers()
    {
        const DiffRows rows = rowsOfLines();
        const QStringList left{QStringLiteral("ONE"), QStringLiteral("TWO"), QStringLiteral("THREE")};
        const QStringList right{QStringLiteral("ONE"), QStringLiteral("2"), QStringLiteral("THREE"),
                                QStringLiteral("FOUR")};
        const DiffRows shown = rows.withLines(left, right);
        QCOMPARE(describeEach(shown),
                 QStringList({"0 1:1 ONE|ONE", "3 2:2 TWO|2", "0 3:3 THREE|THREE", "1 -1:4 |FOUR"}));
        QCOMPARE(describeEach(rows), QStringList({"0 1:1 one|one", "3 2:2 two|2", "0 3:3 three|three", "1 -1:4 |four"}));
        QCOMPARE(shown.text(1, Side::Left).constData(), left.at(1).constData());
        // "THREE" has five characters.
        QCOMPARE(shown.longestText(Side::Left), 5);
    }

    void longestTextIsOfTheRowsShown_data()
    {
        QTest::addColumn<DiffRows>("rows");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("no rows") << DiffRows() << 0 << 0;
        QTest::newRow("rows reading lines") << rowsOfLines() << 5 << 5;
        DiffRows unused(kLeft + QStringList{QStringLiteral("a line that no row numbers")}, kRight);
        unused.append(DiffLineKind::Modified, {2, 2});
        unused.append(DiffLineKind::Removed, {1, -1});
        // Left shows "two" and "one", giving 3. Right shows only "2", giving 1, even though kRight
        // holds the longer "three".
        QTest::newRow("a line no row numbers, a row without a right line") << unused << 3 << 1;
        QTest::newRow("rows made from a list")
            << DiffRows(QList<DiffLine>{{DiffLineKind::Removed, {"abcdef", QString()}, {1, -1}},
                                        {DiffLineKind::Added, {QString(), "xy"}, {-1, 1}}})
            << 6 << 2;
    }

    void longestTextIsOfTheRowsShown()
    {
        QFETCH(DiffRows, rows);
        QFETCH(int, left);
        QFETCH(int, right);
        QCOMPARE(rows.longestText(Side::Left), left);
        QCOMPARE(rows.longestText(Side::Right), right);
    }

    void rowChangedInPlace_data()
    {
        QTest::addColumn<bool>("fromLines");
        QTest::newRow("rows reading lines") << true;
        QTest::newRow("rows made from a list") << false;
    }

    // A block copied across: the row takes the other side's text and becomes equal, the rows
    // after it are renumbered, and every other row keeps its texts.
    void rowChangedInPlace()
    {
        QFETCH(bool, fromLines);
        // Going through toList() yields the same four rows with texts held by row, so both forms
        // face the same edits.
        DiffRows rows = fromLines ? rowsOfLines() : DiffRows(rowsOfLines().toList());
        const QStringList before = describeEach(rows);
        rows.setRow(1, DiffLine{DiffLineKind::Equal, {QStringLiteral("2"), QStringLiteral("2")}, {2, 2}});
        rows.setRow(3, DiffLine{DiffLineKind::Equal, {QStringLiteral("four"), QStringLiteral("four")}, {4, 4}});
        // Only the kind changes: the row goes from "0 3:3" to "3 3:3" and still reads "three" on
        // both sides.
        rows.setKind(2, DiffLineKind::Modified);
        rows.setLines(0, {1, 1});
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(describeEach(rows), (QStringList{before[0], QStringLiteral("0 2:2 2|2"), QStringLiteral("3 3:3 three|three"),
                                                  QStringLiteral("0 4:4 four|four")}));
        QCOMPARE(describe(rows.toList()), describeEach(rows));
        // Holds for both data rows: rows that began by reading lines have switched to texts by
        // row.
        QVERIFY(rows.textsByRow());
    }

    // Line numbers changed on rows that read lines bring the texts of the new lines.
    void renumberedRowsReadTheirNewLines()
    {
        DiffRows rows = rowsOfLines();
        rows.setLines(1, {3, 3});
        // The kind stays Modified (3) although both sides now read "three", as setLines() does not
        // compare the texts.
        QCOMPARE(describe(rows.at(1)), QStringLiteral("3 3:3 three|three"));
        QVERIFY(!rows.textsByRow());
    }
};

// Runs without creating an application object, as the tests need no event loop.
QTEST_APPLESS_MAIN(DiffRowsTest)
#include "tst_diffrows.moc"
