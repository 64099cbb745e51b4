/*
 * Answers the view's questions for the archive lists from two functions of the subclass,
 * memberPaths for the rows and cellText for the columns beside the path.
 */
#include "archive/ArchiveRowsModel.h"

#include "core/FileSystemName.h"

#include <utility>

ArchiveRowsModel::ArchiveRowsModel(QStringList headers, int pathColumn, QObject* parent)
    : QAbstractTableModel(parent), headers(std::move(headers)), pathColumn(pathColumn)
{
}

int ArchiveRowsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a table.
    return parent.isValid() ? 0 : int(memberPaths().size());
}

int ArchiveRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(headers.size());
}

QVariant ArchiveRowsModel::data(const QModelIndex& index, int role) const
{
    // Also rejects another model's index or a row beyond the list, which at() below must not get.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const QString& path = memberPaths().at(index.row());
    if (role == Qt::UserRole)
        return index.column() == pathColumn ? QVariant(path) : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();
    return index.column() == pathColumn ? readableFileSystemName(path) : cellText(index.row(), path, index.column());
}

QVariant ArchiveRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other roles and the row numbers are left to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers.size())
        return headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString ArchiveRowsModel::memberPath(const QModelIndex& index) const
{
    // An index of another model could have a row this list lacks.
    if (index.model() != this || !index.isValid())
        return QString();
    return memberPaths().at(index.row());
}
