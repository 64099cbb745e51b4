#pragma once

#include <QStyledItemDelegate>

class QTreeWidgetItem;

// The column of the disk usage tree whose cells hold shares.
constexpr int kShareColumn = 2;

// The disk usage tree's column of shares, where each stored share is drawn as a bar with its
// percentage written across it.
class SharePercentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Stores `percent` (clamped to 0..100; not a number becomes 0) as the item's share, drawn by the
// delegate; the column's own text is emptied.
void setSharePercent(QTreeWidgetItem* item, double percent);
