#include "table/TableCompare.h"

#include "core/RunProgress.h"
#include "diff/DiffEngine.h"
#include "diff/LineIds.h"
#include "diff/LineList.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The row building looks at its cancel flag once per this many rows.
constexpr int kCancelCheckRows = 1 << 16;

// One row of the result before its cells are compared: data indexes (after the header) of both
// sides, -1 for none, and whether the two records were paired as equal.
struct PlannedRow {
    PerSide<int> index;
    bool matched;
};

// The most fields any record of either side holds, headers included.
int widestRecord(const PerSide<const TableRecords*>& records)
{
    int count = 0;
    for (const Side side : kBothSides) {
        for (qsizetype i = 0; i < records[side]->size(); ++i)
            count = std::max(count, records[side]->fieldCount(i));
    }
    return count;
}

QString numberedTitle(int column)
{
    return QStringLiteral("Col%1").arg(column + 1);
}

// The columns are those of the fields, by position, as the cells are compared: a title each, the
// left header's where it has one, else the right's; every field past both headers is titled by
// its number. A title differing between the headers is a changed header cell, not two columns.
QStringList columnsOf(const PerSide<const TableRecords*>& records, bool hasHeader, PerSide<int>* start)
{
    QStringList columns;
    if (hasHeader) {
        for (const Side side : kBothSides) {
            const TableRecords& own = *records[side];
            if (own.isEmpty())
                continue;
            (*start)[side] = 1;
            const QStringList titles = own.record(0);
            for (qsizetype c = columns.size(); c < titles.size(); ++c)
                columns << titles.at(c);
        }
    }
    for (int c = int(columns.size()), count = widestRecord(records); c < count; ++c)
        columns << numberedTitle(c);
    return columns;
}

// The number of data records of one side, the header left out.
int dataCount(const TableCompareInput& input, Side side)
{
    return int(input.records[side]->size()) - input.start[side];
}

void countRow(TableCompareResult& result, TableRowStatus status)
{
    switch (status) {
    case TableRowStatus::Same: ++result.sameCount; break;
    case TableRowStatus::Modified: ++result.modifiedCount; break;
    case TableRowStatus::LeftOnly: ++result.leftOnlyCount; break;
    default: ++result.rightOnlyCount; break;
    }
}

// The records' bytes at `bytesOf` as lines of the line matcher and the key table, read as
// Latin-1, one character a byte: bytes are equal exactly where their texts are, which is all those
// ask of the lines. Only where each lies is made; the bytes are shared.
template <typename BytesOf>
LineList bytesAsLines(const TableRecords& records, qsizetype begin, const BytesOf& bytesOf)
{
    QList<LineList::Span> spans;
    spans.reserve(std::max<qsizetype>(0, records.size() - begin));
    for (qsizetype i = begin; i < records.size(); ++i) {
        const QByteArrayView bytes = bytesOf(i);
        spans.append({bytes.isEmpty() ? 0 : qint32(bytes.data() - records.bytes().constData()), qint32(bytes.size())});
    }
    return LineList::ofLatin1(records.bytes(), std::move(spans));
}

// The data indexes of each key id's records, in file order: those of id k are
// records[start[k], start[k + 1]).
struct KeyGroups {
    std::vector<int> start;
    std::vector<int> records;
};

