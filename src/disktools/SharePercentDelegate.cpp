/*
 * Draws percentages as bars in one column of a tree and leaves the other cells to the standard
 * delegate. A cell gets a bar only if it lies in that column and holds a value under the share
 * role; paint() and sizeHint() make the same test, so the room asked for fits what is drawn. The
 * value is clamped before it sets the bar's length and its text.
 */
#include "disktools/SharePercentDelegate.h"

#include "disktools/engine/DiskSize.h"

#include <QApplication>
#include <QPainter>

#include <cmath>

namespace {

// The bar is at most this high, so that tall rows do not turn it into a block.
constexpr int kMaxBarHeight = 16;
constexpr int kBarMargin = 4;

} // namespace

double clampedSharePercent(double percent)
{
    // NaN fails every comparison, so it is caught before the clamping, which works by comparing.
    return std::isnan(percent) ? 0.0 : qBound(0.0, percent, 100.0);
}

void SharePercentDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    const QVariant stored = index.data(kSharePercentRole);
    if (index.column() != kShareColumn || !stored.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const double percent = clampedSharePercent(stored.toDouble());
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The style still draws the cell's background and selection, but no text, which would
    // otherwise lie under the bar.
    cell.text.clear();
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
    const QRect area = option.rect.adjusted(kBarMargin, kBarMargin, -kBarMargin, -kBarMargin);
    const int height = qMin(area.height(), kMaxBarHeight);
    // Centres the bar: a row 40 high leaves an area of 32, so a bar of 16 starts 8 below its top.
    const QRect bar(area.left(), area.top() + (area.height() - height) / 2, area.width(), height);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    const QColor background = selected ? palette.color(QPalette::Highlight).lighter(140) : palette.color(QPalette::Base);
    const QColor fill = selected ? palette.color(QPalette::HighlightedText).lighter(120) : QColor(91, 141, 184);

    painter->save();
    painter->fillRect(bar, background);
    painter->setPen(palette.color(QPalette::Mid));
    painter->drawRect(bar);
    // A bar 200 wide at 12.3 percent gives 24.6, so 25 pixels are filled. A share below half a
    // pixel fills none.
    const int filled = int(std::lround(bar.width() * percent / 100.0));
    if (filled > 0)
        painter->fillRect(QRect(bar.left(), bar.top(), filled, bar.height()), fill);
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(bar, Qt::AlignCenter, formatSharePercent(percent));
    painter->restore();
}

QSize SharePercentDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != kShareColumn || !index.data(kSharePercentRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    return QSize(100, qMax(option.fontMetrics.height() + 10, 24));
}
