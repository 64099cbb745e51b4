/*
 * Checks the table compare from parsed records up to a whole run on files. Pairing, titles and
 * counters are tested on compareTables directly, while files, encodings and error texts go through
 * a job and runTableCompare. Results are turned into strings, so an expected table can be written
 * as a plain list. Record numbers in them start at 0 and include the header record, and -1 marks a
 * side without a record.
 */
#include "diff/TextEncoding.h"
#include "table/CsvParse.h"
#include "table/TableCompare.h"
#include "table/TableCompareJob.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// One row as "<status> <left record> <right record>: <cell>|<cell>", each cell "<status>:<left>/<right>",
// so a failing case prints the whole table.
QString rowText(const TableCompareResult& result, int row)
{
    // Indexed by the row status, so the order must follow the enum's values.
    static const char* const names[] = {"Same", "Modified", "LeftOnly", "RightOnly"};
    QStringList cells;
    for (int c = 0; c < result.columns.size(); ++c) {
        // Cell statuses are printed as numbers and are ordered differently from row statuses: 0 is
        // the same, 1 modified, 2 right only and 3 left only, whereas a row uses 2 for left only
        // and 3 for right only.
        const TableCellDiff cell = result.cell(row, c);
        // Both texts are filled in by one arg call, so a cell that itself contains something like
        // %3 is not taken for a placeholder.
        cells << QStringLiteral("%1:%2/%3").arg(int(cell.status)).arg(cell.text[Side::Left], cell.text[Side::Right]);
    }
    const TableRowDiff& diff = result.rows.at(row);
    return QStringLiteral("%1 %2 %3: %4")
        .arg(QLatin1String(names[int(diff.status)]))
        .arg(diff.record[Side::Left])
        .arg(diff.record[Side::Right])
        .arg(cells.join(u'|'));
}

QStringList rowTexts(const TableCompareResult& result)
{
    QStringList rows;
    for (int i = 0; i < result.rows.size(); ++i)
        rows << rowText(result, i);
    return rows;
}

// Tables come from the real parser, so its rules hold for the expected rows too: a line feed at
// the end adds no record, and a trailing delimiter adds an empty field.
QList<QStringList> lines(const QString& text, QChar delimiter = u',')
{
    return parseCsvRecords(text, delimiter);
}

} // namespace

// Has no fields: every slot builds its own tables or temporary directory, so the tests do not
// depend on each other's order.
class TableCompareTest : public QObject
{
    Q_OBJECT
private slots:
    void compare_data();
    void compare();
    void headersCompareTitleByTitle_data();
    void headersCompareTitleByTitle();
    void countersAddUp();
    void largeTablesKeepOrderAndStatuses();
    void raisedFlagStopsTheRun();
    void largeFilesDecodeAsAWhole_data();
    void largeFilesDecodeAsAWhole();
    void emptyTablesGiveTheEmptyResult();
    void job_data();
    void job();
    void encodings_data();
    void encodings();
};