KeyGroups groupByKey(const std::vector<int>& ids, int keyCount)
{
    KeyGroups groups;
    groups.start.assign(std::size_t(keyCount) + 2, 0);
    for (const int id : ids)
        ++groups.start[std::size_t(id) + 1];
    std::partial_sum(groups.start.begin(), groups.start.end(), groups.start.begin());
    std::vector<int> next(groups.start);
    groups.records.resize(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        groups.records[std::size_t(next[std::size_t(ids[i])]++)] = int(i);
    return groups;
}

// Rows paired by key. Records that share a key pair from the last backwards on both sides, so a
// table without repeated keys pairs each key's only records; a side's surplus of that key shows
// one-sided. All rows of a key stand together, in the order keys first appear (left, then right),
// which is the order of the ids the key table gives them.
std::vector<PlannedRow> planByKey(const TableCompareInput& input, int keyColumn)
{
    std::vector<int> leftIds;
    std::vector<int> rightIds;
    {
        const auto keysOf = [&input, keyColumn](Side side) {
            const TableRecords& records = *input.records[side];
            return bytesAsLines(records, input.start[side],
                                [&](qsizetype i) { return records.fieldBytes(i, keyColumn); });
        };
        internLines(keysOf(Side::Left), keysOf(Side::Right), leftIds, rightIds);
    }
    int keyCount = 0;
    for (const std::vector<int>* ids : {&leftIds, &rightIds}) {
        for (const int id : *ids)
            keyCount = std::max(keyCount, id);
    }
    const KeyGroups lefts = groupByKey(leftIds, keyCount);
    const KeyGroups rights = groupByKey(rightIds, keyCount);

    std::vector<PlannedRow> plan;
    plan.reserve(std::max(leftIds.size(), rightIds.size()));
    for (int key = 1; key <= keyCount; ++key) {
        const int* left = lefts.records.data() + lefts.start[std::size_t(key)];
        const int* right = rights.records.data() + rights.start[std::size_t(key)];
        const int leftCount = lefts.start[std::size_t(key) + 1] - lefts.start[std::size_t(key)];
        const int rightCount = rights.start[std::size_t(key) + 1] - rights.start[std::size_t(key)];
        const int pairs = std::min(leftCount, rightCount);
        const int leftSurplus = leftCount - pairs;
        const int rightSurplus = rightCount - pairs;
        for (int i = 0; i < leftSurplus; ++i)
            plan.push_back({{left[i], -1}, true});
        for (int i = 0; i < rightSurplus; ++i)
            plan.push_back({{-1, right[i]}, true});
        for (int i = 0; i < pairs; ++i)
            plan.push_back({{left[leftSurplus + i], right[rightSurplus + i]}, true});
    }
    return plan;
}

// Rows paired by order: identical rows anchor, and inside each gap between anchors the rows pair
// by position, the rest of the longer side one-sided.
std::vector<PlannedRow> planByOrder(const TableCompareInput& input)
{
    QList<QPair<int, int>> anchors;
    {
        const auto joinedOf = [&input](Side side) {
            const TableRecords& records = *input.records[side];
            return bytesAsLines(records, input.start[side], [&](qsizetype i) { return records.joined(i); });
        };
        anchors = matchLines(joinedOf(Side::Left), joinedOf(Side::Right));
    }
    const int n = dataCount(input, Side::Left);
    const int m = dataCount(input, Side::Right);
    std::vector<PlannedRow> plan;
    plan.reserve(std::size_t(std::max(n, m)));
    int l = 0;
    int r = 0;
    for (const auto& [a, b] : std::as_const(anchors)) {
        while (l < a) {
            if (r < b) {
                plan.push_back({{l++, r++}, false});
            } else {
                while (l < a)
                    plan.push_back({{l++, -1}, false});
            }
        }
        while (r < b)
            plan.push_back({{-1, r++}, false});
        plan.push_back({{a, b}, true});
        l = a + 1;
        r = b + 1;
    }
    while (l < n && r < m)
        plan.push_back({{l++, r++}, false});
    while (l < n)
        plan.push_back({{l++, -1}, false});
    while (r < m)
        plan.push_back({{-1, r++}, false});
    return plan;
}

// Whether the two records hold the same fields: as many, each equal. Records joined alike hold the
// same fields where neither table keeps its field starts (no field then holds the separator);
// others are walked field by field, each record's bytes read once.
bool sameCells(const TableCompareInput& input, PerSide<int> record)
{
    const TableRecords& left = *input.records[Side::Left];
    const TableRecords& right = *input.records[Side::Right];
    if (left.fieldCount(record[Side::Left]) != right.fieldCount(record[Side::Right]))
        return false;
    if (!left.keepsFieldStarts() && !right.keepsFieldStarts()
        && left.joined(record[Side::Left]) == right.joined(record[Side::Right]))
        return true;
    TableRecords::FieldWalk leftFields(left, record[Side::Left]);
    TableRecords::FieldWalk rightFields(right, record[Side::Right]);
    for (int c = 0; c < input.columnCount; ++c) {
        if (leftFields.next() != rightFields.next())
            return false;
    }
    return true;
}

} // namespace

