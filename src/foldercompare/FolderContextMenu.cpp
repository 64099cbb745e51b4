// The context menu of the folder trees: every file operation, synchronisation, alignment,
// exclusion and comparison for the item under the cursor, and opening it in other programs.
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderFileCommands.h"
#include "foldercompare/FolderTreePair.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"
#include "kit/Icons.h"
#include "kit/MenuEntries.h"
#include "platform/widgets/ExternalOpener.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>

#include <memory>

#include <sys/stat.h>

namespace {

// What the menu knows of its item, copied when it opens: a rebuild of the trees while the menu
// is open does not change what its entries act on.
struct MenuTarget {
    QString thisRoot;
    QString otherRoot;
    QString thisPath;
    QString otherPath;
    bool isFolder = false;
    FolderItemStatus status = FolderItemStatus::Same;
    QString relative;
    QString fileName;
    bool thisExists = false;
    bool otherExists = false;
    PerSide<QString> pairPaths; // thisPath and otherPath by side
    PerSide<bool> exists{};     // thisExists and otherExists by side
};

QString completed(const QString& path, const QString& root, const QString& relative)
{
    if (!path.isEmpty() || root.isEmpty() || relative.isEmpty())
        return path;
    return root + QLatin1Char('/') + relative;
}

bool existsOnDisk(const QString& path)
{
    struct stat info;
    return !path.isEmpty() && statFileSystemPath(path, &info) == 0;
}

// The keys the menu shows beside its entries; each works on the tree as well.
const QKeySequence kCompareKey(Qt::Key_F7);
const QKeySequence kAlignKey(Qt::Key_F6);
const QKeySequence kCopyToOtherSideKey(Qt::CTRL | Qt::Key_R);
const QKeySequence kRenameKey(Qt::Key_F2);
const QKeySequence kNewFolderKey(Qt::Key_Insert);
const QKeySequence kRefreshSelectionKey(Qt::SHIFT | Qt::Key_F5);

} // namespace

void FolderCompareWidget::onTreeContextMenu(QPoint pos)
{
    auto* tree = qobject_cast<QTreeWidget*>(sender());
    if (!tree)
        return;
    QMenu* menu = buildTreeContextMenu(tree, tree->itemAt(pos));
    if (!menu)
        return;
    menu->exec(tree->viewport()->mapToGlobal(pos));
    delete menu;
}

