// The folder compare's look (theme, icons, item colours) and its drag-and-drop routing.
#include "foldercompare/FolderCompareWidget.h"

#include "core/DiagnosticLog.h"
#include "core/Translate.h"
#include "foldercompare/FolderCompareSidePane.h"
#include "foldercompare/FolderDropData.h"
#include "foldercompare/FolderItemColors.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"
#include "kit/Icons.h"
#include "kit/Theme.h"

#include <QApplication>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QTextEdit>
#include <QLabel>
#include <QToolButton>

namespace {

// The diagnostic file's location is told once per program run, whichever tab drops first.
bool diagnosticFileAnnounced = false;

} // namespace

void FolderCompareWidget::updateTreeDecorations()
{
    const QColor lines = isDarkTheme() ? QColor(85, 85, 85) : QColor(143, 143, 143);
    for (TreeLineTreeWidget* tree : {leftTree, rightTree}) {
        if (!tree)
            continue;
        tree->setRootIsDecorated(false);
        tree->setItemsExpandable(true);
        tree->setIndentation(18);
        tree->linesEnabled = true;
        tree->lineColor = lines;
        tree->viewport()->update();
    }
    if (expandAllButton)
        expandAllButton->setEnabled(!compareController.isBusy());
    if (collapseAllButton)
        collapseAllButton->setEnabled(!compareController.isBusy());
}

void FolderCompareWidget::applyThemePalette()
{
    const QPalette palette = QApplication::palette();
    for (TreeLineTreeWidget* tree : {leftTree, rightTree}) {
        if (!tree)
            continue;
        tree->setStyleSheet(QString());
        tree->setPalette(palette);
        tree->viewport()->update();
    }
    updateTreeDecorations();
}

void FolderCompareWidget::refreshThemeIcons()
{
    // Icons of the folder compare's own that the set does not draw yet fall back to the shared
    // tool-bar glyph of the same meaning.
    const std::pair<QAbstractButton*, const char*> buttons[] = {
        {showAllButton, "all.png"},         {showDiffButton, "diff.png"},
        {showSameButton, "same.png"},       {refreshButton, "folder/refresh.png"},
        {frame.swapButton, "swap.png"},     {cancelButton, "cancel.png"},
        {actionsButton, "actions.png"},     {rulesButton, "rules.png"},
        {legendButton, "legend.png"},       {expandAllButton, "expand.png"},
        {collapseAllButton, "collapse.png"}, {exportButton, "export.png"},
    };
    for (const auto& [button, name] : buttons) {
        if (button)
            button->setIcon(themedIcon(QString::fromLatin1(name)));
    }
}

void FolderCompareWidget::refreshAllTreeItemColors()
{
    if (!leftTree)
        return;
    std::function<void(QTreeWidgetItem*)> walk = [&walk](QTreeWidgetItem* item) {
        const int status = item->data(0, FolderRole::Status).toInt();
        if (!item->text(0).isEmpty())
            applyItemStatusColors(item, Side::Left, status);
        QTreeWidgetItem* partner = partnerItem(item);
        if (partner && !partner->text(0).isEmpty())
            applyItemStatusColors(partner, Side::Right, status);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < leftTree->topLevelItemCount(); ++i)
        walk(leftTree->topLevelItem(i));
}

void FolderCompareWidget::refreshTheme()
{
    refreshThemeIcons();
    applyThemePalette();
    refreshAllTreeItemColors();
}

QIcon FolderCompareWidget::statusIcon(int status, bool isDir, Side side) const
{
    // Every item pair asks; the pictures are the same for each status, folder flag and side.
    const int key = (status & 0xff) | (isDir ? 0x100 : 0) | (side == Side::Left ? 0x200 : 0);
    const auto known = statusIconCache.constFind(key);
    if (known != statusIconCache.constEnd())
        return *known;
    const QIcon icon = makeStatusIcon(status, isDir, side);
    statusIconCache.insert(key, icon);
    return icon;
}

QIcon FolderCompareWidget::makeStatusIcon(int status, bool isDir, Side side)
{
    const bool isLeft = side == Side::Left;
    QString name;
    if (isDir) {
        if (status == Same)
            name = isLeft ? QStringLiteral(":/icons/folder_left_same.png") : QStringLiteral(":/icons/folder_right_same.png");
        else if (status == LeftOnly || status == RightOnly)
            name = QStringLiteral(":/icons/folder_unique.png");
        else if (status == Different)
            name = isLeft ? QStringLiteral(":/icons/folder_left_mixed.png") : QStringLiteral(":/icons/folder_right_mixed.png");
    } else {
        const char* key = status == Same ? "equal"
                          : (status == LeftOnly || status == RightOnly) ? "unique"
                          : status == Different ? "modified" : "";
        name = QStringLiteral(":/icons/file_%1.png").arg(QLatin1String(key));
    }
    if (name.isEmpty() || !QFile::exists(name)) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setBrush(QColor(128, 128, 128));
        painter.setPen(Qt::NoPen);
        if (isDir) {
            const QPolygon folder({QPoint(0, 5), QPoint(5, 5), QPoint(7, 2), QPoint(10, 2), QPoint(10, 5),
                                   QPoint(15, 5), QPoint(15, 14), QPoint(0, 14)});
            painter.drawPolygon(folder, Qt::OddEvenFill);
        } else {
            painter.drawRect(4, 4, 8, 8);
        }
        painter.end();
        return QIcon(pixmap);
    }
    if (isDir) {
        const QString open = name.left(name.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("_open.png");
        if (QFile::exists(open)) {
            QIcon icon;
            icon.addPixmap(QPixmap(name).scaled(16, 16), QIcon::Normal, QIcon::Off);
            icon.addPixmap(QPixmap(open).scaled(16, 16), QIcon::Normal, QIcon::On);
            return icon;
        }
    }
    return QIcon(name);
}

