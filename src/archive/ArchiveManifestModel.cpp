/*
 * Supplies the quick list's cells from a manifest shared with the controller, whose paths,
 * statuses and sizes are read by the same row number. A new manifest resets the model; changed
 * statuses only have their column redrawn.
 */
#include "archive/ArchiveManifestModel.h"

#include "core/ByteSizeText.h"
#include "core/Translate.h"

#include <utility>

ArchiveManifestModel::ArchiveManifestModel(QObject* parent)
    : ArchiveRowsModel({trText("Status"), trText("Path in archive"), trText("Left size"), trText("Right size")},
                       PathColumn, parent)
{
    // In the order of ArchiveMemberStatus. The lists give sizes, and the CRCs where the format
    // stores them: without those, members of one size are only that.
    texts = {trText("Left archive only"), trText("Right archive only"), trText("Same size"), trText("Different size"),
             trText("Same"), trText("Different"), trText("Bad CRC in left archive"),
             trText("Bad CRC in right archive"), trText("Name stored more than once")};
    // cellText uses the status as an index here: the count reveals a forgotten text in a debug
    // build, but not a wrong order.
    Q_ASSERT(texts.size() == kArchiveMemberStatusCount);
}

void ArchiveManifestModel::showManifest(std::shared_ptr<const ArchiveManifest> shown)
{
    beginResetModel();
    manifest = std::move(shown);
    endResetModel();
}

void ArchiveManifestModel::showNewStatuses()
{
    // An empty list has no valid corner cells to name.
    if (rowCount() > 0)
        emit dataChanged(index(0, StatusColumn), index(rowCount() - 1, StatusColumn), {Qt::DisplayRole});
}

const QStringList& ArchiveManifestModel::memberPaths() const
{
    // Static, because a reference to it is returned.
    static const QStringList none;
    return manifest ? manifest->paths : none;
}

QString ArchiveManifestModel::cellText(int row, const QString&, int column) const
{
    // No null test: without a manifest there are no rows to ask for.
    const ArchiveMemberStatus status = manifest->statuses[row];
    switch (column) {
    case StatusColumn:
        return texts.at(int(status));
    case LeftSizeColumn:
        // Blank rather than a size of 0, as the left archive lacks this member.
        return status == ArchiveMemberStatus::RightOnly ? QString() : fileSizeText(manifest->sizes[Side::Left][row]);
    case RightSizeColumn:
        return status == ArchiveMemberStatus::LeftOnly ? QString() : fileSizeText(manifest->sizes[Side::Right][row]);
    default:
        return QString();
    }
}
