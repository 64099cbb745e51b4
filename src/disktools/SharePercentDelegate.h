#pragma once

#include <QStyledItemDelegate>

// The column of the disk usage tree whose cells hold shares, and the role that holds each share
// in percent.
constexpr int kShareColumn = 2;
constexpr int kSharePercentRole = Qt::UserRole;

// The disk usage tree's column of shares, where each share is drawn as a bar with its percentage
// written across it.
class SharePercentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The share drawn for `percent`: clamped to 0..100, not a number becomes 0.
double clampedSharePercent(double percent);
