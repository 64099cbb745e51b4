/*
 * Presents the controller's groups and their copies as a two-level tree without keeping rows of
 * its own. An index carries the group in its internal id, so parent and data find their way back
 * by arithmetic alone. The controller's signals drive the changes: a pair of them brackets a full
 * reset, and another repaints one check box. The number of fetched groups is the model's main
 * state; it limits what the view may ask for and grows by batches through fetchMore.
 */
#include "disktools/DuplicateGroupsModel.h"

#include "core/ByteSizeText.h"
#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "disktools/engine/DuplicateFinderController.h"

#include <QDateTime>
#include <QMimeDatabase>

#include <algorithm>

namespace {

// A group's index carries 0, a copy's its group's number plus one.
constexpr quintptr kGroupId = 0;

// The added one keeps a copy's id apart from kGroupId: group 0 gives 1 and group 4 gives 5, from
// which groupOf gets 4 again. A group's own id of 0 comes out as -1.
quintptr copyId(int group)
{
    return quintptr(group) + 1;
}

// The group of a copy's index; -1 for a group's.
int groupOf(const QModelIndex& index)
{
    return int(index.internalId()) - 1;
}

QString digestText(const QByteArray& md5)
{
    return QString::fromLatin1(md5.toHex());
}

} // namespace

DuplicateGroupsModel::DuplicateGroupsModel(DuplicateFinderController& finder, QObject* parent)
    : QAbstractItemModel(parent), finder(finder)
{
    // Starts a reset that the groupsChanged handler ends, so the two signals must come in pairs,
    // with the groups replaced between them.
    connect(&finder, &DuplicateFinderController::groupsAboutToChange, this, &DuplicateGroupsModel::beginResetModel);
    connect(&finder, &DuplicateFinderController::groupsChanged, this, [this] {
        // Set before endResetModel, since views ask for the row count as soon as the reset ends.
        // With 2,500 groups it is 1000, with 30 it is 30. The bare name finder would mean the
        // constructor's parameter, which the lambda does not capture.
        fetchedGroups = std::min(int(this->finder.groups().size()), kGroupsPerFetch);
        endResetModel();
    });
    connect(&finder, &DuplicateFinderController::markChanged, this, [this](int group, int copy) {
        // The view has no row for such a group yet. Its mark is not lost, as copyData asks the
        // controller once the row is there.
        if (group >= fetchedGroups)
            return;
        const QModelIndex changed = createIndex(copy, FileColumn, copyId(group));
        emit dataChanged(changed, changed, {Qt::CheckStateRole});
    });
}

// hasIndex checks against rowCount, which gives copies no children. A valid parent that gets past
// it is therefore a group, and its row is the group's number.
QModelIndex DuplicateGroupsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    return createIndex(row, column, parent.isValid() ? copyId(parent.row()) : kGroupId);
}

QModelIndex DuplicateGroupsModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || groupOf(child) < 0)
        return {};
    // Always in the first column, the one under which rowCount reports children.
    return createIndex(groupOf(child), FileColumn, kGroupId);
}

int DuplicateGroupsModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return fetchedGroups;
    if (groupOf(parent) >= 0 || parent.column() != FileColumn)
        return 0;
    return int(finder.groups().at(parent.row()).paths.size());
}

int DuplicateGroupsModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant DuplicateGroupsModel::data(const QModelIndex& index, int role) const
{
    // Also keeps out rows past those fetched, as the functions below use at(), which needs a
    // number in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int group = groupOf(index);
    return group < 0 ? groupData(index.row(), index.column(), role) : copyData(group, index.row(), index.column(), role);
}

// A group has no single modification time, so that column stays empty. The icon is that of the
// first path, so a group must hold at least one.
QVariant DuplicateGroupsModel::groupData(int group, int column, int role) const
{
    const DuplicateFinderGroup& shown = finder.groups().at(group);
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case FileColumn:
            return trText("Duplicate group (%1 copies)").arg(shown.paths.size());
        case SizeColumn:
            return fileSizeText(shown.size);
        case HashColumn:
            return digestText(shown.md5);
        default:
            return {};
        }
    case Qt::ToolTipRole:
        return column == HashColumn ? QVariant(digestText(shown.md5)) : QVariant();
    case Qt::FontRole:
        return column == HashColumn ? QVariant(digestFont) : QVariant();
    case Qt::DecorationRole:
        return column == FileColumn ? QVariant(iconFor(shown.paths.first())) : QVariant();
    default:
        return {};
    }
}