void FolderCompareWidget::setupDropRouting()
{
    setAcceptDrops(true);
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* child : children) {
        child->setAcceptDrops(false);
        if (!child->property("fc_drop_filter").toBool()) {
            child->setProperty("fc_drop_filter", true);
            child->installEventFilter(this);
        }
    }
    logFolderDrop(QStringLiteral("Drop routing: root acceptDrops + child eventFilter"));
}

bool FolderCompareWidget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget == this
        || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return QWidget::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* mime = drop->mimeData();
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    if (mimeHasFileDrop(mime)) {
        if (type == QEvent::DragEnter) {
            logFolderDrop(QStringLiteral("Child %1 DragEnter accept | %2").arg(className, describeMime(mime)));
        } else if (type == QEvent::Drop) {
            logFolderDrop(QStringLiteral("Child %1 Drop | %2").arg(className, describeMime(mime)));
            const QPoint global = widget->mapToGlobal(drop->position().toPoint());
            deliverFolderDrop(mime, mapFromGlobal(global));
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    if (type == QEvent::DragEnter)
        logFolderDrop(QStringLiteral("Child %1 drag rejected | %2").arg(className, describeMime(mime)));
    return QWidget::eventFilter(watched, event);
}

void FolderCompareWidget::deliverFolderDrop(const QMimeData* mime, QPoint pos)
{
    const QStringList folders = folderPathsFromMime(mime);
    logFolderDrop(QStringLiteral("deliverFolderDrop pos=(%1,%2) path=%3")
                      .arg(pos.x())
                      .arg(pos.y())
                      .arg(folders.isEmpty() ? QStringLiteral("(empty)") : folders.join(QStringLiteral(" | "))));
    setSidePathsFromDrop(dropSide(pos), folders);
}

Side FolderCompareWidget::dropSide(QPoint pos) const
{
    const auto contains = [this, pos](const QWidget* pane) {
        return pane && QRect(pane->mapTo(this, QPoint(0, 0)), pane->size()).contains(pos);
    };
    if (contains(leftPane))
        return Side::Left;
    if (contains(rightPane))
        return Side::Right;
    return pos.x() < width() / 2 ? Side::Left : Side::Right;
}

void FolderCompareWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (mimeHasFileDrop(event->mimeData())) {
        logFolderDrop(QStringLiteral("dragEnterEvent(root) accept | %1").arg(describeMime(event->mimeData())));
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    logFolderDrop(QStringLiteral("dragEnterEvent(root) reject | %1").arg(describeMime(event->mimeData())));
    QWidget::dragEnterEvent(event);
}

void FolderCompareWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (mimeHasFileDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    QWidget::dragMoveEvent(event);
}

void FolderCompareWidget::dropEvent(QDropEvent* event)
{
    logFolderDrop(QStringLiteral("dropEvent(root) | %1").arg(describeMime(event->mimeData())));
    const QStringList folders = folderPathsFromMime(event->mimeData());
    if (folders.isEmpty()) {
        logFolderDrop(QStringLiteral("dropEvent(root) ignored: not a folder path"));
        return;
    }
    setSidePathsFromDrop(dropSide(event->position().toPoint()), folders);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FolderCompareWidget::logFolderDrop(const QString& message)
{
    const QString line = QStringLiteral("[FolderDrop] %1").arg(message);
    qInfo().noquote() << line;
    appendDiagnosticLog(QStringLiteral("FolderDrop"), message);
    if (!diagnosticFileAnnounced) {
        diagnosticFileAnnounced = true;
        const QString announcement = trText("Diagnostic log file: %1").arg(diagnosticLogFilePath());
        qInfo().noquote() << QStringLiteral("[FolderDrop] ") + announcement;
        if (logPanel)
            appendLog(QStringLiteral("[FolderDrop] %1").arg(announcement));
    }
    if (logPanel) {
        logPanel->setVisible(true);
        appendLog(line);
    }
    if (statusLabel)
        statusLabel->setText(line);
}
