#include "content/TableGridModel.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "kit/Theme.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace {

// The status colours are the same in both themes; the text on them stays dark so that it reads
// on the dark theme too. Same rows keep the view's own colours, those of the theme in force.
const QColor kChangedCellColour(255, 220, 150);
const QColor kModifiedRowColour(255, 255, 200);
const QColor kLeftOnlyColour(255, 200, 200);
const QColor kRightOnlyColour(200, 255, 200);
const QColor kStatusTextColour(0, 0, 0);
// The filler where a side has no row: a shade off the view's base in each theme, the dark one's
// that of the dark window.
const QColor kLightFillerColour(240, 240, 240);
const QColor kDarkFillerColour(53, 53, 53);
// Where a cell's text breaks a line (a downwards arrow with corner leftwards, in the stock fonts).
constexpr char16_t kLineBreakArrow = 0x21B5;

// A cell's background and text colour; invalid where the cell keeps the view's own.
struct CellColours {
    QColor background;
    QColor text;
};

CellColours coloursOf(const TableCompareResult& result, int row, int column, Side side)
{
    const CellColours filler{isDarkTheme() ? kDarkFillerColour : kLightFillerColour, QColor()};
    switch (result.rows.at(row).status) {
    case TableRowStatus::Modified:
        return {result.cellStatus(row, column) == TableCellStatus::Changed ? kChangedCellColour : kModifiedRowColour,
                kStatusTextColour};
    case TableRowStatus::LeftOnly:
        return side == Side::Left ? CellColours{kLeftOnlyColour, kStatusTextColour} : filler;
    case TableRowStatus::RightOnly:
        return side == Side::Right ? CellColours{kRightOnlyColour, kStatusTextColour} : filler;
    default:
        return {};
    }
}

// A control character has no glyph: two cells differing in one would both show the same mark, or
// nothing. Each is shown as its code, in the form a kept byte takes ("<81>"); the line breaks are
// left to the caller and a tab stays a tab.
bool isShownAsCode(QChar c)
{
    const char16_t unit = c.unicode();
    return (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') || (unit >= 0x7F && unit <= 0x9F);
}

QString escapedCellText(QStringView text)
{
    const QString kept = withKeptBytesEscaped(text);
    if (std::none_of(kept.cbegin(), kept.cend(), isShownAsCode))
        return kept;
    QString shown;
    shown.reserve(kept.size() + 8);
    for (const QChar c : kept) {
        if (isShownAsCode(c))
            shown += QStringLiteral("<%1>").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return shown;
}

// A cell of several lines shows them all on its one row, each break marked, so that a change on a
// later line is seen in the grid and not cut off after the first.
QString singleLineText(QStringView text)
{
    QString shown = escapedCellText(text);
    if (!shown.contains(QLatin1Char('\n')) && !shown.contains(QLatin1Char('\r')))
        return shown;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown.replace(QLatin1Char('\n'), QStringLiteral(" %1 ").arg(QChar(kLineBreakArrow)));
}

// The tip of a changed cell: the side's own text, then the other side's.
QString bothSidesTip(Side side, QStringView own, QStringView other)
{
    return side == Side::Left ? trText("Left:\n%1\n\nRight:\n%2").arg(escapedCellText(own), escapedCellText(other))
                              : trText("Right:\n%1\n\nLeft:\n%2").arg(escapedCellText(own), escapedCellText(other));
}

QString cellToolTip(const TableCompareResult& result, int row, int column, Side side)
{
    if (result.cellStatus(row, column) != TableCellStatus::Changed)
        return escapedCellText(result.text(side, row, column));
    return bothSidesTip(side, result.text(side, row, column), result.text(otherSide(side), row, column));
}

} // namespace

TableGridModel::TableGridModel(Side side, QObject* parent)
    : QAbstractTableModel(parent), m_side(side)
{
}

void TableGridModel::setResult(std::shared_ptr<const TableCompareResult> result, QList<int> shownRows)
{
    beginResetModel();
    m_result = std::move(result);
    m_shownRows = std::move(shownRows);
    endResetModel();
}

void TableGridModel::setShownRows(QList<int> shownRows)
{
    beginResetModel();
    m_shownRows = std::move(shownRows);
    endResetModel();
}

int TableGridModel::resultRowAt(int row) const
{
    return row >= 0 && row < m_shownRows.size() ? m_shownRows.at(row) : -1;
}

int TableGridModel::viewRowOf(int resultRow) const
{
    const auto found = std::lower_bound(m_shownRows.cbegin(), m_shownRows.cend(), resultRow);
    return found != m_shownRows.cend() && *found == resultRow ? int(found - m_shownRows.cbegin()) : -1;
}

int TableGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shownRows.size());
}

int TableGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_result ? 0 : int(m_result->columns.size());
}

QVariant TableGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_result)
        return QVariant();
    const int row = m_shownRows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return singleLineText(m_result->text(m_side, row, index.column()));
    case Qt::ToolTipRole:
        // The whole text with its line breaks; for a changed cell the other side's too.
        return cellToolTip(*m_result, row, index.column(), m_side);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        const CellColours colours = coloursOf(*m_result, row, index.column(), m_side);
        const QColor& colour = role == Qt::BackgroundRole ? colours.background : colours.text;
        return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (m_result && orientation == Qt::Horizontal)
        return titleData(section, role);
    if (role != Qt::DisplayRole || !m_result)
        return QAbstractTableModel::headerData(section, orientation, role);
    const int resultRow = resultRowAt(section);
    if (resultRow < 0)
        return QVariant();
    const TableRowDiff& row = m_result->rows.at(resultRow);
    const int record = row.record[m_side];
    return record < 0 ? QString() : QString::number(record + 1);
}

// Each grid is titled by its own file's header; a title the other header does not share is
// coloured as a changed cell is, the other side's title in its tip.
QVariant TableGridModel::titleData(int column, int role) const
{
    const bool changed = m_result->titleChanged(column);
    switch (role) {
    case Qt::DisplayRole:
        return escapedCellText(m_result->title(m_side, column));
    case Qt::ToolTipRole:
        return changed ? QVariant(bothSidesTip(m_side, m_result->title(m_side, column),
                                               m_result->title(otherSide(m_side), column)))
                       : QVariant();
    case Qt::BackgroundRole:
        return changed ? QVariant(QBrush(kChangedCellColour)) : QVariant();
    case Qt::ForegroundRole:
        return changed ? QVariant(QBrush(kStatusTextColour)) : QVariant();
    default:
        return QAbstractTableModel::headerData(column, Qt::Horizontal, role);
    }
}