// A keyColumn of -1 pairs rows by order, and 0 or above names the column to match by. The columns
// are the titles expected once the table is widened to its widest record.
void TableCompareTest::compare_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QChar>("delimiter");
    QTest::addColumn<int>("keyColumn");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows");
    const QChar comma = u',';

    // A and C are equal on both sides and act as anchors. Between them B meets X and Y: B pairs
    // with X by position, Y is left over, and the anchor C follows as record 2 on the left and 3
    // on the right.
    QTest::newRow("row order: gaps pair by position, then one-sided, then the anchor")
        << "A\nB\nC\n" << "A\nX\nY\nC\n" << comma << -1 << false << QStringList{"Col1"}
        << QStringList{"Same 0 0: 0:A/A", "Modified 1 1: 1:B/X", "RightOnly -1 2: 2:/Y", "Same 2 3: 0:C/C"};
    // The mirror case: B and C meet X alone, so C is the one left over.
    QTest::newRow("row order: left surplus in a gap")
        << "A\nB\nC\nD\n" << "A\nX\nD\n" << comma << -1 << false << QStringList{"Col1"}
        << QStringList{"Same 0 0: 0:A/A", "Modified 1 1: 1:B/X", "LeftOnly 2 -1: 3:C/", "Same 3 2: 0:D/D"};
    // The trailing delimiter gives the right record a third, empty field. Each cell reads as the
    // same, but the records differ in length, which is enough to make the row Modified.
    QTest::newRow("row order: a trailing empty field makes an unmatched Modified pair")
        << "a;x\n" << "a;x;\n" << QChar(u';') << -1 << false << QStringList{"Col1", "Col2", "Col3"}
        << QStringList{"Modified 0 0: 0:a/a|0:x/x|0:/"};
    // Record 0 is the header, so A is record 1. Nothing on the right follows A, which leaves B and
    // C one-sided.
    QTest::newRow("row order: rows after the last anchor")
        << "h\nA\nB\nC\n" << "h\nA\n" << comma << -1 << true << QStringList{"h"}
        << QStringList{"Same 1 1: 0:A/A", "LeftOnly 2 -1: 3:B/", "LeftOnly 3 -1: 3:C/"};
    // A cell missing on one side of a paired row counts as modified when the other side has text;
    // the one-sided statuses are kept for one-sided rows.
    QTest::newRow("no header: columns span the widest record")
        << "a,b\n" << "a,b,c,d\n" << comma << -1 << false << QStringList{"Col1", "Col2", "Col3", "Col4"}
        << QStringList{"Modified 0 0: 0:a/a|0:b/b|1:/c|1:/d"};
    // The left title names the column. The differing titles do not stop ann and ann@x from being
    // compared, as both are in the second place.
    QTest::newRow("header: titles by position, cells compare by position")
        << "id,name\n1,ann\n" << "id,email\n1,ann@x\n" << comma << -1 << true
        << QStringList{"id", "name"} << QStringList{"Modified 1 1: 0:1/1|1:ann/ann@x"};
    // The left order 1, 2, 3 sets the first rows wherever their partners stand on the right. Keys
    // 5 and 4 follow in the order the right side has them, not sorted.
    QTest::newRow("key: left keys first, then right-only keys in right order")
        << "id,v\n1,a\n2,b\n3,c\n" << "id,v\n5,e\n3,c\n1,z\n4,d\n" << comma << 0 << true << QStringList{"id", "v"}
        << QStringList{"Modified 1 3: 0:1/1|1:a/z", "LeftOnly 2 -1: 3:2/|3:b/", "Same 3 2: 0:3/3|0:c/c",
                       "RightOnly -1 1: 2:/5|2:/e", "RightOnly -1 4: 2:/4|2:/d"};
    // Column 1 is the key, but the records have one field each, so they all share the empty key.
    // Pairing from the end joins left record 2 with right record 1 and leaves left record 1 over.
    QTest::newRow("key: missing key fields share the empty key")
        << "k,v\na\nb\n" << "k,v\nb\n" << comma << 1 << true << QStringList{"k", "v"}
        << QStringList{"LeftOnly 1 -1: 3:a/|3:/", "Same 2 1: 0:b/b|0:/"};
    // Key 1 is in left records 1, 2, 3 and in right records 2, 3. Pairing from the end joins 3
    // with 3 and 2 with 2, so left record 1 is the surplus and is listed first, ahead of its key's
    // pairs.
    QTest::newRow("key: a repeated key pairs last with last, then backwards; surplus one-sided at the key")
        << "id,v\n1,a\n1,b\n1,c\n2,x\n" << "id,v\n2,x\n1,B\n1,c\n" << comma << 0 << true << QStringList{"id", "v"}
        << QStringList{"LeftOnly 1 -1: 3:1/|3:a/", "Modified 2 2: 0:1/1|1:b/B", "Same 3 3: 0:1/1|0:c/c",
                       "Same 4 1: 0:2/2|0:x/x"};
    // The surplus is on the right here, and it stands at its key's place instead of after all left
    // keys.
    QTest::newRow("key: a repeated key with a right surplus")
        << "id,v\n7,a\n" << "id,v\n7,q\n7,a\n" << comma << 0 << true << QStringList{"id", "v"}
        << QStringList{"RightOnly -1 1: 2:/7|2:/q", "Same 1 2: 0:7/7|0:a/a"};
    QTest::newRow("key -1 is row order") << "id\n1\n2\n" << "id\n2\n" << comma << -1 << true << QStringList{"id"}
                                         << QStringList{"LeftOnly 1 -1: 3:1/", "Same 2 1: 0:2/2"};
    // Column 1 does not exist in a table with one column, so the result equals that of the case
    // above with key -1.
    QTest::newRow("key beyond the columns is row order")
        << "id\n1\n2\n" << "id\n2\n" << comma << 1 << true << QStringList{"id"}
        << QStringList{"LeftOnly 1 -1: 3:1/", "Same 2 1: 0:2/2"};
    // The titles come from the side that has a header. Its only record is that header, so no rows
    // remain.
    QTest::newRow("one side empty: all one-sided") << "" << "a,b\n" << comma << -1 << true << QStringList{"a", "b"}
                                                   << QStringList{};
    // Joined with the separator, both records read a, b, c and so match as an anchor, yet their
    // cells are still compared one by one and differ. The literals are split because b and c are
    // hexadecimal digits and would otherwise be read into the escape.
    QTest::newRow("row order: a separator inside a field anchors the rows, the cells still differ")
        << QString("a\x1f" "b,c\n") << QString("a,b\x1f" "c\n") << comma << -1 << false << QStringList{"Col1", "Col2"}
        << QStringList{QString("Modified 0 0: 1:a\x1f" "b/a|1:c/b\x1f" "c")};
    // The header has one title, so the second column is named by its position, Col2.
    QTest::newRow("fields past the header get numbered columns and are compared")
        << "id\n1,x\n" << "id\n1,y\n" << comma << -1 << true << QStringList{"id", "Col2"}
        << QStringList{"Modified 1 1: 0:1/1|1:x/y"};
    // Differences lie in columns the header does not name: extra1 against extra2 makes the first
    // pair Modified, and y against z the last.
    QTest::newRow("key: cells past the header tell rows apart")
        << "k,v\n1,a,extra1\n2,b\n3,c,x,y\n" << "k,v\n1,a,extra2\n2,b\n3,c,x,z\n" << comma << 0 << true
        << QStringList{"k", "v", "Col3", "Col4"}
        << QStringList{"Modified 1 1: 0:1/1|0:a/a|1:extra1/extra2|0:/", "Same 2 2: 0:2/2|0:b/b|0:/|0:/",
                       "Modified 3 3: 0:3/3|0:c/c|0:x/x|1:y/z"};
    // Columns are told apart by position, so the second v is not merged with the first, and zzz
    // shows up as a change in the third column.
    QTest::newRow("key: a repeated title keeps its column")
        << "k,v\n1,a\n" << "k,v,v\n1,a,zzz\n" << comma << 0 << true << QStringList{"k", "v", "v"}
        << QStringList{"Modified 1 1: 0:1/1|0:a/a|1:/zzz"};
    // The three cells read as the same, but one record has two fields and the other three, so the
    // row is Modified.
    QTest::newRow("key: a missing cell is not an empty one")
        << "k,v\n1,a\n" << "k,v\n1,a,\n" << comma << 0 << true << QStringList{"k", "v", "Col3"}
        << QStringList{"Modified 1 1: 0:1/1|0:a/a|0:/"};
}

