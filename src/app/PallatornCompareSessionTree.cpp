// The session panel's tree: one New item per tool and the history grouped by day, newest first,
// with the commands that open, edit, save and delete history entries.

#include "app/PallatornCompare.h"

#include "app/FormDialog.h"
#include "app/RecentSessionRow.h"
#include "app/SessionTreeDays.h"
#include "app/ToolKinds.h"
#include "core/Translate.h"
#include "kit/Icons.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>


namespace {

// Data roles on column 0. The key tells what an item is: "category_..." for a heading, "new_" plus
// a tool keyword for a New item, and the bare session type for a history entry.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kLeftRole = Qt::UserRole + 1;
constexpr int kRightRole = Qt::UserRole + 2;
constexpr int kBaseRole = Qt::UserRole + 3;
// Position in sessionHistory, set on history entries only. It is right only as long as the list is
// unchanged, so whatever adds, removes or moves entries has to rebuild the tree before the index
// is used again.
constexpr int kIndexRole = Qt::UserRole + 4;
constexpr int kStatusMs = 3000;

const QLatin1String kNewKeyPrefix("new_");

// The tool whose New item has that key, or null.
const ToolKind* newItemKind(const QString& key)
{
    if (!key.startsWith(kNewKeyPrefix))
        return nullptr;
    // The rest after the prefix is the tool keyword. A kind without a label is turned down too,
    // because rebuildSessionTree gives it no New item.
    const ToolKind* kind = toolKindOf(key.mid(kNewKeyPrefix.size()));
    return kind && kind->label ? kind : nullptr;
}

void addNewSessionItem(QTreeWidgetItem* parent, const QString& label, const QString& type)
{
    auto* item = new QTreeWidgetItem(parent);
    item->setIcon(0, sessionKindIcon(type));
    item->setText(0, label);
    item->setData(0, kKeyRole, kNewKeyPrefix + type);
}

// The item has no parent yet: the caller must add it to the tree or to another item, which then
// owns it.
QTreeWidgetItem* categoryItem(const QString& text, const QString& key, const QIcon& icon)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, kKeyRole, key);
    item->setIcon(0, icon);
    return item;
}

// Turns a clicked history item back into a record, from its roles and its visible text as the
// name. The timestamp is not kept in the item, so it is left unset.
SessionTabEntry recordOfItem(const QTreeWidgetItem* item)
{
    SessionTabEntry record;
    record.type = item->data(0, kKeyRole).toString();
    record.leftPath = item->data(0, kLeftRole).toString();
    record.rightPath = item->data(0, kRightRole).toString();
    record.basePath = item->data(0, kBaseRole).toString();
    record.name = item->text(0);
    return record;
}

} // namespace

// Builds the whole tree anew from the tool kinds and sessionHistory. Item pointers held from
// before the call are dangling afterwards, and headings the user had collapsed are open again.
void PallatornCompare::rebuildSessionTree()
{
    if (!sessionTree)
        return;
    sessionTree->clear();
    auto* newCategory = categoryItem(trText("New"), QStringLiteral("category_new"), QIcon(QStringLiteral(":/icons/new.png")));
    sessionTree->addTopLevelItem(newCategory);
    newCategory->setExpanded(true);
    for (const ToolKind& kind : toolKinds()) {
        if (kind.label)
            addNewSessionItem(newCategory, trText(kind.label), QLatin1String(kind.keyword));
    }

    auto* autoSave = categoryItem(trText("Auto-save"), QStringLiteral("category_autosave"),
                                  QIcon(QStringLiteral(":/icons/drawer.png")));
    sessionTree->addTopLevelItem(autoSave);
    autoSave->setExpanded(true);

    // A day set through setSessionTreeToday takes the place of the real date, which fixes the day
    // labels; an invalid one brings the current date back.
    const QDate today = sessionTreeToday.isValid() ? sessionTreeToday : QDate::currentDate();
    const QIcon dayIcon = sessionTree->style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = sessionTree->style()->standardIcon(QStyle::SP_FileIcon);
    QHash<QString, QTreeWidgetItem*> dayGroups;
    // New entries are appended, so walking backwards puts the newest first: with three entries i
    // runs 2, 1, 0. An empty history starts at -1 and adds no day group.
    for (int i = int(sessionHistory.size()) - 1; i >= 0; --i) {
        const SessionTabEntry& entry = sessionHistory.at(i);
        const QString label = sessionDayLabel(entry.timestamp, today);
        // A reference into the hash: the first entry of a day finds null there, and the group
        // created below is stored through it. Later entries with that label join the same group
        // even when other days lie between them.
        QTreeWidgetItem*& group = dayGroups[label];
        if (!group) {
            group = categoryItem(label, QStringLiteral("category_date"), dayIcon);
            autoSave->addChild(group);
            group->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(group);
        item->setText(0, entry.name);
        item->setData(0, kKeyRole, entry.type);
        item->setData(0, kLeftRole, entry.leftPath);
        item->setData(0, kRightRole, entry.rightPath);
        item->setData(0, kBaseRole, entry.basePath);
        item->setData(0, kIndexRole, i);
        // All paths go into one arg call, so a "%2" that is part of a path is not taken for a
        // placeholder.
        item->setToolTip(0, entry.basePath.isEmpty()
                                ? QStringLiteral("%1\n%2").arg(entry.leftPath, entry.rightPath)
                                : QStringLiteral("%1\n%2\n%3").arg(entry.basePath, entry.leftPath, entry.rightPath));
        const QIcon kindIcon = sessionKindIcon(entry.type);
        item->setIcon(0, kindIcon.isNull() ? fileIcon : kindIcon);
    }
    // Comes last, since the width depends on the texts just added.
    fitSessionTreeColumn();
}

void PallatornCompare::setSessionTreeToday(const QDate& day)
{
    sessionTreeToday = day;
    rebuildSessionTree();
}

// Makes the column as wide as its longest visible content, but never narrower than the view. With
// content of 180 pixels in a view of 240 it becomes 240; content of 400 stays 400 and can be
// scrolled to.
void PallatornCompare::fitSessionTreeColumn()
{
    if (!sessionTree)
        return;
    QHeaderView* header = sessionTree->header();
    // A stretched last section would follow the width of the view and override the width set here.
    header->setStretchLastSection(false);
    sessionTree->resizeColumnToContents(0);
    const int viewportWidth = sessionTree->viewport()->width();
    if (viewportWidth >= 1 && sessionTree->columnWidth(0) < viewportWidth)
        sessionTree->setColumnWidth(0, viewportWidth);
}

// Headings are sorted out first, then New items; what remains is taken for a history entry, whose
// key is its session type.
void PallatornCompare::onSessionItemClicked(QTreeWidgetItem* item, int)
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
        openNewTool(kind->keyword);
        return;
    }
    openSessionRecord(recordOfItem(item));
}

