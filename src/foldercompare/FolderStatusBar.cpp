#include "foldercompare/FolderStatusBar.h"

#include "folder/FolderDiffItem.h"
#include "foldercompare/FolderTreeRoles.h"

#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QTreeWidget>

FolderStatusBar::FolderStatusBar(QTreeWidget* tree_, QWidget* parent) : QWidget(parent), tree(tree_) { }

FolderStatusBar::~FolderStatusBar() = default;

void FolderStatusBar::setContentCompared(bool compared)
{
    fromContentCompare = compared;
    update();
}

void FolderStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), palette().window());
    if (tree->header() && tree->header()->isVisible()) {
        const int y = mapFromGlobal(tree->viewport()->mapToGlobal(QPoint(0, 0))).y();
        painter.setPen(QPen(palette().mid().color(), 1));
        painter.drawLine(0, y - 1, width(), y - 1);
    }
    const QPixmap equal = QIcon(QStringLiteral(":/icons/status_equal.png")).pixmap(16, 16);
    const QPixmap notEqual = QIcon(QStringLiteral(":/icons/status_not_equal.png")).pixmap(16, 16);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (!paintRow(painter, tree->topLevelItem(i), equal, notEqual))
            break;
    }
}

bool FolderStatusBar::paintRow(QPainter& painter, QTreeWidgetItem* item, const QPixmap& equal,
                               const QPixmap& notEqual) const
{
    if (!item || item->isHidden())
        return true;
    const QRect rowRect = tree->visualItemRect(item);
    if (!rowRect.isNull()) {
        const int y = mapFromGlobal(tree->viewport()->mapToGlobal(rowRect.topLeft())).y();
        const int h = rowRect.height();
        if (y > height())
            return false;
        if (y + h >= 0) {
            const auto status = FolderItemStatus(item->data(0, FolderRole::Status).toInt());
            const bool isDir = item->data(0, FolderRole::IsDir).toBool();
            const QPixmap* mark = nullptr;
            if (!isDir && status == FolderItemStatus::Same)
                mark = &equal;
            else if (!isDir && status == FolderItemStatus::Different)
                mark = &notEqual;
            if (mark && !mark->isNull())
                painter.drawPixmap((width() - mark->width()) / 2, y + (h - mark->height()) / 2, *mark);
            else if (!isDir && status == FolderItemStatus::NotCompared) {
                painter.setPen(palette().color(QPalette::WindowText));
                painter.drawText(QRect(0, y, width(), h), Qt::AlignCenter, QStringLiteral("?"));
            }
        }
    }
    if (item->isExpanded()) {
        for (int i = 0; i < item->childCount(); ++i) {
            if (!paintRow(painter, item->child(i), equal, notEqual))
                return false;
        }
    }
    return true;
}