void TableCompareTest::compare()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QChar, delimiter);
    QFETCH(int, keyColumn);
    QFETCH(bool, header);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    const TableCompareResult result = compareTables(lines(left, delimiter), lines(right, delimiter), keyColumn, header);
    QCOMPARE(result.columns, columns);
    QCOMPARE(rowTexts(result), rows);
}

// Each side keeps its own titles, and a title that differs is a changed header cell, whatever
// the rows below it hold.
void TableCompareTest::headersCompareTitleByTitle_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("keyColumn");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QStringList>("leftTitles");
    QTest::addColumn<QStringList>("rightTitles");
    QTest::addColumn<QString>("changed"); // one mark a column: x where the titles differ
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("a renamed title, rows alike")
        << "id,name\n1,a\n" << "id,title\n1,a\n" << -1 << true << QStringList{"id", "name"}
        << QStringList{"id", "title"} << "-x" << QStringList{"Same"};
    QTest::newRow("a renamed key title, rows by key")
        << "id,v\n1,a\n2,b\n" << "ID,v\n2,b\n1,a\n" << 0 << true << QStringList{"id", "v"}
        << QStringList{"ID", "v"} << "x-" << QStringList{"Same", "Same"};
    // Titles are compared exactly, with no folding of case and no trimming.
    QTest::newRow("titles differing in case and a trailing blank")
        << "a,b\n" << "A,b \n" << -1 << true << QStringList{"a", "b"} << QStringList{"A", "b "} << "xx"
        << QStringList{};
    // The left side has no third title, so Col3 stands in for it, and that counts as a change
    // against an empty title. The data records have two fields on both sides, so the row stays
    // Same.
    QTest::newRow("a title only one side has differs from an empty one")
        << "k,v\n1,a\n" << "k,v,\n1,a\n" << -1 << true << QStringList{"k", "v", "Col3"}
        << QStringList{"k", "v", ""} << "--x" << QStringList{"Same"};
    // Columns are not matched up by title: both titles count as changed, and the values 1 and 2
    // are still compared in place.
    QTest::newRow("the same titles in another order")
        << "a,b\n1,2\n" << "b,a\n1,2\n" << -1 << true << QStringList{"a", "b"} << QStringList{"b", "a"} << "xx"
        << QStringList{"Same"};
    QTest::newRow("same headers") << "a,b\n1,2\n" << "a,b\n1,3\n" << -1 << true << QStringList{"a", "b"}
                                  << QStringList{"a", "b"} << "--" << QStringList{"Modified"};
    QTest::newRow("no header: the first records are rows")
        << "a,b\n" << "a,c\n" << -1 << false << QStringList{"Col1", "Col2"} << QStringList{"Col1", "Col2"} << "--"
        << QStringList{"Modified"};
    // The left side has no record to take titles from, so it shows numbered ones, and these are
    // not counted as changes against the right header.
    QTest::newRow("one side empty: no header to compare")
        << "" << "a,b\n1,2\n" << -1 << true << QStringList{"Col1", "Col2"} << QStringList{"a", "b"} << "--"
        << QStringList{"RightOnly"};
}

