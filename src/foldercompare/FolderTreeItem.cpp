/*
 * Answers a tree view's questions about an item from a row of the controller's list instead of
 * from stored copies. data() settles colours, height and partner itself, then takes a value set on
 * the item, and only then asks rowData(). Because the row is read on each call, a replaced row
 * shows as soon as the view repaints, unless a set value hides it; showRowAsItIs() removes such
 * values. An invalid QVariant stands for "nothing to show" throughout.
 */
#include "foldercompare/FolderTreeItem.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "foldercompare/FolderItemColors.h"
#include "foldercompare/FolderTexts.h"
#include "foldercompare/FolderTreePair.h"
#include "foldercompare/FolderTreeRoles.h"

#include <QBrush>
#include <QDir>
#include <QSize>

namespace {

// Without a '/' lastIndexOf() gives -1, so the view starts at 0 and covers the whole text. It
// points into `path` and must not outlive it.
QStringView lastComponentView(const QString& path)
{
    return QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QVariant unlessDefault(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Why the entry of `side` could not be read, as its tool tip says; empty when it could.
QString readErrorTip(const FolderDiffItem& row, Side side)
{
    const QString error = row.error(side);
    if (error.isEmpty())
        return QString();
    return row.isDir            ? trText("This folder cannot be listed: %1").arg(error)
           : side == Side::Left ? trText("Cannot read the left file: %1").arg(error)
                                : trText("Cannot read the right file: %1").arg(error);
}

} // namespace

// The view points into a temporary string, which lives just long enough for toString() to copy it
// within the same expression.
QString folderDisplayName(const FolderDiffItem& row)
{
    return readableFileSystemName(lastComponentView(QDir::fromNativeSeparators(row.name)).toString());
}

// The item keeps a reference to the pair, not a copy, so the pair must exist whenever the item's
// data is read. Passing Type to the base is what lets folderRowOf() recognise the item later.
FolderTreeItem::FolderTreeItem(const FolderTreePair& pair_, Side side_, int row_, int rowHeight_)
    : QTreeWidgetItem(Type), pair(pair_), rowIndex(row_), rowHeight(rowHeight_), side(side_)
{
}

QVariant FolderTreeItem::data(int column, int role) const
{
    switch (role) {
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        // Asked through data(), not from the row, so a status set on the item also decides its
        // colours.
        const auto status = FolderItemStatus(data(0, FolderRole::Status).toInt());
        const FolderItemColors colors = folderItemColors(side, status);
        return QBrush(role == Qt::ForegroundRole ? colors.text : colors.background);
    }
    case Qt::SizeHintRole:
        if (column == 0)
            return QSize(1, rowHeight);
        break;
    case FolderRole::Partner:
        // A QVariant remembers the exact pointer type, so the cast is needed for
        // value<QTreeWidgetItem*>() to find the partner.
        if (column == 0)
            return QVariant::fromValue(static_cast<QTreeWidgetItem*>(partner));
        break;
    default:
        break;
    }
    const QVariant set = QTreeWidgetItem::data(column, role);
    return set.isValid() ? set : rowData(column, role);
}

QVariant FolderTreeItem::rowData(int column, int role) const
{
    const QList<FolderDiffItem>& rows = pair.rows();
    // An index outside the list reads as an item with no data.
    if (rowIndex < 0 || rowIndex >= rows.size())
        return QVariant();
    const FolderDiffItem& row = rows.at(rowIndex);
    if (column == 0) {
        switch (role) {
        case FolderRole::LeftPath:
            return unlessDefault(row.path(Side::Left));
        case FolderRole::RightPath:
            return unlessDefault(row.path(Side::Right));
        case FolderRole::IsDir:
            return row.isDir ? QVariant(true) : QVariant();
        case FolderRole::Status:
            // Same is left out as the default; readers call toInt() on the invalid value and get
            // 0, which relies on Same being 0 in the enum.
            return row.status == FolderItemStatus::Same ? QVariant() : QVariant(int(row.status));
        case FolderRole::RelativeName:
            // FolderTreePair looks up a folder's waiting children by this text, so its separators
            // must be '/' on each platform.
            return QDir::fromNativeSeparators(row.name);
        case FolderRole::Compared:
            return pair.showsComparedRun() ? QVariant(true) : QVariant();
        case FolderRole::Unreadable:
            return row.hasListingError() ? QVariant(true) : QVariant();
        default:
            break;
        }
    }
    if (role == Qt::ToolTipRole && column <= 1)
        return unlessDefault(readErrorTip(row, side));
    // Indexed by the item's own side: for a left item it holds RightOnly, and a row with that
    // status leaves the left item without icon, name, size and time, a blank line opposite the
    // right entry.
    const PerSide<FolderItemStatus> onlyOnOtherSide{FolderItemStatus::RightOnly, FolderItemStatus::LeftOnly};
    const bool entryHere = row.status != onlyOnOtherSide[side];
    if (role == Qt::DecorationRole && column == 0)
        return entryHere ? QVariant(pair.statusIcon(row.status, row.isDir, side)) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // An entry that exists but could not be read shows its error in place of a size: what a
    // folder holds, or a file's contents, is unknown, not missing.
    if (column == 1 && !row.error(side).isEmpty())
        return trText("Cannot be read");
    if (!entryHere)
        return QVariant();
    switch (column) {
    case 0: {
        // A pair aligned across two names shows each side's own: the other side has no such entry.
        const PerSide<QString> paths{row.path(Side::Left), row.path(Side::Right)};
        // The names are views into `paths`, which has to stay alive beside them. For "src/a.txt"
        // and "src/b.txt" they are "a.txt" and "b.txt", so each side shows its own; names
        // differing only in case count as different too. With one path empty, the row's name is
        // used.
        const PerSide<QStringView> names{lastComponentView(paths[Side::Left]), lastComponentView(paths[Side::Right])};
        const bool aligned = !names[Side::Left].isEmpty() && !names[Side::Right].isEmpty()
                             && names[Side::Left] != names[Side::Right];
        return aligned ? names[side].toString() : folderDisplayName(row);
    }
    case 1:
        return unlessDefault(folderSizeText(row.size[side], row.isDir));
    case 2:
        return unlessDefault(folderTimeText(row.modified(side)));
    default:
        return QVariant();
    }
}

void FolderTreeItem::showRowAsItIs()
{
    // A value set on the item hides the row's: each one set is dropped for the row's to show.
    static const int rowRoles[] = {Qt::DisplayRole,       Qt::DecorationRole,      Qt::ToolTipRole,
                                   FolderRole::LeftPath,  FolderRole::RightPath,   FolderRole::IsDir,
                                   FolderRole::Status,    FolderRole::RelativeName, FolderRole::Compared,
                                   FolderRole::Unreadable};
    // FolderRole::Loaded is not among the roles dropped, so a folder already listed keeps that
    // mark.
    for (int column = 0; column < columnCount(); ++column) {
        for (int role : rowRoles) {
            // The base class is asked because data() would also answer from the row, and values
            // never set would be cleared for nothing.
            if (QTreeWidgetItem::data(column, role).isValid())
                setData(column, role, QVariant());
        }
    }
}

int folderRowOf(const QTreeWidgetItem* item)
{
    // The type is checked before the cast, since a plain QTreeWidgetItem has no row to read.
    return item && item->type() == FolderTreeItem::Type ? static_cast<const FolderTreeItem*>(item)->row() : -1;
}
