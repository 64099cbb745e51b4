/*
 * Shows a flat list of folder merge entries as a tree, without making more items than the view
 * needs. fill() sorts the entries that pass the filter into a table of folders, where each folder
 * lists its files and subfolders by number, and makeRows() turns one folder of that table into
 * items. Small trees are built whole; in larger ones fillFolder() makes a folder's rows when it is
 * opened. File rows copy nothing: they read their entry through the shared list pointer each time
 * the view asks, so that list must stay alive as long as the rows do.
 */
#include "foldersync/FolderMergeTree.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "foldersync/FolderMergeWidget.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QStringView>
#include <QTreeWidget>

#include <iterator>

namespace {

// In FolderMergeStatus order; the texts are translated where they are shown.
const FolderMergeLook kLooks[] = {
    {QT_TRANSLATE_NOOP("Ombrelayne", "Unchanged"), QT_TRANSLATE_NOOP("Ombrelayne", "→ Keep"),
     QColor()},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Changed on left"), QT_TRANSLATE_NOOP("Ombrelayne", "→ Take left"),
     QColor(255, 255, 200)},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Changed on right"), QT_TRANSLATE_NOOP("Ombrelayne", "→ Take right"),
     QColor(255, 255, 200)},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Same change on both sides"), QT_TRANSLATE_NOOP("Ombrelayne", "→ Keep"),
     QColor(255, 255, 200)},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Conflict"), QT_TRANSLATE_NOOP("Ombrelayne", "⚡ Resolve by hand"),
     QColor(255, 180, 180)},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Added on left"), QT_TRANSLATE_NOOP("Ombrelayne", "+ Added on left"),
     QColor(200, 255, 200)},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Added on right"), QT_TRANSLATE_NOOP("Ombrelayne", "+ Added on right"),
     QColor(200, 255, 200)},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Deleted on left"), QT_TRANSLATE_NOOP("Ombrelayne", "- Deleted on left"),
     QColor(220, 220, 220)},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Deleted on right"), QT_TRANSLATE_NOOP("Ombrelayne", "- Deleted on right"),
     QColor(220, 220, 220)},
    {QT_TRANSLATE_NOOP("Ombrelayne", "Deleted on both sides"), QT_TRANSLATE_NOOP("Ombrelayne", "- Deleted on both sides"),
     QColor(220, 220, 220)},
};

// The status colours are light in both themes, so the text on them stays dark in both: the dark
// theme's own light text would not read on them.
const QColor kTextOnStatus(32, 33, 36);

// A file row: everything it shows is read from its entry when the view asks.
class EntryRow : public QTreeWidgetItem
{
public:
    EntryRow(const QList<FolderMergeEntry>* entries, int index)
        : QTreeWidgetItem(UserType), m_entries(entries), m_index(index)
    {
    }