void TableCompareTest::headersCompareTitleByTitle()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, keyColumn);
    QFETCH(bool, header);
    QFETCH(QStringList, leftTitles);
    QFETCH(QStringList, rightTitles);
    QFETCH(QString, changed);
    QFETCH(QStringList, rows);
    const TableCompareResult result = compareTables(lines(left), lines(right), keyColumn, header);
    // Checked first, because the marks hold one character per column.
    QCOMPARE(result.columns.size(), changed.size());
    PerSide<QStringList> titles;
    QString marks;
    for (int c = 0; c < result.columns.size(); ++c) {
        for (const Side side : kBothSides)
            titles[side] << result.title(side, c);
        marks += result.titleChanged(c) ? u'x' : u'-';
    }
    QCOMPARE(titles[Side::Left], leftTitles);
    QCOMPARE(titles[Side::Right], rightTitles);
    QCOMPARE(marks, changed);
    QCOMPARE(result.modifiedTitleCount, int(changed.count(u'x')));
    QStringList got = rowTexts(result);
    // Keeps the text up to the first blank, which is the status, as the cases here give nothing
    // more.
    for (QString& row : got)
        row = row.section(u' ', 0, 0);
    QCOMPARE(got, rows);
}

// Whatever the mode and the data, every row is counted once under its own status.
void TableCompareTest::countersAddUp()
{
    const auto left = lines("id,v\n1,a\n2,b\n2,b\n3,c\n4,d\n");
    const auto right = lines("id,v\n2,b\n3,C\n5,e\n2,q\n");
    // Covers row order, the id column with its repeated 2, and the value column. The left side has
    // five data records and the right side four. A paired row uses up one of each and a one-sided
    // row a single one, so the weighted sum is nine for each key.
    for (const int key : {-1, 0, 1}) {
        const TableCompareResult result = compareTables(left, right, key, true);
        int counts[4] = {0, 0, 0, 0};
        for (const TableRowDiff& row : result.rows)
            ++counts[int(row.status)];
        QCOMPARE(result.sameCount, counts[0]);
        QCOMPARE(result.modifiedCount, counts[1]);
        QCOMPARE(result.leftOnlyCount, counts[2]);
        QCOMPARE(result.rightOnlyCount, counts[3]);
        // Every data record of both sides appears exactly once.
        QCOMPARE(counts[0] * 2 + counts[1] * 2 + counts[2] + counts[3], 5 + 4);
    }
}

