#include "diff/DiffRows.h"

DiffRows::DiffRows(LineList leftLines, LineList rightLines)
    : left(std::move(leftLines)), right(std::move(rightLines))
{
}

DiffRows::DiffRows(const QList<DiffLine>& lines) : ownTexts(true)
{
    rows.reserve(lines.size());
    left.reserve(lines.size());
    right.reserve(lines.size());
    for (const DiffLine& line : lines) {
        rows.append(Row{line.kind, line.line[Side::Left], line.line[Side::Right]});
        left.append(line.text[Side::Left]);
        right.append(line.text[Side::Right]);
    }
}

DiffRows::DiffRows(std::initializer_list<DiffLine> lines) : DiffRows(QList<DiffLine>(lines)) {}

QString DiffRows::text(qsizetype row, Side side) const
{
    const LineList& lines = side == Side::Left ? left : right;
    if (ownTexts)
        return lines[row];
    const int number = line(row, side);
    return number >= 1 ? lines.value(number - 1) : QString();
}

DiffLine DiffRows::at(qsizetype row) const
{
    const Row& kept = rows[row];
    return DiffLine{kept.kind, {text(row, Side::Left), text(row, Side::Right)}, {kept.leftLine, kept.rightLine}};
}

QList<DiffLine> DiffRows::toList() const
{
    // Lines held in 8 bits are widened once for all rows, so that the rows' texts share one
    // UTF-16 text a side instead of each being a string of its own.
    if (!ownTexts && (left.holdsLatin1() || right.holdsLatin1())) {
        DiffRows wide = *this;
        wide.left = left.widened();
        wide.right = right.widened();
        return wide.toList();
    }
    QList<DiffLine> lines;
    lines.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        lines.append(at(row));
    return lines;
}

void DiffRows::setLines(qsizetype row, int leftLine, int rightLine)
{
    rows[row].leftLine = leftLine;
    rows[row].rightLine = rightLine;
}

void DiffRows::setRow(qsizetype row, const DiffLine& line)
{
    ownRowTexts();
    rows[row] = Row{line.kind, line.line[Side::Left], line.line[Side::Right]};
    left.replace(row, line.text[Side::Left]);
    right.replace(row, line.text[Side::Right]);
}

void DiffRows::ownRowTexts()
{
    if (ownTexts)
        return;
    left = left.widened();
    right = right.widened();
    QStringList leftTexts;
    QStringList rightTexts;
    leftTexts.reserve(size());
    rightTexts.reserve(size());
    for (qsizetype row = 0; row < size(); ++row) {
        leftTexts.append(text(row, Side::Left));
        rightTexts.append(text(row, Side::Right));
    }
    left = std::move(leftTexts);
    right = std::move(rightTexts);
    ownTexts = true;
}