    QVariant data(int column, int role) const override
    {
        // The list is shared and may have become shorter since the row was made; such a row falls
        // back to the item's own data, and none was stored there.
        if (m_index >= m_entries->size())
            return QTreeWidgetItem::data(column, role);
        const FolderMergeEntry& entry = m_entries->at(m_index);
        const FolderMergeLook* look = folderMergeLook(entry.status);
        switch (role) {
        case Qt::DisplayRole:
            return text(entry, look, column);
        case Qt::UserRole:
            // The entry's index is given out on the path column only; asking another column yields
            // an invalid value.
            return column == FolderMergeTree::PathColumn ? QVariant(m_index) : QVariant();
        case Qt::ToolTipRole: {
            QStringList told;
            for (const QString& text : {entry.unreadable, entry.note}) {
                if (!text.isEmpty())
                    told << text;
            }
            return told.isEmpty() ? QVariant() : QVariant(told.join(QLatin1Char('\n')));
        }
        case Qt::DecorationRole:
            // A row with a note is marked where the eye starts reading it.
            if (column == FolderMergeTree::PathColumn && !entry.note.isEmpty() && treeWidget())
                return treeWidget()->style()->standardIcon(QStyle::SP_MessageBoxWarning);
            return QTreeWidgetItem::data(column, role);
        case Qt::BackgroundRole:
            // An unchanged entry has an invalid colour and a status outside the table has no look;
            // both leave the row in the view's own colours.
            return look && look->background.isValid() ? QVariant(QBrush(look->background)) : QVariant();
        case Qt::ForegroundRole:
            return look && look->background.isValid() ? QVariant(QBrush(kTextOnStatus)) : QVariant();
        default:
            return QTreeWidgetItem::data(column, role);
        }
    }

private:
    static QVariant text(const FolderMergeEntry& entry, const FolderMergeLook* look, int column)
    {
        switch (column) {
        case FolderMergeTree::PathColumn:
            // For "a/b.txt" the slash is at 1, so the name starts at 2. Without a slash the search
            // gives -1 and the whole path is kept.
            return readableFileSystemName(entry.relativePath.mid(entry.relativePath.lastIndexOf(QLatin1Char('/')) + 1));
        case FolderMergeTree::BaseSizeColumn:
            return FolderMergeWidget::mergeSizeText(entry.baseSize);
        case FolderMergeTree::LeftSizeColumn:
            return FolderMergeWidget::mergeSizeText(entry.size[Side::Left]);
        case FolderMergeTree::RightSizeColumn:
            return FolderMergeWidget::mergeSizeText(entry.size[Side::Right]);
        case FolderMergeTree::StatusColumn:
            return FolderMergeWidget::mergeStatusText(entry.status);
        case FolderMergeTree::ActionColumn:
            return look ? trText(look->action) : QString();
        default:
            return {};
        }
    }

    const QList<FolderMergeEntry>* m_entries;
    int m_index;
};

// A folder node, with the folder whose rows it gets when first expanded.
class FolderNode : public QTreeWidgetItem
{
public:
    // Differs from the UserType of file rows, because the casts to FolderNode rely on type()
    // alone.
    static constexpr int Type = UserType + 1;

    FolderNode(int folder, const QString& name, const QFont& font) : QTreeWidgetItem(Type), folder(folder)
    {
        setText(FolderMergeTree::PathColumn, readableFileSystemName(name));
        setFont(FolderMergeTree::PathColumn, font);
    }

    // Index into m_folders, valid until the next fill() replaces that table.
    const int folder;
};

} // namespace

const FolderMergeLook* folderMergeLook(FolderMergeStatus status)
{
    // The status value is the position in kLooks, so a new status needs its row at the same place.
    // Values outside the table give null, which callers have to check.
    const int index = int(status);
    return index >= 0 && index < int(std::size(kLooks)) ? &kLooks[index] : nullptr;
}

void FolderMergeTree::fitStatusColumns(QTreeWidget* view)
{
    const QFontMetrics metrics(view->font());
    // The item's text margins on both sides, and a little air.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 8;
    // Every possible text is measured, not just those on screen, so rows made later on expanding
    // fit as well.
    for (const Column column : {StatusColumn, ActionColumn}) {
        const int headerMargin = view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view->header());
        int width = view->header()->fontMetrics().horizontalAdvance(view->headerItem()->text(column))
                    + 2 * headerMargin + margins;
        for (const FolderMergeLook& look : kLooks) {
            const char* text = column == StatusColumn ? look.status : look.action;
            width = qMax(width, metrics.horizontalAdvance(trText(text)) + margins);
        }
        view->setColumnWidth(column, width);
    }
}