// Tables large enough for the key table to look keys up in pieces at once: the key order must
// still be that of first appearance, and every status that of its own pair.
void TableCompareTest::largeTablesKeepOrderAndStatuses()
{
    const int count = 40000;
    QString leftText = QStringLiteral("id,v\n");
    QString rightText = QStringLiteral("id,v\n");
    QStringList rightKeys;
    // The right table is built backwards, so an order taken from it by mistake would not match the
    // expected one.
    for (int i = count - 1; i >= 0; --i) {
        // Multiples of 11 are left out on the right and must come out as LeftOnly.
        if (i % 11 == 0)
            continue;
        rightKeys << QString::number(i);
        // Adds a key the left side lacks after each kept multiple of 13, so right-only rows are
        // scattered through the table.
        if (i % 13 == 0)
            rightKeys << QStringLiteral("r%1").arg(i);
    }
    for (int i = 0; i < count; ++i)
        leftText += QStringLiteral("%1,v%1\n").arg(i);
    // Multiples of 7 get the value vx, which differs from the left value. The keys starting with r
    // give 0 from toInt and so get vx too, which does not matter because they have no partner.
    for (const QString& key : std::as_const(rightKeys))
        rightText += QStringLiteral("%1,v%2\n").arg(key, key.toInt() % 7 == 0 ? QStringLiteral("x") : key);

    const TableCompareResult byKey = compareTables(lines(leftText), lines(rightText), 0, true);
    QHash<QString, int> rightPlace;
    for (int r = 0; r < rightKeys.size(); ++r)
        rightPlace.insert(rightKeys.at(r), r);
    QStringList expected;
    for (int i = 0; i < count; ++i) {
        // A missing partner is tested before the value: 77 is a multiple of both 7 and 11 and is
        // LeftOnly, while 7 is Modified. The 1 added to the places below accounts for the header
        // record.
        const int right = rightPlace.value(QString::number(i), -1);
        const QString status = right < 0 ? "LeftOnly" : (i % 7 == 0 ? "Modified" : "Same");
        expected << QStringLiteral("%1 %2 %3").arg(status).arg(i + 1).arg(right < 0 ? -1 : right + 1);
    }
    // Right-only keys come after all left keys, in the order in which the right table lists them.
    for (int r = 0; r < rightKeys.size(); ++r) {
        if (rightKeys.at(r).startsWith(u'r'))
            expected << QStringLiteral("RightOnly -1 %1").arg(r + 1);
    }
    QStringList got;
    for (const TableRowDiff& row : byKey.rows)
        got << QStringLiteral("%1 %2 %3").arg(QLatin1String(row.status == TableRowStatus::Same       ? "Same"
                                                              : row.status == TableRowStatus::Modified ? "Modified"
                                                              : row.status == TableRowStatus::LeftOnly ? "LeftOnly"
                                                                                              : "RightOnly"))
                   .arg(row.record[Side::Left])
                   .arg(row.record[Side::Right]);
    QCOMPARE(got, expected);

    // By order: one row in a hundred changed in place and another, away from it, left out on the
    // right.
    QString orderRight = QStringLiteral("id,v\n");
    int changed = 0;
    int dropped = 0;
    // In each hundred, row 40 is changed and row 70 dropped: 400 of each, which leaves 39200 the
    // same. Being thirty rows apart, they lie in separate gaps, so a changed row pairs with its
    // own counterpart and a dropped one has nothing to pair with.
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 70) {
            ++dropped;
            continue;
        }
        if (i % 100 == 40)
            ++changed;
        orderRight += QStringLiteral("%1,%2\n").arg(i).arg(i % 100 == 40 ? QStringLiteral("changed") : "v" + QString::number(i));
    }
    const TableCompareResult byOrder = compareTables(lines(leftText), lines(orderRight), -1, true);
    QCOMPARE(byOrder.modifiedCount, changed);
    QCOMPARE(byOrder.leftOnlyCount, dropped);
    QCOMPARE(byOrder.rightOnlyCount, 0);
    QCOMPARE(byOrder.sameCount, count - changed - dropped);
    // Nothing is right only, so there is one result row per left record, and row i belongs to
    // record i + 1.
    for (int i = 0; i < byOrder.rows.size(); ++i) {
        const TableRowDiff& row = byOrder.rows.at(i);
        QCOMPARE(row.record[Side::Left], i + 1);
        const TableRowStatus expectedStatus = i % 100 == 70 ? TableRowStatus::LeftOnly : (i % 100 == 40 ? TableRowStatus::Modified : TableRowStatus::Same);
        QCOMPARE(row.status, expectedStatus);
    }
}

