/*
 * Paints one mark per visible file row of the left tree, so that each mark lines up with its row.
 * Nothing about the rows is kept: paintEvent() walks the tree's items, takes the status role of
 * each, and folderStatusLook() turns it into a picture or a short text. Whoever scrolls, filters
 * or changes the tree therefore has to call update() on the bar.
 */
#include "foldercompare/FolderStatusBar.h"

#include "folder/FolderDiffItem.h"
#include "foldercompare/FolderStatusLooks.h"
#include "foldercompare/FolderTreeRoles.h"

#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QTreeWidget>

// `tree` is used unchecked on every paint, so it must not be null and must outlive the painting.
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
        // Going through global coordinates lines the two widgets up without needing a common
        // parent. With tops level and a header 24 pixels high, y is 24 and the line is drawn at
        // 23.
        const int y = mapFromGlobal(tree->viewport()->mapToGlobal(QPoint(0, 0))).y();
        painter.setPen(QPen(palette().mid().color(), 1));
        painter.drawLine(0, y - 1, width(), y - 1);
    }
    // Only the rows on screen are looked at, from the first one down: a tree of many thousand
    // rows paints as fast as a short one.
    for (QTreeWidgetItem* item = tree->itemAt(QPoint(0, 0)); item; item = tree->itemBelow(item)) {
        const QRect rowRect = tree->visualItemRect(item);
        const int y = mapFromGlobal(tree->viewport()->mapToGlobal(rowRect.topLeft())).y();
        // A first row scrolled partly off the top has a negative y and is still drawn; only a row
        // starting below the bar ends the walk.
        if (rowRect.isNull() || y > height())
            break;
        if (item->data(0, FolderRole::IsDir).toBool())
            continue;
        const FolderStatusLook& look = folderStatusLook(FolderItemStatus(item->data(0, FolderRole::Status).toInt()));
        const int h = rowRect.height();
        const QPixmap mark = *look.centreMark
                                 ? QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(look.centreMark))).pixmap(16, 16)
                                 : QPixmap();
        // The text is the fallback for a missing picture: NotCompared names none and gets "?",
        // while LeftOnly has neither and stays blank.
        if (!mark.isNull()) {
            painter.drawPixmap((width() - mark.width()) / 2, y + (h - mark.height()) / 2, mark);
        } else if (*look.centreText) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(0, y, width(), h), Qt::AlignCenter, QLatin1String(look.centreText));
        }
    }
}
