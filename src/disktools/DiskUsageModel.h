#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>

class DiskUsageController;
struct FolderInfo;

// The disk usage tree's rows, read from the controller's result: the scanned folder on top, under
// each folder its subfolders and then, when the result lists them, its files, in the result's
// order (largest first). A folder's rows are announced when the view first opens it, as
// fetchMore does, so that a result of a hundred thousand folders shows at once and costs the view
// nothing for the folders never opened.
class DiskUsageModel : public QAbstractItemModel
{
public:
    enum Column { NameColumn, SizeColumn, ShareColumn, FilesColumn, FoldersColumn, ColumnCount };

    DiskUsageModel(const DiskUsageController& controller, QIcon folderIcon, QIcon fileIcon,
                   QObject* parent = nullptr);

    // Shows the controller's result, the top row opened, or nothing while it has none.
    void showResult();
    // Shows nothing: called before the controller lets its result go (a new scan), so that no
    // row outlives the folders it reads.
    void clear();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The folder a row holds, or null for a file's row. A row's internal pointer is the folder it
    // lies in (null for the top row).
    const FolderInfo* folderAt(const QModelIndex& index) const;
    // How many rows a folder has, opened or not.
    int rowsOf(const FolderInfo& folder) const;

    const DiskUsageController& controller;
    const FolderInfo* top = nullptr;
    // The folders opened so far, each with the folder it lies in (null for the top one).
    QHash<const FolderInfo*, const FolderInfo*> opened;
    QIcon folderIcon;
    QIcon fileIcon;
};