void compareTableRow(const TableCompareInput& input, TableCompareResult& result, PerSide<int> index, bool matched)
{
    TableRowDiff row;
    for (const Side side : kBothSides)
        row.record[side] = index[side] < 0 ? -1 : input.start[side] + index[side];
    if (row.record[Side::Right] < 0) {
        row.status = TableRowStatus::LeftOnly;
    } else if (row.record[Side::Left] < 0) {
        row.status = TableRowStatus::RightOnly;
    } else {
        row.status = matched && sameCells(input, row.record) ? TableRowStatus::Same : TableRowStatus::Modified;
    }
    countRow(result, row.status);
    result.rows.append(row);
}

TableCompareResult compareTables(const QList<QStringList>& left, const QList<QStringList>& right, int keyColumn,
                                 bool hasHeader)
{
    return compareTableRecords(TableRecords::fromList(left), TableRecords::fromList(right), keyColumn, hasHeader);
}

TableCompareResult compareTableRecords(const TableRecords& left, const TableRecords& right, int keyColumn,
                                       bool hasHeader, const CancelFlag* cancel, RunProgress* progress)
{
    TableCompareResult result;
    if (left.isEmpty() && right.isEmpty())
        return result;
    const PerSide<const TableRecords*> records{&left, &right};
    PerSide<int> start{0, 0};
    result.columns = columnsOf(records, hasHeader, &start);
    const TableCompareInput input{records, start, int(result.columns.size())};
    if (isCancelled(cancel))
        return TableCompareResult();
    const std::vector<PlannedRow> plan = keyColumn >= 0 && keyColumn < input.columnCount
                                             ? planByKey(input, keyColumn)
                                             : planByOrder(input);
    result.rows.reserve(qsizetype(plan.size()));
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (i % kCancelCheckRows == 0) {
            if (isCancelled(cancel))
                return TableCompareResult();
            reportProgress(progress, qint64(i), qint64(plan.size()));
        }
        compareTableRow(input, result, plan[i].index, plan[i].matched);
    }
    result.records[Side::Left] = left;
    result.records[Side::Right] = right;
    result.hasHeader = hasHeader;
    for (int c = 0; c < input.columnCount; ++c) {
        if (result.titleChanged(c))
            ++result.modifiedTitleCount;
    }
    return result;
}

QString TableCompareResult::title(Side side, int column) const
{
    const TableRecords& own = records[side];
    if (hasHeader && !own.isEmpty() && column < own.fieldCount(0))
        return own.field(0, column);
    return numberedTitle(column);
}

bool TableCompareResult::titleChanged(int column) const
{
    const TableRecords& left = records[Side::Left];
    const TableRecords& right = records[Side::Right];
    if (!hasHeader || left.isEmpty() || right.isEmpty())
        return false;
    const bool leftHas = column < left.fieldCount(0);
    const bool rightHas = column < right.fieldCount(0);
    return leftHas != rightHas || left.fieldBytes(0, column) != right.fieldBytes(0, column);
}

TableCellDiff TableCompareResult::cell(qsizetype row, int column) const
{
    TableCellDiff cell{cellStatus(row, column), {}};
    for (const Side side : kBothSides)
        cell.text[side] = text(side, row, column);
    return cell;
}

TableCellStatus TableCompareResult::cellStatus(qsizetype row, int column) const
{
    switch (rows.at(row).status) {
    case TableRowStatus::Same: return TableCellStatus::Same;
    case TableRowStatus::LeftOnly: return TableCellStatus::LeftOnly;
    case TableRowStatus::RightOnly: return TableCellStatus::RightOnly;
    default:
        return bytes(Side::Left, row, column) == bytes(Side::Right, row, column) ? TableCellStatus::Same
                                                                                  : TableCellStatus::Changed;
    }
}

QString TableCompareResult::text(Side side, qsizetype row, int column) const
{
    const int record = rows.at(row).record[side];
    return record < 0 ? QString() : records[side].field(record, column);
}

QByteArrayView TableCompareResult::bytes(Side side, qsizetype row, int column) const
{
    const int record = rows.at(row).record[side];
    return record < 0 ? QByteArrayView() : records[side].fieldBytes(record, column);
}