QMenu* FolderCompareWidget::buildTreeContextMenu(QTreeWidget* tree, QTreeWidgetItem* item)
{
    if (!tree || !item || trees->entryIndexOf(item) < 0)
        return nullptr;
    MenuTarget t;
    const Side clicked = tree == sideTrees[Side::Left] ? Side::Left : Side::Right;
    t.thisRoot = compareController.root(clicked);
    t.otherRoot = compareController.root(otherSide(clicked));
    const PerSide<QString> itemPaths{item->data(0, FolderRole::LeftPath).toString(),
                                     item->data(0, FolderRole::RightPath).toString()};
    t.thisPath = itemPaths[clicked];
    t.otherPath = itemPaths[otherSide(clicked)];
    t.isFolder = item->data(0, FolderRole::IsDir).toBool();
    t.status = FolderItemStatus(item->data(0, FolderRole::Status).toInt());
    t.relative = QDir::fromNativeSeparators(item->data(0, FolderRole::RelativeName).toString());
    t.fileName = QFileInfo(t.thisPath.isEmpty() ? t.relative : t.thisPath).fileName();
    t.thisPath = completed(t.thisPath, t.thisRoot, t.relative);
    t.otherPath = completed(t.otherPath, t.otherRoot, t.relative);
    t.thisExists = existsOnDisk(t.thisPath);
    t.otherExists = existsOnDisk(t.otherPath);
    t.pairPaths[clicked] = t.thisPath;
    t.pairPaths[otherSide(clicked)] = t.otherPath;
    t.exists[clicked] = t.thisExists;
    t.exists[otherSide(clicked)] = t.otherExists;
    const QString otherSideName = clicked == Side::Left ? trText("Right") : trText("Left");
    const QIcon arrow(clicked == Side::Left ? QStringLiteral(":/icons/arrow_right.png") : QStringLiteral(":/icons/arrow_left.png"));

    // The item itself is used only while it still stands for a pair of the view.
    QPointer<QTreeWidget> owner(tree);
    const int treesAtOpen = trees->generation();
    const auto liveItem = [this, owner, item, treesAtOpen]() -> QTreeWidgetItem* {
        return owner && treesAtOpen == trees->generation() && trees->entryIndexOf(item) >= 0 ? item : nullptr;
    };

    const bool both = t.thisExists && t.otherExists;
    const auto syncTo = [this, t](Side target, bool mirror) {
        return [this, t, target, mirror] {
            if (mirror)
                fileCommands->mirrorToSide(t.pairPaths[Side::Left], t.pairPaths[Side::Right], target);
            else
                fileCommands->updateSide(t.pairPaths[Side::Left], t.pairPaths[Side::Right], target);
        };
    };
    using E = MenuEntry;
    const QList<MenuEntry> entries = {
        E::action(trText("Open folder"), [this, liveItem] {
            if (QTreeWidgetItem* live = liveItem())
                trees->expandFolderLazily(live, false);
        }, t.isFolder),
        E::action(trText("Open subfolders"), [this, liveItem] {
            QTreeWidgetItem* live = liveItem();
            if (!live)
                return;
            waitCursor.show();
            if (!live->data(0, FolderRole::Loaded).toBool() && live->childCount() == 0)
                trees->expandFolderLazily(live, true);
            live->setExpanded(true);
            trees->expandSubtree(live);
        }, t.isFolder),
        E::action(trText("Close subfolders"), [liveItem] {
            if (QTreeWidgetItem* live = liveItem()) {
                live->setExpanded(false);
                if (QTreeWidgetItem* partner = partnerItem(live))
                    partner->setExpanded(false);
            }
        }, t.isFolder && (item->isExpanded() || item->childCount() > 0)),
        E::action(trText("Set as base folder (&B)"), [this, t, clicked] {
            frame.pathEdit(clicked)->setText(t.thisPath);
            frame.pathEdit(otherSide(clicked))->setText(t.otherPath);
            applyPathsAndLoad();
        }, t.isFolder && t.thisExists),
        E::action(trText("Set as base on other side (&H)"), [this, t, clicked] {
            frame.pathEdit(clicked)->setText(t.thisRoot);
            frame.pathEdit(otherSide(clicked))->setText(t.otherPath);
            applyPathsAndLoad();
        }, t.isFolder && both),
        E::action(trText("Open in new view (&O)"), [this, t] {
            if (t.isFolder)
                emit openFolderCompare(t.thisPath, t.otherPath);
            else
                emit openTextCompare(t.thisPath, t.otherPath);
        }),
        E::submenu(trText("Open with (&W)"), {
            E::action(trText("System default"), [this, t] { fileCommands->openWithDefaultAfterAsking(t.thisPath); }),
#if defined(Q_OS_WIN)
            E::action(trText("Notepad"), [this, t] { fileCommands->opener().openInTextEditor(t.thisPath); }),
            E::action(trText("WordPad"), [this, t] { fileCommands->opener().openInRichTextEditor(t.thisPath); }),
#else
            // One editor stands for both of Windows' programs here: one entry names it.
            E::action(trText("Text editor"), [this, t] { fileCommands->opener().openInTextEditor(t.thisPath); }),
#endif
        }, !t.isFolder && t.thisExists),
        E::action(trText("Compare..."), [this, t] {
            if (t.isFolder)
                onCompare();
            else
                emit openTextCompare(t.thisPath, t.otherPath);
        }).withShortcut(kCompareKey),
        E::action(trText("Alignment (&L)..."), [this, liveItem] {
            if (QTreeWidgetItem* live = liveItem())
                onManualAlign(live);
        }).withShortcut(kAlignKey)
            .enabledWhen(t.status == FolderItemStatus::LeftOnly || t.status == FolderItemStatus::RightOnly)
            .withToolTip(trText("Pair left-only or right-only items with a unique item on the other side")),
        E::action(trText("Compare contents (&C)..."), [this] { onCompare(); }, t.isFolder && both),
        E::separator(),

        E::action(trText("Copy to %1 side (&V)...").arg(otherSideName), [this, t, liveItem] {
            fileCommands->copyToOtherSide(t.thisPath, t.otherPath, liveItem());
        }, t.thisExists).withShortcut(kCopyToOtherSideKey).withIcon(arrow),
        E::action(trText("Move to %1 side (&M)...").arg(otherSideName), [this, t] {
            fileCommands->moveToOtherSide(t.thisPath, t.otherPath);
        }, t.thisExists).withIcon(arrow),
        E::action(trText("Copy to folder (&F)..."),
                  [this, t] { fileCommands->copyToFolder(t.thisPath, t.fileName); }, t.thisExists),
        E::action(trText("Move to folder (&U)..."),
                  [this, t] { fileCommands->moveToFolder(t.thisPath, t.fileName); }, t.thisExists),
        E::action(trText("Delete (&D)..."), [this, t] { fileCommands->deletePath(t.thisPath); }, t.thisExists),
        E::action(trText("Rename (&R)"), [this, t] { fileCommands->renamePath(t.thisPath, t.fileName); }, t.thisExists)
            .withShortcut(kRenameKey),
        E::action(trText("Properties (&A)..."), [this, t] { fileCommands->showProperties(t.thisPath); }, t.thisExists),
        E::separator(),

        E::action(trText("Accept (&T)..."), [this] {
            emit openFolderSync(compareController.root(Side::Left), compareController.root(Side::Right));
        }).enabledWhen(compareController.hasRoots()),
        E::action(trText("Exclude (&E)"), [this, t] {
            compareController.excludeName(t.fileName);
            trees->applyViewFilter();
        }),
        E::action(trText("New folder (&N)..."),
                  [this, t] { fileCommands->createFolder(t.thisPath, t.isFolder, t.thisExists); })
            .withShortcut(kNewFolderKey),
        E::action(trText("Copy file path (&I)"), [t] {
            QApplication::clipboard()->setText(QDir::toNativeSeparators(t.thisPath), QClipboard::Clipboard);
        }),
        E::checkable(trText("Ignored (&G)"), compareController.ignoredNames().contains(t.fileName),
                     [this, t](bool checked) {
                         compareController.setIgnored(t.fileName, checked);
                         trees->applyViewFilter();
                     }),
        E::action(trText("Refresh selection (&S)"), [this, t, liveItem] {
            if (!t.isFolder) {
                loadCurrentLevel();
            } else if (QTreeWidgetItem* live = liveItem()) {
                trees->expandFolderLazily(live, true);
            }
        }).withShortcut(kRefreshSelectionKey),
        E::submenu(trText("Synchronize (&Z)"), {
            E::action(trText("Update %1 side (&R)...").arg(trText("Right")), syncTo(Side::Right, false),
                      t.exists[Side::Left]),
            E::action(trText("Update %1 side (&L)...").arg(trText("Left")), syncTo(Side::Left, false),
                      t.exists[Side::Right]),
            E::action(trText("Update both sides (&B)..."), [this, t] {
                fileCommands->updateBothSides(t.pairPaths[Side::Left], t.pairPaths[Side::Right]);
            }, both),
            E::separator(both),
            E::action(trText("Mirror to %1 side (&G)...").arg(trText("Right")), syncTo(Side::Right, true),
                      t.exists[Side::Left]),
            E::action(trText("Mirror to %1 side (&F)...").arg(trText("Left")), syncTo(Side::Left, true),
                      t.exists[Side::Right]),
        }).withIcon(themedIcon(QStringLiteral("home_folder_sync.png"))),
        E::separator(),

#if defined(Q_OS_WIN)
        E::submenu(trText("Explorer (&X)"), {
#else
        E::submenu(trText("File manager (&X)"), {
#endif
            E::action(trText("Browse"), [this, t] {
                fileCommands->opener().browseFolder(t.isFolder ? t.thisPath : QFileInfo(t.thisPath).absolutePath());
            }),
#if defined(Q_OS_WIN)
            E::action(trText("Show in Explorer"), [this, t] { fileCommands->opener().showInFileManager(t.thisPath); }),
#else
            E::action(trText("Show in file manager"), [this, t] { fileCommands->opener().showInFileManager(t.thisPath); }),
#endif
        }),
        E::action(trText("Export HTML report..."), [this] { onExportHtml(); }),
    };
    auto* menu = new QMenu(tree);
    addMenuEntries(menu, entries);
    return menu;
}


void FolderCompareWidget::takeMenuKeysOnTree(QTreeWidget* tree)
{
    // On the tree alone: an editor inside it keeps its own keys.
    const auto onTree = [this, tree](const QKeySequence& key, std::function<void()> run) {
        auto* shortcut = new QShortcut(key, tree);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(run));
    };
    for (const QKeySequence& key :
         {kCompareKey, kAlignKey, kCopyToOtherSideKey, kRenameKey, kNewFolderKey, kRefreshSelectionKey}) {
        // The key runs the entry of the current row's menu that shows it, when that entry is
        // enabled there: the same command, on the same item, under the same conditions.
        onTree(key, [this, tree, key] {
            const std::unique_ptr<QMenu> menu(buildTreeContextMenu(tree, tree->currentItem()));
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                if (action->shortcut() == key) {
                    if (action->isEnabled())
                        action->trigger();
                    return;
                }
            }
        });
    }
    for (const QKeySequence& enter : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        onTree(enter, [this, tree] { onItemDoubleClicked(tree->currentItem(), 0); });
}