// A raised flag ends every stage with nothing: the parse, the compare and the whole run, which
// says that it was cancelled rather than failing.
void TableCompareTest::raisedFlagStopsTheRun()
{
    const CancelFlag raised(true);
    QCOMPARE(parseCsvTable(QStringLiteral("a,b\nc,d\n"), u',', &raised).size(), 0);
    // Parsed without the flag, so these records are not empty and an empty result below can come
    // from the compare alone.
    const TableRecords records = TableRecords::fromList(lines("id\n1\n2\n"));
    // Covers row order and key matching, as both have to obey the flag.
    for (const int key : {-1, 0}) {
        const TableCompareResult result = compareTableRecords(records, records, key, true, &raised);
        QVERIFY(result.rows.isEmpty());
        QCOMPARE(result.sameCount, 0);
    }

    QTemporaryDir dir;
    TableCompareJob job;
    job.paths[Side::Left] = dir.filePath("left.csv");
    job.paths[Side::Right] = dir.filePath("right.csv");
    writeFileContent(job.paths[Side::Left], "id\n1\n");
    writeFileContent(job.paths[Side::Right], "id\n2\n");
    const TableCompareOutcome outcome = runTableCompare(job, &raised);
    // Being cancelled has a mark of its own: there is neither an error text nor a result, so a
    // caller must check it apart from failure.
    QVERIFY(outcome.cancelled);
    QVERIFY(outcome.error.isEmpty());
    QVERIFY(!outcome.result);
    // The same job without a flag gives a result, which shows that the flag, not the files,
    // stopped the run above.
    QVERIFY(runTableCompare(job, nullptr).result);
}

// UTF-8 files above 4 MiB are decoded in pieces that end after a line feed; what comes out must be
// what decoding the whole file gives, at the piece ends too.
void TableCompareTest::largeFilesDecodeAsAWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // With its line feed this line is exactly 4 MiB long, so two of them take a file well past the
    // size from which it is decoded in pieces.
    const QByteArray line(4 * 1048576 - 1, 'a');
    QTest::newRow("ASCII") << line + "\nb,c\n" + line + "\nd";
    // The mark at the very start belongs to the file, but the later one is a character of the
    // text. A piece decoded as if it were a file of its own would drop it.
    QTest::newRow("UTF-8 with a mark at the start and one after a piece's end")
        << "\xef\xbb\xbf\xc3\xa9" + line + "\n\xef\xbb\xbf\xc3\xa9,x\n" + line + "\n\xe4\xb8\xad";
    // The first two bytes of a three-byte character stand right before a line feed, and a single
    // first byte ends the file. Both must come out as they do when the whole is decoded at once.
    QTest::newRow("UTF-8 with a sequence cut short at a piece's end and at the very end")
        << "\xc3\xa9" + line + "\xe4\xb8\n\xe4\xb8\xad\n" + line + "\xe4";
}

void TableCompareTest::largeFilesDecodeAsAWhole()
{
    QFETCH(QByteArray, bytes);
    // The encoding is settled once from all the bytes and then passed on, so no piece can be
    // detected differently from the others.
    const QString text = decodeTableText(bytes, resolveCodecName(QStringLiteral("auto"), bytes));
    const QString whole = decodeText(bytes, QStringLiteral("auto"));
    // The sizes are compared first for a short message; QVERIFY then keeps megabytes of text out
    // of the output.
    QCOMPARE(text.size(), whole.size());
    QVERIFY(text == whole);
}

