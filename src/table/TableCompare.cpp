#include "table/TableCompare.h"

#include "diff/DiffEngine.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Joins a record's fields for the row matcher; a character that no ordinary field holds.
constexpr QChar kUnitSeparator = QChar(0x1F);

QString fieldAt(const QStringList& record, int column)
{
    return column < record.size() ? record.at(column) : QString();
}

QStringList columnsOf(const QList<QStringList>& left, const QList<QStringList>& right, bool hasHeader,
                      int* leftStart, int* rightStart)
{
    QStringList columns;
    if (!hasHeader) {
        qsizetype count = 0;
        for (const QList<QStringList>* side : {&left, &right}) {
            for (const QStringList& record : *side)
                count = std::max(count, record.size());
        }
        for (qsizetype c = 0; c < count; ++c)
            columns << QStringLiteral("Col%1").arg(c + 1);
        return columns;
    }
    if (!left.isEmpty()) {
        columns = left.first();
        *leftStart = 1;
    }
    if (!right.isEmpty()) {
        *rightStart = 1;
        if (columns.isEmpty()) {
            columns = right.first();
        } else {
            for (const QString& title : right.first()) {
                if (!columns.contains(title))
                    columns << title;
            }
        }
    }
    return columns;
}

void appendRow(TableCompareResult& result, TableRowDiff&& row)
{
    switch (row.status) {
    case TableRowSame: ++result.sameCount; break;
    case TableRowModified: ++result.modifiedCount; break;
    case TableRowLeftOnly: ++result.leftOnlyCount; break;
    default: ++result.rightOnlyCount; break;
    }
    result.rows.append(std::move(row));
}

// The row of two whole-list record indexes (-1 for none): cells, status and counter.
void appendRecordRow(const TableCompareInput& input, TableCompareResult& result, int leftRow, int rightRow,
                     bool matched)
{
    TableRowDiff row;
    row.leftRow = leftRow;
    row.rightRow = rightRow;
    row.cells.resize(input.columnCount);
    if (rightRow < 0) {
        const QStringList& record = input.left.at(leftRow);
        for (int c = 0; c < input.columnCount; ++c) {
            row.cells[c].status = TableCellLeftOnly;
            row.cells[c].left = fieldAt(record, c);
        }
        row.status = TableRowLeftOnly;
    } else if (leftRow < 0) {
        const QStringList& record = input.right.at(rightRow);
        for (int c = 0; c < input.columnCount; ++c) {
            row.cells[c].status = TableCellRightOnly;
            row.cells[c].right = fieldAt(record, c);
        }
        row.status = TableRowRightOnly;
    } else {
        const QStringList& leftRecord = input.left.at(leftRow);
        const QStringList& rightRecord = input.right.at(rightRow);
        bool allSame = true;
        for (int c = 0; c < input.columnCount; ++c) {
            TableCellDiff& cell = row.cells[c];
            cell.left = fieldAt(leftRecord, c);
            cell.right = fieldAt(rightRecord, c);
            cell.status = cell.left == cell.right ? TableCellSame : TableCellChanged;
            allSame = allSame && cell.status == TableCellSame;
        }
        row.status = matched && allSame ? TableRowSame : TableRowModified;
    }
    appendRow(result, std::move(row));
}