QVariant DuplicateGroupsModel::copyData(int group, int copy, int column, int role) const
{
    const DuplicateFinderGroup& shown = finder.groups().at(group);
    const QString& path = shown.paths.at(copy);
    // value() returns a default entry if listed has none for this copy, where at() would need one
    // to exist.
    const bool hardLinked = shown.listed.value(copy).hardLinked;
    const auto hardLinkNote = [] { return trText("Has other hard-linked names: deleting it frees no space"); };
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case FileColumn:
            // The cell needs the name on one line, as all rows share one height; the tooltip below
            // has room for the note on a line of its own.
            return hardLinked ? oneLineFileSystemName(path) + QStringLiteral("  (") + hardLinkNote() + QLatin1Char(')')
                              : oneLineFileSystemName(path);
        case SizeColumn:
            return fileSizeText(shown.size);
        case ModifiedColumn:
            return QDateTime::fromMSecsSinceEpoch(shown.listed.value(copy).modifiedMs)
                .toLocalTime()
                .toString(QStringLiteral("yyyy/M/d h:mm:ss"));
        case HashColumn:
            return digestText(shown.md5);
        default:
            return {};
        }
    case Qt::ToolTipRole:
        switch (column) {
        case FileColumn:
            return hardLinked ? readableFileSystemName(path) + QLatin1Char('\n') + hardLinkNote()
                              : readableFileSystemName(path);
        case HashColumn:
            return digestText(shown.md5);
        default:
            return {};
        }
    case Qt::FontRole:
        return column == HashColumn ? QVariant(digestFont) : QVariant();
    case Qt::DecorationRole:
        return column == FileColumn ? QVariant(iconFor(path)) : QVariant();
    case Qt::CheckStateRole:
        return column == FileColumn ? QVariant(finder.isMarked(group, copy) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::UserRole:
        // The path as the controller holds it, without the changes made for display.
        return column == FileColumn ? QVariant(path) : QVariant();
    default:
        return {};
    }
}

// Accepts just the cells that flags makes checkable and copyData gives a check state; the three
// conditions have to stay alike. Any value other than Qt::Checked removes the mark.
bool DuplicateGroupsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || groupOf(index) < 0
        || index.column() != FileColumn)
        return false;
    // The controller says when the mark has changed, and this model then repaints it.
    finder.setMarked(groupOf(index), index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags DuplicateGroupsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return groupOf(index) >= 0 && index.column() == FileColumn ? flags | Qt::ItemIsUserCheckable : flags;
}

QVariant DuplicateGroupsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case FileColumn:
        return trText("File/group");
    case SizeColumn:
        return trText("Size");
    case ModifiedColumn:
        return trText("Modified");
    case HashColumn:
        return trText("MD5 hash");
    default:
        return {};
    }
}

bool DuplicateGroupsModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && fetchedGroups < finder.groups().size();
}

// With 2,500 groups, 1000 are there after the reset; the first call adds rows 1000 to 1999 and the
// second the remaining 500, up to 2499.
void DuplicateGroupsModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const int more = std::min(int(finder.groups().size()) - fetchedGroups, kGroupsPerFetch);
    // Announced before the count grows, as Qt requires; the last row is included, hence the minus
    // one.
    beginInsertRows({}, fetchedGroups, fetchedGroups + more - 1);
    fetchedGroups += more;
    endInsertRows();
}

// The first file seen with a suffix decides the icon for all later ones: "photo.JPG" is kept under
// "jpg". Without a dot, lastIndexOf gives -1 and the whole name becomes the key, so "Makefile" is
// kept under "makefile".
QIcon DuplicateGroupsModel::iconFor(const QString& path) const
{
    // By the name alone: the path's text may not reach the file it was listed from.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString suffix = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    auto known = iconsBySuffix.constFind(suffix);
    if (known == iconsBySuffix.cend()) {
        // Matching by extension judges the name and does not open the file.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        known = iconsBySuffix.insert(suffix, QIcon::fromTheme(type.iconName(), fileIcon));
    }
    return *known;
}
