/*
 * Reads each row's texts in one of two ways, told apart by ownTexts: while it is false, a row's
 * line number picks an entry of the side's list; once true, the row's own index does. text() and
 * longestText() branch on that flag, and at() and toList() build on text(). setRow() moves the
 * rows to the second way before it writes, and nothing here moves them back.
 */
#include "diff/DiffRows.h"

DiffRows::DiffRows(LineList leftLines, LineList rightLines) : sideLines{std::move(leftLines), std::move(rightLines)}
{
}

DiffRows::DiffRows(const QList<DiffLine>& lines) : ownTexts(true)
{
    rows.reserve(lines.size());
    for (const Side side : kBothSides)
        sideLines[side].reserve(lines.size());
    for (const DiffLine& line : lines) {
        rows.append(Row{line.kind, line.line});
        // Appended even for a side without a line, so that both lists keep one entry a row.
        for (const Side side : kBothSides)
            sideLines[side].append(line.text[side]);
    }
}

DiffRows::DiffRows(std::initializer_list<DiffLine> lines) : DiffRows(QList<DiffLine>(lines)) {}

DiffRows DiffRows::withLines(LineList leftLines, LineList rightLines) const
{
    // The result reads by line number, which would misread lists indexed by row.
    Q_ASSERT(!ownTexts);
    DiffRows moved(std::move(leftLines), std::move(rightLines));
    moved.rows = rows;
    return moved;
}

QString DiffRows::text(qsizetype row, Side side) const
{
    const LineList& lines = sideLines[side];
    if (ownTexts)
        return lines[row];
    const int number = line(row, side);
    return number >= 1 ? lines.value(number - 1) : QString();
}

qsizetype DiffRows::longestText(Side side) const
{
    const LineList& lines = sideLines[side];
    qsizetype longest = 0;
    for (qsizetype row = 0; row < size(); ++row) {
        const qsizetype k = ownTexts ? row : qsizetype(line(row, side)) - 1;
        if (k >= 0 && k < lines.size())
            longest = qMax(longest, lines.view(k).size());
    }
    return longest;
}

DiffLine DiffRows::at(qsizetype row) const
{
    const Row& kept = rows[row];
    return DiffLine{kept.kind, {text(row, Side::Left), text(row, Side::Right)}, kept.line};
}

QList<DiffLine> DiffRows::toList() const
{
    // Lines held in 8 bits are widened once for all rows, so that the rows' texts share one
    // UTF-16 text a side instead of each being a string of its own.
    if (!ownTexts && (sideLines[Side::Left].holdsLatin1() || sideLines[Side::Right].holdsLatin1())) {
        DiffRows wide = *this;
        for (const Side side : kBothSides)
            wide.sideLines[side] = sideLines[side].widened();
        // Ends after one more call, as widened lists no longer hold Latin-1.
        return wide.toList();
    }
    QList<DiffLine> lines;
    lines.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        lines.append(at(row));
    return lines;
}

void DiffRows::setLines(qsizetype row, PerSide<int> lines)
{
    rows[row].line = lines;
}

void DiffRows::setRow(qsizetype row, const DiffLine& line)
{
    // Before this, index `row` in a side's list may be a line that another row shows.
    ownRowTexts();
    rows[row] = Row{line.kind, line.line};
    for (const Side side : kBothSides)
        sideLines[side].replace(row, line.text[side]);
}

void DiffRows::ownRowTexts()
{
    if (ownTexts)
        return;
    for (const Side side : kBothSides)
        sideLines[side] = sideLines[side].widened();
    PerSide<QStringList> texts;
    for (const Side side : kBothSides) {
        texts[side].reserve(size());
        for (qsizetype row = 0; row < size(); ++row)
            texts[side].append(text(row, side));
    }
    for (const Side side : kBothSides)
        sideLines[side] = std::move(texts[side]);
    ownTexts = true;
}
