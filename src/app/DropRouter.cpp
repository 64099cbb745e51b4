/*
 * Decides where files dragged over the window go. An event is offered first to a tool that takes
 * routed drops, found under the pointer or as the current tab, and then to the shell route, which
 * serves the tab bar and the widgets carrying a tool keyword. Both routes judge by global position
 * rather than by the receiver, answer enter and move events so that the drop can follow, and act
 * only on the drop itself. A true result means the event was accepted here.
 */
#include "app/DropRouter.h"

#include "app/PallatornCompare.h"
#include "app/ToolKinds.h"
#include "core/DiagnosticLog.h"
#include "core/PathNames.h"
#include "kit/SideFileDrops.h"
#include "kit/ToolTab.h"
#include "foldercompare/FolderDropData.h"

#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QStackedWidget>
#include <QToolButton>

namespace {

QString mimeFormatList(const QMimeData* mime)
{
    return mime ? mime->formats().join(QStringLiteral(", ")) : QStringLiteral("(null)");
}

bool takesRoutedDrops(QWidget* widget)
{
    // Being a tool is not enough; the tool itself says whether it wants routed drops.
    const ToolTab* tool = toolTabOf(widget);
    return tool && tool->takesRoutedDrops();
}

// The tool taking routed drops that the widget is part of; null when there is none.
QWidget* dropTakerAt(QWidget* widget)
{
    // The search starts at the widget itself and climbs, so the innermost taker wins; a null
    // widget skips the loop.
    for (; widget; widget = widget->parentWidget()) {
        if (takesRoutedDrops(widget))
            return widget;
    }
    return nullptr;
}

} // namespace

DropRouter::DropRouter(PallatornCompare* window, QTabWidget* tabs)
    : QObject(window)
    , window(window)
    , tabs(tabs)
{
}

bool DropRouter::route(QObject* receiver, QEvent* event)
{
    // The order matters: the shell route runs only when the tool route returns false, so a tool
    // that accepts a drop keeps it from opening another compare.
    return routeToolDrop(receiver, event) || routeShellDrop(receiver, event);
}

bool DropRouter::routeShellDrop(QObject* receiver, QEvent* event)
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
    // The event's position is relative to its receiver, while widgetAt needs screen coordinates. A
    // receiver that is no widget cannot map the point, so the cursor's position stands in.
    const QPoint global = receiverWidget ? receiverWidget->mapToGlobal(drop->position().toPoint()) : QCursor::pos();
    QString toolKeyword;
    bool onTabBar = false;
    // Climbs from the widget under the pointer until one carries a keyword or is the tab bar, so a
    // label inside a keyword widget counts as that widget.
    for (QWidget* widget = QApplication::widgetAt(global); widget && toolKeyword.isEmpty() && !onTabBar;
         widget = widget->parentWidget()) {
        toolKeyword = widget->property(kHomeToolKeywordProperty).toString();
        onTabBar = widget == tabs->tabBar();
    }
    if (toolKeyword.isEmpty() && !onTabBar)
        return false;
    if (type == QEvent::Drop) {
        // Paths dropped on the tab bar are handed over as an argument list, which begins with the
        // program path.
        if (onTabBar)
            window->handleArguments(QStringList{QCoreApplication::applicationFilePath()} + paths);
        else
            openDroppedOnTool(toolKeyword, paths);
    }
    // A copy, whatever the drag proposed: a move would let the file manager delete the files.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    return true;
}

void DropRouter::openDroppedOnTool(const QString& keyword, const QStringList& paths)
{
    // A tool of three files takes the middle one of three as its base.
    const ToolKind* kind = toolKindOf(keyword);
    // For paths a, b, c, a tool needing a base gets left a, base b, right c; another tool gets
    // left a and right b, and c is not used. With two paths there is no base.
    const bool withBase = kind && kind->needs == RecordNeeds::BasePath && paths.size() >= 3;
    // value() gives an empty string past the end, so a single path leaves the right side empty and
    // the record is named after the left file alone.
    const QString left = paths.value(0);
    const QString right = paths.value(withBase ? 2 : 1);
    const QString base = withBase ? paths.at(1) : QString();
    const QString name = right.isEmpty() ? fileNameOf(left) : filePairName(left, right);
    window->openSessionRecord({name, keyword, {{left, right}, base}, {}, {}});
}

void DropRouter::routeDropsTo(QWidget* widget)
{
    // The widget must be one that toolTabOf resolves to a tool, as the result is used directly.
    toolTabOf(widget)->prepareRoutedDrops();
    const int index = tabs->indexOf(widget);
    qInfo().noquote() << QStringLiteral("[FolderDrop] routeDropsTo tabIndex=%1").arg(index);
    appendDiagnosticLog(QStringLiteral("Session"), QStringLiteral("routeDropsTo tabIndex=%1").arg(index));
    // Drops are decided by the tool and the window's router, never by the tab area.
    tabs->setAcceptDrops(false);
    // Only a direct child is looked for: that is the tab widget's own page stack, not a stacked
    // widget inside some tool's page.
    if (auto* pages = tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        pages->setAcceptDrops(false);
}

bool DropRouter::routeToolDrop(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    auto* receiverWidget = qobject_cast<QWidget*>(receiver);
    const QPoint global = receiverWidget ? receiverWidget->mapToGlobal(drop->position().toPoint()) : QCursor::pos();

    QWidget* target = dropTakerAt(QApplication::widgetAt(global));
    QWidget* current = tabs->currentWidget();
    // When nothing under the pointer belongs to a taker, the current tab still gets the drop if it
    // is visible and the point lies within its rectangle.
    if (!target && takesRoutedDrops(current) && current->isVisible()
        && current->rect().contains(current->mapFromGlobal(global)))
        target = current;

    const QMimeData* mime = drop->mimeData();
    // Move events arrive continuously during a drag and would flood the log. Logging comes before
    // the target check, so misses are recorded too.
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
    // Returning false here, or below for data without files, passes the event on to
    // routeShellDrop.
    if (!target)
        return false;
    ToolTab* tool = toolTabOf(target);
    if (!mimeHasFileDrop(mime)) {
        if (type == QEvent::DragEnter)
            tool->logRoutedDrop(
                QStringLiteral("Drag rejected: no URL in Explorer data | formats=%1").arg(mimeFormatList(mime)));
        return false;
    }
    if (type == QEvent::DragEnter) {
        tool->logRoutedDrop(QStringLiteral("Drag accepted"));
    } else if (type == QEvent::Drop) {
        tool->logRoutedDrop(QStringLiteral("Drop complete, writing paths\u2026"));
        // The point is mapped again because the tool expects its own coordinates, and the receiver
        // may be a different widget.
        tool->takeRoutedDrop(mime, target->mapFromGlobal(global));
    }
    // A copy, whatever the drag proposed: a move would let the file manager delete the folder.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    return true;
}
