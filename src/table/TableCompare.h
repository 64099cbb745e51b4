#pragma once

#include "core/CancelFlag.h"
#include "core/Side.h"
#include "table/TableRecords.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

class RunProgress;

// Two tables of delimited records compared row by row and cell by cell. Rows are paired by the
// value of one key column, or, without a key, by their order, identical rows anchoring the
// alignment. Cells are compared by position, exactly (on their bytes), whatever the headers call
// them; the headers themselves are compared title by title, in the same way.

enum class TableRowStatus { Same = 0, Modified = 1, LeftOnly = 2, RightOnly = 3 };

// The one-sided values run the other way from the row statuses.
enum class TableCellStatus { Same = 0, Changed = 1, RightOnly = 2, LeftOnly = 3 };

struct TableCellDiff {
    TableCellStatus status = TableCellStatus::Same;
    PerSide<QString> text; // empty where that side's record is shorter or absent
};

struct TableRowDiff {
    TableRowStatus status = TableRowStatus::Same;
    // Index into the whole record list of each side, the header included; -1: no record.
    PerSide<int> record{-1, -1};
};

// The rows keep no cells of their own: a table of millions of cells would hold every text twice
// more. Each cell is read from the records, which the result keeps, when it is asked for.
struct TableCompareResult {
    // One title a column: the left header's, else the right's, else the column's number.
    QStringList columns;
    QList<TableRowDiff> rows;
    int sameCount = 0;
    int modifiedCount = 0;
    int leftOnlyCount = 0;
    int rightOnlyCount = 0;
    PerSide<TableRecords> records; // the records the rows point into, the headers included
    bool hasHeader = false;
    int modifiedTitleCount = 0; // the header cells that differ, when both sides have a header

    // The column's title in that side's own header, or its number where the header has none.
    QString title(Side side, int column) const;
    // Whether both sides have a header and they differ in the column (a title missing on one side
    // differs from an empty one).
    bool titleChanged(int column) const;

    // Cell `column` of result row `row`: its status and the texts of both sides.
    TableCellDiff cell(qsizetype row, int column) const;
    TableCellStatus cellStatus(qsizetype row, int column) const;
    QString text(Side side, qsizetype row, int column) const;
    // The cell's bytes (table/CellBytes), which compare as its text does.
    QByteArrayView bytes(Side side, qsizetype row, int column) const;
};

// What one row of a compare is built from: the records of both sides, where their data begins
// (after the header) and how many columns are compared.
struct TableCompareInput {
    PerSide<const TableRecords*> records;
    PerSide<int> start{0, 0};
    int columnCount = 0;
};

// A key column from 0 to the column count minus one pairs rows by key; any other value pairs them
// by order. With `hasHeader` the first record of each side holds the column titles.
TableCompareResult compareTables(const QList<QStringList>& left, const QList<QStringList>& right, int keyColumn,
                                 bool hasHeader);

// The same over compact records. The compare looks at `cancel` between its steps and every few
// thousand rows inside them; a run it stops gives the default result. `progress` hears of the
// rows built.
TableCompareResult compareTableRecords(const TableRecords& left, const TableRecords& right, int keyColumn,
                                       bool hasHeader, const CancelFlag* cancel = nullptr,
                                       RunProgress* progress = nullptr);

// Appends the row of each side's data record `index` (counted after the header; -1 for no record)
// and raises its counter. A pair the row matcher did not match is Modified even when every
// compared cell is equal.
void compareTableRow(const TableCompareInput& input, TableCompareResult& result, PerSide<int> index, bool matched);