void TableCompareTest::emptyTablesGiveTheEmptyResult()
{
    // Neither side has a column, so key 0 lies beyond the columns, and with a header asked for
    // there is no record to take it from. Both runs must still end empty.
    for (const bool header : {false, true}) {
        const TableCompareResult result = compareTables({}, {}, 0, header);
        QVERIFY(result.columns.isEmpty());
        QVERIFY(result.rows.isEmpty());
        QCOMPARE(result.sameCount + result.modifiedCount + result.leftOnlyCount + result.rightOnlyCount, 0);
    }
}

void TableCompareTest::job_data()
{
    // In the error text %R stands for the right path, which is known only once the test has made
    // its directory.
    QTest::addColumn<QByteArray>("leftBytes");
    QTest::addColumn<QByteArray>("rightBytes");
    QTest::addColumn<bool>("rightMissing");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("a missing file is named, not compared as empty")
        << QByteArray("id\n1\n") << QByteArray() << true << "Cannot open right file: %R (No such file or directory)"
        << QStringList{};
    // Differs from the case above just in that the file exists: with no bytes it is read as a
    // table without records.
    QTest::newRow("an existing empty file is an empty table")
        << QByteArray("id\n1\n") << QByteArray() << false << "" << QStringList{"LeftOnly 1 -1: 3:1/"};
    // One empty side can be compared, but two are reported as an error instead of an empty result.
    QTest::newRow("two empty files cannot be read") << QByteArray() << QByteArray() << false << "Cannot read file"
                                                    << QStringList{};
    // "\xb0\xa1" and "\xb0\xa2" are two different GBK characters; as UTF-8 both are invalid.
    QTest::newRow("legacy-encoded cells stay distinct")
        << QByteArray("id,v\n1,\xb0\xa1\n") << QByteArray("id,v\n1,\xb0\xa2\n") << false << ""
        << QStringList{"Modified"};
    // Western letters and stray bytes each read as a character of their own.
    QTest::newRow("Western cells stay distinct")
        << QByteArray("id,v\n1,caf\xe9\n2,a\xff\n3,\x93q\x94\n") << QByteArray("id,v\n1,caf\xe8\n2,a\x80\n3,\x94q\x93\n")
        << false << "" << QStringList{"Modified", "Modified", "Modified"};
    // The mark at the start of the left file is dropped, while the one in the cell is kept and
    // makes it differ from the empty cell on the right.
    QTest::newRow("a byte order mark inside a cell is part of it")
        << QByteArray("\xef\xbb\xbfid,v\n1,\xef\xbb\xbf\n") << QByteArray("id,v\n1,\n") << false << ""
        << QStringList{QStringLiteral("Modified 1 1: 0:1/1|1:\ufeff/")};
    QTest::newRow("a byte order mark is not part of the first title")
        << QByteArray("\xef\xbb\xbfid,v\n1,a\n") << QByteArray("id,v\n1,a\n") << false << ""
        << QStringList{"Same"};
}

void TableCompareTest::job()
{
    QFETCH(QByteArray, leftBytes);
    QFETCH(QByteArray, rightBytes);
    QFETCH(bool, rightMissing);
    QFETCH(QString, error);
    QFETCH(QStringList, rows);
    QTemporaryDir dir;
    TableCompareJob job;
    job.paths[Side::Left] = dir.filePath("left.csv");
    job.paths[Side::Right] = dir.filePath("right.csv");
    writeFileContent(job.paths[Side::Left], leftBytes);
    // Left unwritten, so the path names a file that does not exist.
    if (!rightMissing)
        writeFileContent(job.paths[Side::Right], rightBytes);
    const TableCompareOutcome outcome = runTableCompare(job, nullptr);
    QCOMPARE(outcome.error, QString(error).replace("%R", job.paths[Side::Right]));
    // An error comes without a result, so the test has to stop before the rows are read from it.
    if (!error.isEmpty()) {
        QVERIFY(!outcome.result);
        return;
    }
    QVERIFY(outcome.result);
    QStringList got = rowTexts(*outcome.result);
    // A row named by its status alone compares only the status.
    for (int i = 0; i < rows.size() && i < got.size(); ++i) {
        // An expected row without a blank is a status alone, so the actual row is cut down to
        // match. The loop stops at the shorter list, which leaves a difference in length to the
        // comparison below.
        if (!rows.at(i).contains(u' '))
            got[i] = got.at(i).section(u' ', 0, 0);
    }
    QCOMPARE(got, rows);
    // The cases that get this far start with an id column; where the file begins with a byte order
    // mark, this also shows that the mark is not part of the key's title.
    QCOMPARE(outcome.keyTitles.value(0), QStringLiteral("id"));
}

