/*
 * Lists a browsed archive's members: showListing takes over the controller's paths within a model
 * reset, and cellText looks up each size by path when asked.
 */
#include "archive/ArchiveMemberModel.h"

#include "archive/engine/ArchiveBrowseController.h"
#include "core/ByteSizeText.h"
#include "core/Translate.h"

ArchiveMemberModel::ArchiveMemberModel(const ArchiveBrowseController& controller, QObject* parent)
    : ArchiveRowsModel({trText("Path in archive"), trText("Size")}, PathColumn, parent), controller(controller)
{
}

void ArchiveMemberModel::showListing()
{
    beginResetModel();
    shownPaths = controller.memberPaths();
    endResetModel();
}

QString ArchiveMemberModel::cellText(int, const QString& path, int column) const
{
    if (column != SizeColumn)
        return QString();
    const ArchiveMembers::const_iterator member = controller.members().constFind(path);
    // A path the controller's members do not hold gets a blank size.
    return member == controller.members().cend() ? QString() : fileSizeText(member.size());
}