void FolderMergeTree::fill(QTreeWidget* view, const QList<FolderMergeEntry>* entries,
                           const std::function<bool(FolderMergeStatus)>& passes)
{
    // The old items go first, since they hold indexes into the table and list replaced below.
    view->clear();
    m_entries = entries;
    // Slot 0 is the unnamed top level. Real folders therefore count from 1, which lets 0 mean "not
    // seen yet" in folderOf.
    m_folders.assign(1, Folder());
    m_folderFont = view->font();
    m_folderFont.setBold(true);

    QHash<QString, int> folderOf;
    const auto folderNamed = [&](const QString& path) {
        if (path.isEmpty())
            return 0;
        if (const int known = folderOf.value(path))
            return known;
        int parent = 0;
        QString prefix;
        for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            prefix = prefix.isEmpty() ? part : prefix + QLatin1Char('/') + part;
            // A new prefix enters the hash as 0 and gets its number through this reference. For
            // "a/b" on an empty table, "a" becomes 1 and "a/b" becomes 2.
            int& folder = folderOf[prefix];
            if (!folder) {
                folder = int(m_folders.size());
                m_folders.push_back(Folder{part, {}, false});
                // Subfolders are stored as the complement of their number, so they share one list
                // with files: folder 1 is -2, while entry 0 stays 0. The order in which they were
                // first met is kept.
                m_folders[std::size_t(parent)].children.push_back(~folder);
            }
            parent = folder;
        }
        // Also remembers the path as spelled: "a//b" was numbered under "a/b", and the next lookup
        // should find it directly.
        folderOf.insert(path, parent);
        return parent;
    };

    // The entries come sorted, so a file mostly shares its folder with the one before.
    QString lastPath;
    int lastFolder = 0;
    int rows = 0;
    for (int i = 0; i < entries->size(); ++i) {
        const FolderMergeEntry& entry = entries->at(i);
        // Skipped entries create no folders, so a folder with nothing to show does not appear. The
        // index i still counts in the full list.
        if (!passes(entry.status))
            continue;
        const qsizetype slash = entry.relativePath.lastIndexOf(QLatin1Char('/'));
        const QStringView folderPath = QStringView(entry.relativePath).left(qMax<qsizetype>(slash, 0));
        if (folderPath != lastPath) {
            lastPath = folderPath.toString();
            lastFolder = folderNamed(lastPath);
        }
        m_folders[std::size_t(lastFolder)].children.push_back(i);
        ++rows;
    }
    // Folders take a row too; the top level does not.
    rows += int(m_folders.size()) - 1;

    const bool whole = rows <= kFullTreeRows;
    const QList<QTreeWidgetItem*> top = makeRows(0, whole);
    view->addTopLevelItems(top);
    if (whole) {
        view->expandAll();
        return;
    }
    // Breadth first, so that the first screens show the upper levels open.
    QList<QTreeWidgetItem*> waiting = top;
    int budget = kFirstScreensRows - int(top.size());
    // Goes by index because the loop appends to the list it walks.
    for (qsizetype i = 0; i < waiting.size(); ++i) {
        if (waiting[i]->type() != FolderNode::Type)
            continue;
        const int folder = static_cast<const FolderNode*>(waiting[i])->folder;
        budget -= int(m_folders[std::size_t(folder)].children.size());
        // The first folder that does not fit ends the opening, even if a later one is smaller.
        // With 10 rows left, a folder of 7 opens and leaves 3, then one of 4 stops the loop.
        if (budget < 0)
            break;
        fillFolder(waiting[i]);
        waiting[i]->setExpanded(true);
        for (int child = 0; child < waiting[i]->childCount(); ++child)
            waiting << waiting[i]->child(child);
    }
}

void FolderMergeTree::fillFolder(QTreeWidgetItem* item)
{
    if (!item || item->type() != FolderNode::Type)
        return;
    const int folder = static_cast<const FolderNode*>(item)->folder;
    // A folder is filled once, so expanding it again adds no duplicates.
    if (folder >= int(m_folders.size()) || m_folders[std::size_t(folder)].filled)
        return;
    // The indicator was forced on while the node had no children; from here it follows the real
    // ones.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    item->addChildren(makeRows(folder, false));
}

// The returned items have no parent yet; the caller owns them until it adds them to the view or a
// node.
QList<QTreeWidgetItem*> FolderMergeTree::makeRows(int folder, bool whole)
{
    m_folders[std::size_t(folder)].filled = true;
    // This reference survives the recursion below, which marks folders as filled but never adds
    // any to the table.
    const std::vector<int>& children = m_folders[std::size_t(folder)].children;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(qsizetype(children.size()));
    for (const int child : children) {
        if (child >= 0) {
            rows << new EntryRow(m_entries, child);
            continue;
        }
        auto* node = new FolderNode(~child, m_folders[std::size_t(~child)].name, m_folderFont);
        if (whole)
            node->addChildren(makeRows(~child, true));
        else
            node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        rows << node;
    }
    return rows;
}
