// Files and folders dragged from a file manager reach the folder compare under the mouse,
// whichever child Qt would hand the drag to: the window watches every drag of the application.
// Dropped on a Home tile they open that tool; on the tab bar, the compare they call for.

#include "app/PallatornCompare.h"

#include "core/DiagnosticLog.h"
#include "kit/SideFileDrops.h"
#include "session/SessionTypes.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderDropData.h"

#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

QString mimeFormatList(const QMimeData* mime)
{
    return mime ? mime->formats().join(QStringLiteral(", ")) : QStringLiteral("(null)");
}

FolderCompareWidget* folderCompareAt(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* folderCompare = qobject_cast<FolderCompareWidget*>(widget))
            return folderCompare;
    }
    return nullptr;
}

} // namespace

bool PallatornCompare::routeShellDrop(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    QStringList paths = droppedPaths(drop->mimeData(), false);
    for (QString& path : paths)
        path = QFileInfo(path).absoluteFilePath();
    if (paths.isEmpty())
        return false;
    auto* receiverWidget = qobject_cast<QWidget*>(receiver);
    const QPoint global = receiverWidget ? receiverWidget->mapToGlobal(drop->position().toPoint()) : QCursor::pos();
    QString toolKeyword;
    bool onTabBar = false;
    for (QWidget* widget = QApplication::widgetAt(global); widget && toolKeyword.isEmpty() && !onTabBar;
         widget = widget->parentWidget()) {
        toolKeyword = widget->property(kHomeToolKeywordProperty).toString();
        onTabBar = tabWidget && widget == tabWidget->tabBar();
    }
    if (toolKeyword.isEmpty() && !onTabBar)
        return false;
    if (type == QEvent::Drop) {
        if (onTabBar)
            handleArguments(QStringList{QCoreApplication::applicationFilePath()} + paths);
        else
            openDroppedOnTool(toolKeyword, paths);
    }
    // A copy, whatever the drag proposed: a move would let the file manager delete the files.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    return true;
}

void PallatornCompare::openDroppedOnTool(const QString& keyword, const QStringList& paths)
{
    const QString left = paths.value(0);
    const QString right = paths.value(paths.size() >= 3 && keyword == QLatin1String(SessionType::Merge) ? 2 : 1);
    const QString base = keyword == QLatin1String(SessionType::Merge) && paths.size() >= 3 ? paths.at(1) : QString();
    const QString name = right.isEmpty() ? QFileInfo(left).fileName()
                                         : QStringLiteral("%1 <-> %2").arg(QFileInfo(left).fileName(),
                                                                            QFileInfo(right).fileName());
    openSessionRecord({name, keyword, left, right, base, {}, {}});
}

bool PallatornCompare::routeFolderDrop(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    auto* receiverWidget = qobject_cast<QWidget*>(receiver);
    const QPoint global = receiverWidget ? receiverWidget->mapToGlobal(drop->position().toPoint()) : QCursor::pos();

    FolderCompareWidget* target = folderCompareAt(QApplication::widgetAt(global));
    QWidget* current = tabWidget ? tabWidget->currentWidget() : nullptr;
    if (!target) {
        auto* currentFolderCompare = qobject_cast<FolderCompareWidget*>(current);
        if (currentFolderCompare && currentFolderCompare->isVisible()
            && currentFolderCompare->rect().contains(currentFolderCompare->mapFromGlobal(global)))
            target = currentFolderCompare;
    }

    const QMimeData* mime = drop->mimeData();
    if (type != QEvent::DragMove) {
        appendDiagnosticLog(
            QStringLiteral("AppFilter"),
            QStringLiteral("%1 receiver=%2 global=(%3,%4) tab=%5 fc=%6 hasUrls=%7 formats={%8}")
                .arg(type == QEvent::DragEnter ? QStringLiteral("DragEnter") : QStringLiteral("Drop"),
                     receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QStringLiteral("(null)"))
                .arg(global.x())
                .arg(global.y())
                .arg(current ? QString::fromLatin1(current->metaObject()->className())
                             : QStringLiteral("(no current tab)"),
                     target ? QStringLiteral("hit") : QStringLiteral("miss"),
                     mime && mime->hasUrls() ? QStringLiteral("yes") : QStringLiteral("no"), mimeFormatList(mime)));
    }
    if (!target)
        return false;
    if (!mimeHasFileDrop(mime)) {
        if (type == QEvent::DragEnter)
            target->logFolderDrop(
                QStringLiteral("Drag rejected: no URL in Explorer data | formats=%1").arg(mimeFormatList(mime)));
        return false;
    }
    if (type == QEvent::DragEnter) {
        target->logFolderDrop(QStringLiteral("Drag accepted"));
    } else if (type == QEvent::Drop) {
        target->logFolderDrop(QStringLiteral("Drop complete, writing paths\u2026"));
        target->deliverFolderDrop(mime, target->mapFromGlobal(global));
    }
    // A copy, whatever the drag proposed: a move would let the file manager delete the folder.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    return true;
}
