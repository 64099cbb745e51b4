/*
 * Presents a folder tree held by the controller as rows of a Qt item model, without copying it. An
 * index carries the folder its row lies in, and the row number picks a subfolder or, past those, a
 * file. `opened` holds the folders whose rows the view has been told of: rowCount reads it going
 * down and parent() going up. showResult enters the top folder, and fetchMore enters the others as
 * the view asks. The pointers lead into the controller's result, so its folders must stay where
 * they are until clear() or the next showResult().
 */
#include "disktools/DiskUsageModel.h"

#include "core/ByteSizeText.h"
#include "core/Translate.h"
#include "disktools/SharePercentDelegate.h"
#include "disktools/engine/DiskUsageController.h"

namespace {

// A folder that could not be listed says so where its path is shown.
QString folderToolTip(const FolderInfo& node)
{
    if (node.error.isEmpty())
        return node.path;
    // The two-argument arg() fills both places in one pass, so a "%2" within the path itself is
    // left as it is.
    return node.path + QLatin1Char('\n')
           + trText("The folder cannot be read: %1 (%2)").arg(node.path, node.error);
}

} // namespace

DiskUsageModel::DiskUsageModel(const DiskUsageController& controller, QIcon folderIcon, QIcon fileIcon,
                               QObject* parent)
    : QAbstractItemModel(parent),
      controller(controller),
      folderIcon(std::move(folderIcon)),
      fileIcon(std::move(fileIcon))
{
    static_assert(ShareColumn == kShareColumn, "the delegate draws the share column");
}

void DiskUsageModel::showResult()
{
    // The keys of `opened` are addresses in the earlier result. One left over could equal the
    // address of a new folder and make it count as opened, so they go in the same reset that
    // changes `top`.
    beginResetModel();
    opened.clear();
    top = controller.root();
    // The scanned folder is shown open.
    if (top)
        opened.insert(top, nullptr);
    endResetModel();
}

void DiskUsageModel::clear()
{
    beginResetModel();
    opened.clear();
    top = nullptr;
    endResetModel();
}

// The count depends on showsFiles(), so a change of that setting needs a model reset: the view
// would not learn of the different number of rows otherwise.
int DiskUsageModel::rowsOf(const FolderInfo& folder) const
{
    return int(folder.children.size()) + (controller.showsFiles() ? int(folder.files.size()) : 0);
}

const FolderInfo* DiskUsageModel::folderAt(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    const auto* inFolder = static_cast<const FolderInfo*>(index.internalPointer());
    if (!inFolder)
        return top;
    // With 3 subfolders and 2 files, rows 0 to 2 give folders, while rows 3 and 4 give null.
    return index.row() < inFolder->children.size() ? &inFolder->children.at(index.row()) : nullptr;
}

QModelIndex DiskUsageModel::index(int row, int column, const QModelIndex& parent) const
{
    // rowCount is 0 for a file, an unopened folder or a parent outside the first column. A valid
    // parent that passes this test is thus a folder, and folderAt below cannot return null, which
    // would mark the new index as the top row.
    if (row < 0 || column < 0 || column >= ColumnCount || row >= rowCount(parent))
        return QModelIndex();
    return createIndex(row, column, parent.isValid() ? folderAt(parent) : nullptr);
}

QModelIndex DiskUsageModel::parent(const QModelIndex& child) const
{
    const auto* inFolder = child.isValid() ? static_cast<const FolderInfo*>(child.internalPointer()) : nullptr;
    if (!inFolder)
        return QModelIndex();
    // Only the top folder is stored with a null outer folder, and rows are made only in opened
    // folders, so null here means that the parent is the top row.
    const FolderInfo* outer = opened.value(inFolder);
    if (!outer)
        return createIndex(0, 0, nullptr);
    // The children lie in one contiguous array and inFolder points into it, so the distance from
    // its start is the row: the third child gives 2.
    return createIndex(int(inFolder - outer->children.constData()), 0, outer);
}

int DiskUsageModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return top ? 1 : 0;
    if (parent.column() != 0)
        return 0;
    const FolderInfo* folder = folderAt(parent);
    // An unopened folder reports 0 rows here although hasChildren says true, which lets the view
    // offer to expand it and then call fetchMore.
    return folder && opened.contains(folder) ? rowsOf(*folder) : 0;
}

int DiskUsageModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

bool DiskUsageModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return top != nullptr;
    const FolderInfo* folder = parent.column() == 0 ? folderAt(parent) : nullptr;
    return folder && rowsOf(*folder) > 0;
}

bool DiskUsageModel::canFetchMore(const QModelIndex& parent) const
{
    const FolderInfo* folder = parent.column() == 0 ? folderAt(parent) : nullptr;
    return folder && !opened.contains(folder) && rowsOf(*folder) > 0;
}

void DiskUsageModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // rowCount changes the moment the folder enters `opened`, so the insertion stands between the
    // begin and end calls. canFetchMore has ruled out an empty folder, so the last row is at least
    // 0; 5 rows are announced as 0 to 4.
    const FolderInfo* folder = folderAt(parent);
    beginInsertRows(parent, 0, rowsOf(*folder) - 1);
    // The parent's internal pointer is the folder around it, just what parent() looks up later.
    opened.insert(folder, static_cast<const FolderInfo*>(parent.internalPointer()));
    endInsertRows();
}

QVariant DiskUsageModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !top)
        return QVariant();
    const FolderInfo* folder = folderAt(index);
    const FolderFileEntry* file = nullptr;
    if (!folder) {
        const auto* inFolder = static_cast<const FolderInfo*>(index.internalPointer());
        // Files follow the subfolders: with 3 of those, row 4 is file 1. inFolder is not null, as
        // an index with a null pointer is the top row and gave a folder above.
        file = &inFolder->files.at(index.row() - inFolder->children.size());
    }
    const qint64 size = folder ? folder->totalSize : file->size;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            if (file)
                return file->name;
            // A drive or file-system root has no name of its own.
            return folder == top && folder->name.isEmpty() ? controller.rootPath() : folder->name;
        case SizeColumn:
            return fileSizeText(size);
        case FilesColumn:
            return folder ? QString::number(folder->fileCount) : QString();
        case FoldersColumn:
            return folder ? QString::number(folder->folderCount) : QString();
        // The share column has no text; its number goes out under kSharePercentRole instead.
        default:
            return QString();
        }
    case Qt::DecorationRole:
        return index.column() == NameColumn ? (folder ? folderIcon : fileIcon) : QVariant();
    case Qt::ToolTipRole:
        return index.column() == NameColumn && folder ? folderToolTip(*folder) : QVariant();
    case kSharePercentRole:
        // The top row is the whole, also when it is empty.
        return index.column() == ShareColumn ? (folder == top ? 100.0 : controller.shareOfWhole(size)) : QVariant();
    default:
        return QVariant();
    }
}

QVariant DiskUsageModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case NameColumn:
        return trText("Name");
    case SizeColumn:
        return trText("Size");
    case ShareColumn:
        return trText("Share %");
    case FilesColumn:
        return trText("Files");
    case FoldersColumn:
        return trText("Subfolders");
    default:
        return QVariant();
    }
}