// Each side is read in its own encoding, detected or chosen, and keeps what does not decode.
void TableCompareTest::encodings_data()
{
    QTest::addColumn<QByteArray>("leftBytes");
    QTest::addColumn<QString>("leftEncoding");
    QTest::addColumn<QByteArray>("rightBytes");
    QTest::addColumn<QString>("rightEncoding");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows");
    const QString detect = QStringLiteral("auto");
    // Read as GB18030, "\xfc|" would pair into one character and take the separator with it.
    QTest::newRow("Western letters between separators keep the fields")
        << QByteArray("id|a|b|c\n1|\xfc|\xfc|x\n") << detect << QByteArray("id|a|b|c\n1|\xfc|\xfc|x\n") << detect
        << QStringList{"id", "a", "b", "c"} << QStringList{"Same"};
    // Two bytes in one encoding and three in the other stand for the same character, so the row is
    // Same: decoded text is compared, not file bytes.
    QTest::newRow("a chosen encoding reads the same cell as UTF-8")
        << QByteArray("id,v\n1,\xb0\xa1\n") << "GBK" << QByteArray("id,v\n1,\xe5\x95\x8a\n") << "UTF-8"
        << QStringList{"id", "v"} << QStringList{"Same"};
    // The dropped carriage return leaves three bytes that would read as a euro sign together.
    QTest::newRow("bytes that do not decode stay apart where a carriage return is dropped")
        << QByteArray("id,v\n1,\xe2\r\x82\xac\n") << "UTF-8" << QByteArray("id,v\n1,\xe2\x82\xac\n") << "UTF-8"
        << QStringList{"id", "v"} << QStringList{"Modified"};
    // If undecodable bytes were replaced by one common character, both cells would read alike and
    // the row would be Same.
    QTest::newRow("cells differing in a byte that does not decode differ")
        << QByteArray("id,v\n1,a\x80\n") << "GBK" << QByteArray("id,v\n1,a\xff\n") << "GBK"
        << QStringList{"id", "v"} << QStringList{"Modified"};
}

void TableCompareTest::encodings()
{
    QFETCH(QByteArray, leftBytes);
    QFETCH(QString, leftEncoding);
    QFETCH(QByteArray, rightBytes);
    QFETCH(QString, rightEncoding);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    QTemporaryDir dir;
    TableCompareJob job;
    job.paths[Side::Left] = dir.filePath("left.csv");
    job.paths[Side::Right] = dir.filePath("right.csv");
    job.encodings[Side::Left] = leftEncoding;
    job.encodings[Side::Right] = rightEncoding;
    // One delimiter serves both sides and is taken from the left bytes, so a case must use the
    // same one on the right.
    job.delimiter = leftBytes.contains('|') ? u'|' : u',';
    writeFileContent(job.paths[Side::Left], leftBytes);
    writeFileContent(job.paths[Side::Right], rightBytes);
    const TableCompareOutcome outcome = runTableCompare(job, nullptr);
    // Has to hold before the result is read below, and prints the run's own error text when it
    // does not.
    QVERIFY2(outcome.result, qPrintable(outcome.error));
    QCOMPARE(outcome.result->columns, columns);
    QStringList got = rowTexts(*outcome.result);
    for (QString& row : got)
        row = row.section(u' ', 0, 0);
    QCOMPARE(got, rows);
}

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TableCompareTest)
#include "tst_tablecompare.moc"