// Rows paired by key. Records that share a key pair from the last backwards on both sides, so a
// table without repeated keys pairs each key's only records; a side's surplus of that key shows
// one-sided. All rows of a key stand together, in the order keys first appear (left, then right).
void compareByKey(const TableCompareInput& input, TableCompareResult& result, int keyColumn)
{
    QHash<QString, QList<int>> leftByKey;
    QHash<QString, QList<int>> rightByKey;
    QStringList keyOrder;
    QSet<QString> seen;
    auto gather = [&](const QList<QStringList>& records, int start, QHash<QString, QList<int>>& byKey) {
        for (int i = start; i < records.size(); ++i) {
            const QString key = fieldAt(records.at(i), keyColumn);
            byKey[key].append(i);
            if (!seen.contains(key)) {
                seen.insert(key);
                keyOrder << key;
            }
        }
    };
    gather(input.left, input.leftStart, leftByKey);
    gather(input.right, input.rightStart, rightByKey);

    result.rows.reserve(std::max(input.left.size(), input.right.size()));
    for (const QString& key : std::as_const(keyOrder)) {
        const QList<int> lefts = leftByKey.value(key);
        const QList<int> rights = rightByKey.value(key);
        const qsizetype pairs = std::min(lefts.size(), rights.size());
        const qsizetype leftSurplus = lefts.size() - pairs;
        const qsizetype rightSurplus = rights.size() - pairs;
        for (qsizetype i = 0; i < leftSurplus; ++i)
            appendRecordRow(input, result, lefts.at(i), -1, true);
        for (qsizetype i = 0; i < rightSurplus; ++i)
            appendRecordRow(input, result, -1, rights.at(i), true);
        for (qsizetype i = 0; i < pairs; ++i)
            appendRecordRow(input, result, lefts.at(leftSurplus + i), rights.at(rightSurplus + i), true);
    }
}

QStringList joinedRecords(const QList<QStringList>& records, int start)
{
    QStringList joined;
    joined.reserve(std::max<qsizetype>(0, records.size() - start));
    for (qsizetype i = start; i < records.size(); ++i)
        joined << records.at(i).join(kUnitSeparator);
    return joined;
}

// Rows paired by order: identical rows anchor, and inside each gap between anchors the rows pair
// by position, the rest of the longer side one-sided.
void compareByOrder(const TableCompareInput& input, TableCompareResult& result)
{
    QList<QPair<int, int>> anchors;
    {
        const QStringList leftLines = joinedRecords(input.left, input.leftStart);
        const QStringList rightLines = joinedRecords(input.right, input.rightStart);
        anchors = matchLines(leftLines, rightLines);
    }
    const int n = int(input.left.size()) - input.leftStart;
    const int m = int(input.right.size()) - input.rightStart;
    result.rows.reserve(std::max(n, m));
    int l = 0;
    int r = 0;
    for (const auto& [a, b] : std::as_const(anchors)) {
        while (l < a) {
            if (r < b) {
                compareTableRow(input, result, l++, r++, false);
            } else {
                while (l < a)
                    compareTableRow(input, result, l++, -1, false);
            }
        }
        while (r < b)
            compareTableRow(input, result, -1, r++, false);
        compareTableRow(input, result, a, b, true);
        l = a + 1;
        r = b + 1;
    }
    while (l < n && r < m)
        compareTableRow(input, result, l++, r++, false);
    while (l < n)
        compareTableRow(input, result, l++, -1, false);
    while (r < m)
        compareTableRow(input, result, -1, r++, false);
}

} // namespace

void compareTableRow(const TableCompareInput& input, TableCompareResult& result, int leftIndex, int rightIndex,
                     bool matched)
{
    appendRecordRow(input, result, leftIndex < 0 ? -1 : input.leftStart + leftIndex,
                    rightIndex < 0 ? -1 : input.rightStart + rightIndex, matched);
}

TableCompareResult compareTables(const QList<QStringList>& left, const QList<QStringList>& right, int keyColumn,
                                 bool hasHeader)
{
    TableCompareResult result;
    if (left.isEmpty() && right.isEmpty())
        return result;
    int leftStart = 0;
    int rightStart = 0;
    result.columns = columnsOf(left, right, hasHeader, &leftStart, &rightStart);
    const TableCompareInput input{left, right, leftStart, rightStart, int(result.columns.size())};
    if (keyColumn >= 0 && keyColumn < input.columnCount)
        compareByKey(input, result, keyColumn);
    else
        compareByOrder(input, result);
    return result;
}
