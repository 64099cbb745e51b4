#pragma once

#include "diff/DiffLine.h"
#include "diff/IndexedIterator.h"
#include "diff/LineList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

// The rows of an aligned line diff, kept small: a row holds its kind and its two line numbers
// only, and its texts are read from the two sides' line lists (shared with whoever holds them,
// never copied). A million-row result then costs 12 bytes a row instead of 64.
//
// Rows made from DiffLine values hold those values' texts instead, one a row on each side, so
// that any rows (texts that are no line of a list: a line kept on both sides of an equal row,
// an edited pane's text) go in and come back out as they were; so do rows changed in place.
class DiffRows : public IndexedItems<DiffRows, DiffLine>
{
public:
    // What a row keeps besides its texts.
    struct Row {
        DiffLineKind kind = DiffLineKind::Equal;
        PerSide<qint32> line{-1, -1};
    };

    static_assert(sizeof(Row) == 12, "a row keeps three 32-bit numbers and nothing else");

    DiffRows() = default;
    // No rows yet; rows appended take their texts from these lines by number.
    DiffRows(LineList leftLines, LineList rightLines);
    // The rows as given, texts and all. Implicit, so that callers holding a list of rows (the
    // three-way merge, tests) pass it as it is.
    DiffRows(const QList<DiffLine>& rows);
    DiffRows(std::initializer_list<DiffLine> rows);

    // The same rows reading their texts from other lists of as many lines, the same lines in
    // another form (as a pane shows them, say); the rows themselves are shared, not copied. Only
    // for rows that read their texts from lines.
    DiffRows withLines(LineList leftLines, LineList rightLines) const;
    void reserve(qsizetype size) { rows.reserve(size); }
    // A row whose texts are the lines its numbers give (none where a number is below 1). Only for
    // rows that read their texts from lines.
    void append(DiffLineKind kind, PerSide<int> lines) { rows.append(Row{kind, lines}); }

    qsizetype size() const { return rows.size(); }
    bool isEmpty() const { return rows.isEmpty(); }
    DiffLineKind kind(qsizetype row) const { return rows[row].kind; }
    int line(qsizetype row, Side side) const { return rows[row].line[side]; }
    QString text(qsizetype row, Side side) const;
    // The length of the longest text on `side`, read without making a string of any: a view
    // sizes its scroll range by it on every new result, a million rows at a time.
    qsizetype longestText(Side side) const;

    DiffLine at(qsizetype row) const;
    DiffLine operator[](qsizetype row) const { return at(row); }
    // The row, or a default one past the ends.
    DiffLine value(qsizetype row) const { return row >= 0 && row < size() ? at(row) : DiffLine(); }
    QList<DiffLine> toList() const;

    // Changes in place that leave the texts as they are: a row reading lines reads the lines of
    // its new numbers.
    void setKind(qsizetype row, DiffLineKind kind) { rows[row].kind = kind; }
    void setLines(qsizetype row, PerSide<int> lines);
    // Puts `line` at `row`, texts and all: the rows hold their own texts from then on.
    void setRow(qsizetype row, const DiffLine& line);

    // The rows hold their own texts (made from DiffLine values, or changed in place).
    bool textsByRow() const { return ownTexts; }

private:
    // Every row's texts become its own.
    void ownRowTexts();

    QList<Row> rows;
    PerSide<LineList> sideLines;
    bool ownTexts = false;
};

// A row's kind, from whichever form holds the rows, and a change of it in place.
inline DiffLineKind rowKind(const QList<DiffLine>& rows, qsizetype row) { return rows[row].kind; }
inline DiffLineKind rowKind(const DiffRows& rows, qsizetype row) { return rows.kind(row); }
inline void setRowKind(QList<DiffLine>& rows, qsizetype row, DiffLineKind kind) { rows[row].kind = kind; }
inline void setRowKind(DiffRows& rows, qsizetype row, DiffLineKind kind) { rows.setKind(row, kind); }