void PallatornCompare::onSessionTreeContextMenu(const QPoint& position)
{
    QTreeWidgetItem* item = sessionTree->itemAt(position);
    if (!item)
        return;
    bool isIndex = false;
    // Without the flag, an item that has no index would read as 0 and pass for the first history
    // entry.
    const int index = item->data(0, kIndexRole).toInt(&isIndex);
    if (!isIndex || index < 0 || index >= sessionHistory.size())
        return;
    // Climbs from the entry over its day group to the Auto-save heading; an item outside that
    // branch gets no menu.
    const QTreeWidgetItem* ancestor = item->parent();
    while (ancestor && ancestor->data(0, kKeyRole).toString() != QLatin1String("category_autosave"))
        ancestor = ancestor->parent();
    if (!ancestor)
        return;

    QMenu menu(this);
    QAction* open = menu.addAction(trText("Open"));
    open->setShortcut(QKeySequence(Qt::Key_Return));
    QAction* edit = menu.addAction(trText("Edit"));
    menu.addSeparator();
    QAction* saveAs = menu.addAction(trText("Save as..."));
    menu.addSeparator();
    QAction* remove = menu.addAction(trText("Delete"));
    // Blocks until the menu closes and gives null when it is dismissed, which matches none of the
    // actions below.
    QAction* chosen = menu.exec(sessionTree->viewport()->mapToGlobal(position));
    if (chosen == open)
        openSessionRecord(sessionHistory.at(index));
    else if (chosen == edit)
        editHistoryEntry(index);
    else if (chosen == saveAs)
        saveHistoryEntryAsSessionFile(index);
    else if (chosen == remove)
        deleteHistoryEntry(index);
}

void PallatornCompare::onEditRecentSession()
{
    if (sessionHistory.isEmpty())
        statusBar()->showMessage(trText("No recent session to edit"), kStatusMs);
    else
        editHistoryEntry(int(sessionHistory.size()) - 1);
}

// Changes an entry in place and then opens it as a session. Cancel leaves the history untouched
// and opens nothing.
void PallatornCompare::editHistoryEntry(int index)
{
    if (index < 0 || index >= sessionHistory.size())
        return;
    SessionTabEntry entry = sessionHistory.at(index);
    const ToolKind* kind = toolKindOf(entry.type);
    const bool hasBase = kind && kind->recordHasBase;

    QDialog dialog(this);
    dialog.setWindowTitle(trText("Edit session"));
    dialog.resize(520, 220);
    auto* form = new QFormLayout(&dialog);
    auto* nameEdit = new QLineEdit(entry.name, &dialog);
    auto* leftEdit = new QLineEdit(entry.leftPath, &dialog);
    auto* rightEdit = new QLineEdit(entry.rightPath, &dialog);
    form->addRow(trText("Name:"), nameEdit);
    form->addRow(trText("Left:"), leftEdit);
    form->addRow(trText("Right:"), rightEdit);
    QLineEdit* baseEdit = nullptr;
    // Tools whose records have no base get no field for it, and whatever base the entry holds is
    // kept as it is.
    if (hasBase) {
        baseEdit = new QLineEdit(entry.basePath, &dialog);
        form->addRow(trText("Base:"), baseEdit);
    }
    if (!runFormDialog(dialog, form, QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
        return;

    entry.name = nameEdit->text().trimmed();
    entry.leftPath = leftEdit->text().trimmed();
    entry.rightPath = rightEdit->text().trimmed();
    if (baseEdit)
        entry.basePath = baseEdit->text().trimmed();
    entry.timestamp = QDateTime::currentDateTime();
    // The entry keeps its position while its time becomes now, so the tree lists it under today,
    // placed by its index.
    sessionHistory[index] = entry;
    saveSessionHistory();
    rebuildSessionTree();
    recentSessionRow->showNewest(sessionHistory);
    // Opens from the local copy, which does not depend on what happens to the list meanwhile.
    openSessionRecord(entry);
}

void PallatornCompare::deleteHistoryEntry(int index)
{
    if (index < 0 || index >= sessionHistory.size())
        return;
    // No is the default button, so a hasty Enter deletes nothing.
    const auto answer = QMessageBox::question(
        this, trText("Delete session"),
        trText("Remove \"%1\" from auto-save history?").arg(sessionHistory.at(index).name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Later entries move down by one: with index 2 removed, the former 3 becomes 2. The rebuild
    // below renews the indexes stored in the items.
    sessionHistory.removeAt(index);
    saveSessionHistory();
    rebuildSessionTree();
    recentSessionRow->showNewest(sessionHistory);
    statusBar()->showMessage(trText("Session removed from auto-save"), kStatusMs);
}
