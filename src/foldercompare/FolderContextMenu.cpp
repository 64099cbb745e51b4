// The context menu of the folder trees: every file operation, synchronisation, alignment,
// exclusion and comparison for the item under the cursor, and opening it in other programs.
#include "foldercompare/FolderCompareWidget.h"

#include "core/Translate.h"
#include "foldercompare/FolderTreeRoles.h"
#include "foldercompare/TreeLineTreeWidget.h"
#include "kit/Icons.h"
#include "platform/ExternalOpener.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>

#include <functional>

namespace {

// What the menu knows of its item, copied when it opens: a rebuild of the trees while the menu
// is open does not change what its entries act on.
struct MenuTarget {
    bool clickedLeft = true;
    QString thisRoot;
    QString otherRoot;
    QString thisPath;
    QString otherPath;
    bool isFolder = false;
    int status = 0;
    QString relative;
    QString fileName;
    bool thisExists = false;
    bool otherExists = false;
    QString pairLeft;
    QString pairRight;
    bool leftExists = false;
    bool rightExists = false;
};

QString completed(const QString& path, const QString& root, const QString& relative)
{
    if (!path.isEmpty() || root.isEmpty() || relative.isEmpty())
        return path;
    return root + QLatin1Char('/') + relative;
}

bool existsOnDisk(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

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
    if (!tree || !item || entryIndexOf(item) < 0)
        return nullptr;
    MenuTarget t;
    t.clickedLeft = tree == leftTree;
    t.thisRoot = t.clickedLeft ? leftRoot : rightRoot;
    t.otherRoot = t.clickedLeft ? rightRoot : leftRoot;
    const QString leftPath = item->data(0, FolderRole::LeftPath).toString();
    const QString rightPath = item->data(0, FolderRole::RightPath).toString();
    t.thisPath = t.clickedLeft ? leftPath : rightPath;
    t.otherPath = t.clickedLeft ? rightPath : leftPath;
    t.isFolder = item->data(0, FolderRole::IsDir).toBool();
    t.status = item->data(0, FolderRole::Status).toInt();
    t.relative = QDir::fromNativeSeparators(item->data(0, FolderRole::RelativeName).toString());
    t.fileName = QFileInfo(t.thisPath.isEmpty() ? t.relative : t.thisPath).fileName();
    t.thisPath = completed(t.thisPath, t.thisRoot, t.relative);
    t.otherPath = completed(t.otherPath, t.otherRoot, t.relative);
    t.thisExists = existsOnDisk(t.thisPath);
    t.otherExists = existsOnDisk(t.otherPath);
    t.pairLeft = t.clickedLeft ? t.thisPath : t.otherPath;
    t.pairRight = t.clickedLeft ? t.otherPath : t.thisPath;
    t.leftExists = t.clickedLeft ? t.thisExists : t.otherExists;
    t.rightExists = t.clickedLeft ? t.otherExists : t.thisExists;
    const QString otherSide = t.clickedLeft ? trText("Right") : trText("Left");
    const QIcon arrow(t.clickedLeft ? QStringLiteral(":/icons/arrow_right.png") : QStringLiteral(":/icons/arrow_left.png"));

    // The item itself is used only while it still stands for a pair of the view.
    QPointer<QTreeWidget> owner(tree);
    const int treesAtOpen = treeGeneration;
    const auto liveItem = [this, owner, item, treesAtOpen]() -> QTreeWidgetItem* {
        return owner && treesAtOpen == treeGeneration && entryIndexOf(item) >= 0 ? item : nullptr;
    };

    auto* menu = new QMenu(tree);
    const auto add = [menu](const QString& text, std::function<void()> handler) {
        QAction* action = menu->addAction(text);
        QObject::connect(action, &QAction::triggered, menu, [handler] { handler(); });
        return action;
    };

    if (t.isFolder) {
        add(trText("Open folder"), [this, liveItem] {
            if (QTreeWidgetItem* live = liveItem())
                expandFolderLazily(live, false);
        });
        add(trText("Open subfolders"), [this, liveItem] {
            QTreeWidgetItem* live = liveItem();
            if (!live)
                return;
            waitCursor.show();
            if (!live->data(0, FolderRole::Loaded).toBool() && live->childCount() == 0)
                expandFolderLazily(live, true);
            live->setExpanded(true);
            expandSubtree(live);
            waitCursor.hide();
            applyViewFilter();
        });
        if (item->isExpanded() || item->childCount() > 0) {
            add(trText("Close subfolders"), [liveItem] {
                if (QTreeWidgetItem* live = liveItem()) {
                    live->setExpanded(false);
                    if (QTreeWidgetItem* partner = partnerItem(live))
                        partner->setExpanded(false);
                }
            });
        }
        if (t.thisExists) {
            add(trText("Set as base folder (&B)"), [this, t] {
                (t.clickedLeft ? leftPathEdit : rightPathEdit)->setText(t.thisPath);
                (t.clickedLeft ? rightPathEdit : leftPathEdit)->setText(t.otherPath);
                applyPathsAndLoad();
            });
        }
        if (t.thisExists && t.otherExists) {
            add(trText("Set as base on other side (&H)"), [this, t] {
                (t.clickedLeft ? leftPathEdit : rightPathEdit)->setText(t.thisRoot);
                (t.clickedLeft ? rightPathEdit : leftPathEdit)->setText(t.otherPath);
                applyPathsAndLoad();
            });
        }
    }
    add(trText("Open in new view (&O)"), [this, t] {
        if (t.isFolder)
            emit openFolderCompare(t.thisPath, t.otherPath);
        else
            emit openTextCompare(t.thisPath, t.otherPath);
    });
    if (!t.isFolder && t.thisExists) {
        QMenu* openWith = menu->addMenu(trText("Open with (&W)"));
        QObject::connect(openWith->addAction(trText("System default")), &QAction::triggered, this,
                         [this, t] { openWithDefaultAfterAsking(t.thisPath); });
        QObject::connect(openWith->addAction(trText("Notepad")), &QAction::triggered, this,
                         [this, t] { opener->openInTextEditor(t.thisPath); });
        QObject::connect(openWith->addAction(trText("WordPad")), &QAction::triggered, this,
                         [this, t] { opener->openInRichTextEditor(t.thisPath); });
    }
    QAction* compare = add(trText("Compare..."), [this, t] {
        if (t.isFolder)
            onCompare();
        else
            emit openTextCompare(t.thisPath, t.otherPath);
    });
    compare->setShortcut(QKeySequence(Qt::Key_F7));
    QAction* align = add(trText("Alignment (&L)..."), [this, liveItem] {
        if (QTreeWidgetItem* live = liveItem())
            onManualAlign(live);
    });
    align->setShortcut(QKeySequence(Qt::Key_F6));
    align->setEnabled(t.status == LeftOnly || t.status == RightOnly);
    align->setToolTip(trText("Pair left-only or right-only items with a unique item on the other side"));
    if (t.isFolder && t.thisExists && t.otherExists)
        add(trText("Compare contents (&C)..."), [this] { onCompare(); });
    menu->addSeparator();

    if (t.thisExists) {
        QAction* copy = add(trText("Copy to %1 side (&V)...").arg(otherSide), [this, t, liveItem] {
            copyToOtherSide(t.thisPath, t.otherPath, liveItem());
        });
        copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
        copy->setIcon(arrow);
        add(trText("Move to %1 side (&M)...").arg(otherSide), [this, t] { moveToOtherSide(t.thisPath, t.otherPath); })
            ->setIcon(arrow);
        add(trText("Copy to folder (&F)..."), [this, t] { copyToFolder(t.thisPath, t.fileName); });
        add(trText("Move to folder (&V)..."), [this, t] { moveToFolder(t.thisPath, t.fileName); });
        add(trText("Delete (&D)..."), [this, t] { deletePath(t.thisPath); });
        add(trText("Rename (&R)"), [this, t] { renamePath(t.thisPath, t.fileName); })
            ->setShortcut(QKeySequence(Qt::Key_F2));
        add(trText("Properties (&A)..."), [this, t] { showProperties(t.thisPath); });
    }
    menu->addSeparator();

    QAction* accept = add(trText("Accept (&T)..."), [this] { emit openFolderSync(leftRoot, rightRoot); });
    accept->setEnabled(!leftRoot.isEmpty() && !rightRoot.isEmpty());
    add(trText("Exclude (&E)"), [this, t] {
        excludedNames.insert(t.fileName);
        applyViewFilter();
    });
    add(trText("New folder (&N)..."), [this, t] { createFolder(t.thisPath, t.isFolder, t.thisExists); })
        ->setShortcut(QKeySequence(Qt::Key_Insert));
    add(trText("Copy file path (&I)"), [t] {
        QApplication::clipboard()->setText(QDir::toNativeSeparators(t.thisPath), QClipboard::Clipboard);
    });
    QAction* ignored = menu->addAction(trText("Ignored (&G)"));
    ignored->setCheckable(true);
    ignored->setChecked(ignoredNames.contains(t.fileName));
    connect(ignored, &QAction::toggled, this, [this, t](bool checked) {
        if (checked)
            ignoredNames.insert(t.fileName);
        else
            ignoredNames.remove(t.fileName);
        applyViewFilter();
    });
    add(trText("Refresh selection (&S)"), [this, t, liveItem] {
        if (!t.isFolder) {
            loadCurrentLevel();
        } else if (QTreeWidgetItem* live = liveItem()) {
            expandFolderLazily(live, true);
        }
    })->setShortcut(QKeySequence(QStringLiteral("Shift+F5")));

    QMenu* sync = menu->addMenu(themedIcon(QStringLiteral("home_folder_sync.png")), trText("Synchronize (&Z)"));
    const auto addSyncAction = [this, sync, t](const QString& text, bool leftToRight, bool mirror) {
        connect(sync->addAction(text), &QAction::triggered, this, [this, t, leftToRight, mirror] {
            if (mirror)
                mirrorToSide(t.pairLeft, t.pairRight, leftToRight);
            else
                updateSide(t.pairLeft, t.pairRight, leftToRight);
        });
    };
    if (t.leftExists)
        addSyncAction(trText("Update %1 side (&R)...").arg(trText("Right")), true, false);
    if (t.rightExists)
        addSyncAction(trText("Update %1 side (&L)...").arg(trText("Left")), false, false);
    if (t.leftExists && t.rightExists) {
        connect(sync->addAction(trText("Update both sides (&B)...")), &QAction::triggered, this,
                [this, t] { updateBothSides(t.pairLeft, t.pairRight); });
        sync->addSeparator();
    }
    if (t.leftExists)
        addSyncAction(trText("Mirror to %1 side (&G)...").arg(trText("Right")), true, true);
    if (t.rightExists)
        addSyncAction(trText("Mirror to %1 side (&F)...").arg(trText("Left")), false, true);
    menu->addSeparator();

    QMenu* explorer = menu->addMenu(trText("Explorer (&X)"));
    connect(explorer->addAction(trText("Browse")), &QAction::triggered, this, [this, t] {
        opener->browseFolder(t.isFolder ? t.thisPath : QFileInfo(t.thisPath).absolutePath());
    });
    connect(explorer->addAction(trText("Show in Explorer")), &QAction::triggered, this,
            [this, t] { opener->showInFileManager(t.thisPath); });
    add(trText("Export HTML report..."), [this] { onExportHtml(); });
    return menu;
}

void FolderCompareWidget::openWithDefaultAfterAsking(const QString& path)
{
    if (ExternalOpener::defaultOpenRunsFile(path)
        && QMessageBox::question(this, trText("Open with"),
                                 trText("%1 is a program: opening it runs it. Run it?").arg(QDir::toNativeSeparators(path)),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    opener->openWithDefault(path);
}
