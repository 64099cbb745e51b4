/*
 * Holds the session history as a list, oldest first, and keeps the store, the tree and the recent
 * row in step with it. Changes to the list end in showChanged, which saves, rebuilds the tree and
 * refreshes the row. Tree items carry their meaning in data roles: the key role decides what a
 * double-click does, and the index role leads the context menu back to the list entry. Those
 * indexes hold only until the list changes, which is why the tree is rebuilt each time.
 */
#include "app/SessionHistoryPanel.h"

#include "app/PallatornCompare.h"

#include "app/FormDialog.h"
#include "app/RecentSessionRow.h"
#include "app/SessionTreeDays.h"
#include "app/ToolKinds.h"
#include "core/Translate.h"
#include "kit/Icons.h"
#include "session/SessionHistory.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>


namespace {

// Holds one of three things: "category_..." for a group, "new_" plus a keyword for a New item, or
// the plain session type for a history entry. onItemClicked tells them apart by prefix.
constexpr int kKeyRole = Qt::UserRole;
const PerSide<int> kSideRoles{{Qt::UserRole + 1, Qt::UserRole + 2}};
constexpr int kBaseRole = Qt::UserRole + 3;
// Set on history entries alone, so its absence tells onContextMenu that an item is a group or a
// New item.
constexpr int kIndexRole = Qt::UserRole + 4;
constexpr int kStatusMs = 3000;
constexpr int kHistoryFailureMs = 8000;

const QLatin1String kNewKeyPrefix("new_");

// The tool whose New item has that key, or null.
const ToolKind* newItemKind(const QString& key)
{
    if (!key.startsWith(kNewKeyPrefix))
        return nullptr;
    const ToolKind* kind = toolKindOf(key.mid(kNewKeyPrefix.size()));
    // A tool without a label gets no New item in rebuildTree, so its key is not accepted here
    // either.
    return kind && kind->label ? kind : nullptr;
}

void addNewSessionItem(QTreeWidgetItem* parent, const QString& label, const QString& type)
{
    auto* item = new QTreeWidgetItem(parent);
    item->setIcon(0, sessionKindIcon(type));
    item->setText(0, label);
    item->setData(0, kKeyRole, kNewKeyPrefix + type);
}

QTreeWidgetItem* categoryItem(const QString& text, const QString& key, const QIcon& icon)
{
    // Created without a parent: the caller must add it to the tree or to another item, which then
    // owns it.
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, kKeyRole, key);
    item->setIcon(0, icon);
    return item;
}

SessionTabEntry recordOfItem(const QTreeWidgetItem* item)
{
    // Built from the item's roles alone, without the history list; the timestamp is not carried by
    // the item and stays at its default.
    SessionTabEntry record;
    record.type = item->data(0, kKeyRole).toString();
    for (const Side side : kBothSides)
        record.paths.path[side] = item->data(0, kSideRoles[side]).toString();
    record.paths.base = item->data(0, kBaseRole).toString();
    record.name = item->text(0);
    return record;
}

} // namespace

// A damaged store was kept aside and reported at start, before anything wrote to it; what it
// holds is read entry by entry, and the next write puts it right.
SessionHistoryPanel::SessionHistoryPanel(PallatornCompare* window, QTreeWidget* tree, RecentSessionRow* recentRow)
    : QObject(window),
      window(window),
      tree(tree),
      recentRow(recentRow),
      treeViewport(tree->viewport()),
      history(storedSessionHistory()),
      historyAsStored(history)
{
    connect(tree, &QTreeWidget::itemDoubleClicked, this, &SessionHistoryPanel::onItemClicked);
    // Return opens the current entry as a double-click does (and as the entry's menu names it).
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, tree);
        // The keys act only while the tree itself has the focus, so Return keeps its meaning in
        // the rest of the window. With no current item, onItemClicked gets null and does nothing.
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { onItemClicked(this->tree->currentItem(), 0); });
    }
    connect(tree, &QTreeWidget::customContextMenuRequested, this, &SessionHistoryPanel::onContextMenu);
    // The filter sits on the viewport because that is the width fitColumn fills.
    treeViewport->installEventFilter(this);
    rebuildTree();
    recentRow->showNewest(history);
}

void SessionHistoryPanel::append(const QString& type, const QString& name, const QString& left,
                                 const QString& right, const QString& base)
{
    if (appendToSessionHistory(&history, type, name, left, right, base, QDateTime::currentDateTime()))
        showChanged();
}

void SessionHistoryPanel::replace(const QList<SessionTabEntry>& entries)
{
    history = entries;
    showChanged();
}

void SessionHistoryPanel::showChanged()
{
    // Saving comes first: it can bring entries of other windows into the list, and the tree and
    // the row must show those too.
    save();
    rebuildTree();
    recentRow->showNewest(history);
}

