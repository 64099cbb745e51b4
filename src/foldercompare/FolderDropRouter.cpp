/*
 * Brings folders dropped on any child of the tab into the two path fields. routeChildren installs
 * the event filter, which accepts file drags and passes a drop to deliver in the tab's
 * coordinates; deliver reads the folders, sideAt picks the side and writePaths fills the fields
 * and starts the compare. routeChildren reaches the children that exist when it is called, so it
 * has to run after the tab is built.
 */
#include "foldercompare/FolderDropRouter.h"

#include "core/Translate.h"
#include "foldercompare/FolderDropData.h"
#include "kit/FieldText.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QRect>
#include <QWidget>

#include <utility>

FolderDropRouter::FolderDropRouter(QWidget* tab_, PerSide<QWidget*> panes_, PerSide<QLineEdit*> pathEdits_,
                                   std::function<bool()> loadPaths_)
    : QObject(tab_), tab(tab_), panes(panes_), pathEdits(pathEdits_), loadPaths(std::move(loadPaths_))
{
}

void FolderDropRouter::routeChildren()
{
    tab->setAcceptDrops(true);
    const QList<QWidget*> children = tab->findChildren<QWidget*>();
    for (QWidget* child : children) {
        child->setAcceptDrops(false);
        // The property marks a child that already has the filter, so a later call installs it on
        // new children only.
        if (!child->property("fc_drop_filter").toBool()) {
            child->setProperty("fc_drop_filter", true);
            child->installEventFilter(this);
        }
    }
    emit logged(QStringLiteral("Drop routing: root acceptDrops + child eventFilter"));
}

bool FolderDropRouter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    auto* widget = qobject_cast<QWidget*>(watched);
    // The tab's own drag events pass through untouched; this filter answers for its children
    // alone.
    if (!widget || widget == tab
        || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* mime = drop->mimeData();
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    if (mimeHasFileDrop(mime)) {
        if (type == QEvent::DragEnter) {
            emit logged(QStringLiteral("Child %1 DragEnter accept | %2").arg(className, describeMime(mime)));
        } else if (type == QEvent::Drop) {
            emit logged(QStringLiteral("Child %1 Drop | %2").arg(className, describeMime(mime)));
            // The event gives the position within the child. For a child at (300,40) in the tab, a
            // drop at (10,5) is delivered as (310,45).
            const QPoint global = widget->mapToGlobal(drop->position().toPoint());
            deliver(mime, tab->mapFromGlobal(global));
        }
        // Reported as a copy, so that the program the drag came from does not remove its folders
        // as after a move.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    if (type == QEvent::DragEnter)
        emit logged(QStringLiteral("Child %1 drag rejected | %2").arg(className, describeMime(mime)));
    return QObject::eventFilter(watched, event);
}

void FolderDropRouter::deliver(const QMimeData* mime, QPoint pos)
{
    const QStringList folders = folderPathsFromMime(mime);
    emit logged(QStringLiteral("deliverFolderDrop pos=(%1,%2) path=%3")
                      .arg(pos.x())
                      .arg(pos.y())
                      .arg(folders.isEmpty() ? QStringLiteral("(empty)") : folders.join(QStringLiteral(" | "))));
    writePaths(sideAt(pos), folders);
}

Side FolderDropRouter::sideAt(QPoint pos) const
{
    const auto contains = [this, pos](const QWidget* pane) {
        return pane && QRect(pane->mapTo(tab, QPoint(0, 0)), pane->size()).contains(pos);
    };
    if (contains(panes[Side::Left]))
        return Side::Left;
    if (contains(panes[Side::Right]))
        return Side::Right;
    // Outside both panes the nearer half decides: in a tab 800 wide, x 399 is left and x 400 is
    // right.
    return pos.x() < tab->width() / 2 ? Side::Left : Side::Right;
}

// One folder goes to the side it was dropped on; two or more fill both sides with the first two,
// as the other two-sided tools take two dropped files. The compare loads once both are set.
void FolderDropRouter::writePaths(Side dropSide, const QStringList& folders)
{
    // Stays empty until a path is really written, so a drop that wrote nothing starts no load.
    // After two writes it names the second side.
    QString side;
    const auto write = [this, &side](Side target, const QString& path) {
        const QFileInfo info(QDir::fromNativeSeparators(path.trimmed()));
        // Checked here as well, because callers may pass a list that did not come from
        // folderPathsFromMime.
        if (!info.exists() || !info.isDir())
            return;
        const QString written = QDir::toNativeSeparators(info.absoluteFilePath());
        pathEdits[target]->setText(written);
        side = target == Side::Left ? trText("Left") : trText("Right");
        emit logged(QStringLiteral("Wrote %1 side path: %2").arg(side, written));
    };
    if (folders.size() >= 2) {
        write(Side::Left, folders.at(0));
        write(Side::Right, folders.at(1));
    } else if (!folders.isEmpty()) {
        write(dropSide, folders.first());
    }
    if (side.isEmpty())
        return;
    if (loadPaths())
        emit logged(QStringLiteral("Both paths set; loading directories"));
    else if (fieldText(pathEdits[Side::Left]).isEmpty() || fieldText(pathEdits[Side::Right]).isEmpty())
        emit logged(QStringLiteral("Waiting for other side (only %1 set)").arg(side));
}
