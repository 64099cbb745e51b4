#include "foldercompare/TreeLineTreeWidget.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

TreeLineTreeWidget::TreeLineTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    // Rows added at the end of a level leave what the view keeps of the rows before them right;
    // any other change to the rows must find it right.
    QAbstractItemModel* rows = model();
    rowChanges = {connect(rows, &QAbstractItemModel::rowsAboutToBeMoved, this, &TreeLineTreeWidget::layOutNow),
                  connect(rows, &QAbstractItemModel::layoutAboutToBeChanged, this, &TreeLineTreeWidget::layOutNow),
                  connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, &TreeLineTreeWidget::layOutNow)};
}

TreeLineTreeWidget::~TreeLineTreeWidget()
{
    // The rows go after this part of the view: nothing is owed to a view going.
    for (const QMetaObject::Connection& change : rowChanges)
        disconnect(change);
    layoutHeld = false;
    owed = false;
}

void TreeLineTreeWidget::holdLayout()
{
    layoutHeld = true;
}

void TreeLineTreeWidget::layOutNow()
{
    layoutHeld = false;
    if (owed) {
        owed = false;
        QTreeWidget::doItemsLayout();
    }
}

void TreeLineTreeWidget::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // Before the view's own handling: it drops what it keeps of every row and lays out anew.
    layOutNow();
    QTreeWidget::rowsAboutToBeRemoved(parent, start, end);
}

void TreeLineTreeWidget::doItemsLayout()
{
    if (layoutHeld) {
        if (!owed) {
            owed = true;
            emit layoutHeldBack();
        }
        return;
    }
    QTreeWidget::doItemsLayout();
}

void TreeLineTreeWidget::setLineColor(const QColor& colour)
{
    lines = colour;
    viewport()->update();
}

void TreeLineTreeWidget::appendItems(QTreeWidgetItem* parent, const QList<QTreeWidgetItem*>& items)
{
    if (parent)
        parent->addChildren(items);
    else
        addTopLevelItems(items);
    // Qt finds an item's row by searching its parent's children from the last one back, unless
    // the item's row was asked once and has not moved since. Asked now, while the items are the
    // last ones, each search is short, and every later look-up (hiding, expanding, painting) is
    // direct: otherwise hiding rows of a level of 50,000 files searches half the level for each.
    for (const QTreeWidgetItem* item : items)
        indexFromItem(item);
}

int TreeLineTreeWidget::iconLeftEdge(const QModelIndex& index) const
{
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (!decoration.canConvert<QIcon>())
        return 0;
    const QIcon icon = decoration.value<QIcon>();
    const QSize size = icon.actualSize(QSize(16, 16), QIcon::Normal, QIcon::Off);
    if (size.isEmpty())
        return 0;
    const QPixmap pixmap = icon.pixmap(size, QIcon::Normal, QIcon::Off);
    if (pixmap.isNull())
        return 0;
    const auto known = iconLeftCache.constFind(pixmap.cacheKey());
    if (known != iconLeftCache.constEnd())
        return *known;
    const QImage image = pixmap.toImage();
    int edge = 0;
    bool found = false;
    for (int x = 0; x < image.width() && !found; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) > 8) {
                edge = x;
                found = true;
                break;
            }
        }
    }
    iconLeftCache.insert(pixmap.cacheKey(), edge);
    return edge;
}

void TreeLineTreeWidget::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);
    const int indent = indentation();
    if (!index.isValid() || indent <= 0)
        return;
    int depth = 0;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        ++depth;
    if (depth == 0)
        return;

    painter->save();
    painter->setPen(QPen(QBrush(lines), 1.0, Qt::DotLine, Qt::FlatCap));
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRect rowRect = option.rect;
    const QRect vrect = visualRect(index);
    const int iconLeft = iconLeftEdge(index);
    const int hookEnd = std::max(depth * indent, vrect.x() + std::max(iconLeft + 3, 5));

    for (int level = 1; level <= depth; ++level) {
        QModelIndex ancestor = index;
        for (int up = 0; up < depth - level; ++up)
            ancestor = ancestor.parent();
        if (ancestor.sibling(ancestor.row() + 1, 0).isValid()) {
            const int x = (level - 1) * indent + indent / 2;
            painter->drawLine(x, rowRect.top(), x, rowRect.bottom());
        }
    }
    const int y = rowRect.top() + rowRect.height() / 2;
    painter->drawLine((depth - 1) * indent + indent / 2, y, hookEnd, y);
    painter->restore();
}

TreeLineProxyStyle::~TreeLineProxyStyle() = default;

void TreeLineProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const
{
    if (element == QStyle::PE_IndicatorBranch)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