// Another window of this account (one started where the channel could not be had) may have
// recorded runs since this one last read or wrote the store: they are kept, not written over.
void SessionHistoryPanel::save()
{
    bool othersAdded = false;
    QString error;
    // After a failure historyAsStored keeps its old value, so the next save still compares with
    // what was last really read or written.
    if (!saveSessionHistory(&history, historyAsStored, &othersAdded, &error))
        window->statusBar()->showMessage(error, kHistoryFailureMs);
    else
        historyAsStored = history;
    // The merged list may have shifted the indexes held by the tree's items. showChanged rebuilds
    // anyway; this serves a save called on its own.
    if (othersAdded)
        rebuildTree();
}

bool SessionHistoryPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Compared with the viewport kept from the start: the tree may be half destroyed by the time
    // its viewport's last events arrive.
    if (watched == treeViewport && event->type() == QEvent::Resize)
        fitColumn();
    return QObject::eventFilter(watched, event);
}

void SessionHistoryPanel::rebuildTree()
{
    // Deletes every item, so no item pointer taken earlier may be used after a rebuild. Groups the
    // user had collapsed come back expanded.
    tree->clear();
    auto* newCategory = categoryItem(trText("New"), QStringLiteral("category_new"), resourceIcon(QStringLiteral(":/icons/new.png")));
    tree->addTopLevelItem(newCategory);
    // Expanding works through the tree widget, so the item has to be added to it first; the same
    // goes for the groups below.
    newCategory->setExpanded(true);
    for (const ToolKind& kind : toolKinds()) {
        if (kind.label)
            addNewSessionItem(newCategory, trText(kind.label), QLatin1String(kind.keyword));
    }

    auto* autoSave = categoryItem(trText("Auto-save"), QStringLiteral("category_autosave"),
                                  resourceIcon(QStringLiteral(":/icons/drawer.png")));
    tree->addTopLevelItem(autoSave);
    autoSave->setExpanded(true);

    // Without a day set, the date is read afresh at each rebuild, so a window left open past
    // midnight regroups at its next change.
    const QDate day = today.isValid() ? today : QDate::currentDate();
    const QIcon dayIcon = tree->style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = tree->style()->standardIcon(QStyle::SP_FileIcon);
    QHash<QString, QTreeWidgetItem*> dayGroups;
    // Walks from the newest entry back, with three entries 2, 1, 0, so day groups are created in
    // that order too. An empty history starts at -1 and skips the loop.
    for (int i = int(history.size()) - 1; i >= 0; --i) {
        const SessionTabEntry& entry = history.at(i);
        const QString label = sessionDayLabel(entry.timestamp, day);
        // A reference into the hash: a new label yields a null pointer, and the assignment below
        // stores the group for later entries with the same label.
        QTreeWidgetItem*& group = dayGroups[label];
        if (!group) {
            group = categoryItem(label, QStringLiteral("category_date"), dayIcon);
            autoSave->addChild(group);
            group->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(group);
        item->setText(0, entry.name);
        item->setData(0, kKeyRole, entry.type);
        for (const Side side : kBothSides)
            item->setData(0, kSideRoles[side], entry.paths.path[side]);
        item->setData(0, kBaseRole, entry.paths.base);
        // The position in the list, not the row in the tree, which runs the other way.
        item->setData(0, kIndexRole, i);
        const PerSide<QString>& sides = entry.paths.path;
        item->setToolTip(0, entry.paths.base.isEmpty()
                                ? QStringLiteral("%1\n%2").arg(sides[Side::Left], sides[Side::Right])
                                : QStringLiteral("%1\n%2\n%3").arg(entry.paths.base, sides[Side::Left], sides[Side::Right]));
        const QIcon kindIcon = sessionKindIcon(entry.type);
        item->setIcon(0, kindIcon.isNull() ? fileIcon : kindIcon);
    }
    fitColumn();
}

void SessionHistoryPanel::setToday(const QDate& day)
{
    today = day;
    rebuildTree();
}

void SessionHistoryPanel::fitColumn()
{
    QHeaderView* header = tree->header();
    // A stretched last section would always take the viewport's width, and long names could not
    // widen the column beyond it.
    header->setStretchLastSection(false);
    tree->resizeColumnToContents(0);
    const int viewportWidth = tree->viewport()->width();
    // The column is only ever widened here: in a viewport of 250, contents of 180 give 250, while
    // contents of 400 stay at 400 and scroll.
    if (viewportWidth >= 1 && tree->columnWidth(0) < viewportWidth)
        tree->setColumnWidth(0, viewportWidth);
}

void SessionHistoryPanel::onItemClicked(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    const QString key = item->data(0, kKeyRole).toString();
    if (key.startsWith(QLatin1String("category_"))) {
        // The view toggles on double-click by itself; with that off, this is the only toggle.
        item->setExpanded(!item->isExpanded());
        return;
    }
    if (const ToolKind* kind = newItemKind(key)) {
        window->openNewTool(kind->keyword);
        return;
    }
    // The record is a copy, so the call does not depend on the item surviving a rebuild.
    window->openSessionRecord(recordOfItem(item));
}

void SessionHistoryPanel::onContextMenu(const QPoint& position)
{
    QTreeWidgetItem* item = tree->itemAt(position);
    if (!item)
        return;
    bool isIndex = false;
    // Items without an index hold an invalid variant, for which toInt reports false, so groups and
    // New items get no menu.
    const int index = item->data(0, kIndexRole).toInt(&isIndex);
    if (!isIndex || index < 0 || index >= history.size())
        return;
    const QTreeWidgetItem* ancestor = item->parent();
    while (ancestor && ancestor->data(0, kKeyRole).toString() != QLatin1String("category_autosave"))
        ancestor = ancestor->parent();
    if (!ancestor)
        return;

    QMenu menu(window);
    QAction* open = menu.addAction(trText("Open"));
    open->setShortcut(QKeySequence(Qt::Key_Return));
    QAction* edit = menu.addAction(trText("Edit"));
    menu.addSeparator();
    QAction* saveAs = menu.addAction(trText("Save as..."));
    menu.addSeparator();
    QAction* remove = menu.addAction(trText("Delete"));
    // A menu closed without a choice returns null, which matches none of the actions.
    QAction* chosen = menu.exec(tree->viewport()->mapToGlobal(position));
    if (chosen == open)
        window->openSessionRecord(history.at(index));
    else if (chosen == edit)
        editEntry(index);
    else if (chosen == saveAs)
        window->saveSessionRecordToFile(history.at(index));
    else if (chosen == remove)
        deleteEntry(index);
}

void SessionHistoryPanel::editNewest()
{
    if (history.isEmpty())
        window->statusBar()->showMessage(trText("No recent session to edit"), kStatusMs);
    else
        editEntry(int(history.size()) - 1);
}

void SessionHistoryPanel::editEntry(int index)
{
    if (index < 0 || index >= history.size())
        return;
    // Edited as a copy, so cancelling leaves the history untouched.
    SessionTabEntry entry = history.at(index);
    const ToolKind* kind = toolKindOf(entry.type);
    // An unknown type counts as having no base; the field is then left out and the entry keeps the
    // base it had.
    const bool hasBase = kind && kind->recordHasBase;

    QDialog dialog(window);
    dialog.setWindowTitle(trText("Edit session"));
    dialog.resize(520, 220);
    auto* form = new QFormLayout(&dialog);
    auto* nameEdit = new QLineEdit(entry.name, &dialog);
    form->addRow(trText("Name:"), nameEdit);
    const PerSide<QString> sideLabels{{trText("Left:"), trText("Right:")}};
    PerSide<QLineEdit*> pathEdits{};
    for (const Side side : kBothSides) {
        pathEdits[side] = new QLineEdit(entry.paths.path[side], &dialog);
        form->addRow(sideLabels[side], pathEdits[side]);
    }
    QLineEdit* baseEdit = nullptr;
    if (hasBase) {
        baseEdit = new QLineEdit(entry.paths.base, &dialog);
        form->addRow(trText("Base:"), baseEdit);
    }
    if (!runFormDialog(dialog, form, QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
        return;

    entry.name = nameEdit->text().trimmed();
    for (const Side side : kBothSides)
        entry.paths.path[side] = pathEdits[side]->text().trimmed();
    if (baseEdit)
        entry.paths.base = baseEdit->text().trimmed();
    // The entry stays at its index in the list, but the tree now groups it by this new time.
    entry.timestamp = QDateTime::currentDateTime();
    history[index] = entry;
    showChanged();
    // Opens the local copy rather than history[index], because the save in showChanged may have
    // merged in entries and moved it.
    window->openSessionRecord(entry);
}

void SessionHistoryPanel::deleteEntry(int index)
{
    if (index < 0 || index >= history.size())
        return;
    // No is the default button, so pressing Return straight away keeps the entry.
    const auto answer = QMessageBox::question(
        window, trText("Delete session"),
        trText("Remove \"%1\" from auto-save history?").arg(history.at(index).name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // historyAsStored still contains the entry, which is how the save can tell this removal from
    // an entry another window has added.
    history.removeAt(index);
    showChanged();
    window->statusBar()->showMessage(trText("Session removed from auto-save"), kStatusMs);
}
