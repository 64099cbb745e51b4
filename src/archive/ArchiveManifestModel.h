#pragma once

#include "archive/ArchiveRowsModel.h"
#include "archive/engine/ArchiveCompareController.h"

#include <memory>

// The quick list of an archive compare: each member path of both archives with its status and
// its size on each side it is in, from the controller's last quick list.
class ArchiveManifestModel : public ArchiveRowsModel
{
    Q_OBJECT
public:
    enum Column { StatusColumn, PathColumn, LeftSizeColumn, RightSizeColumn };

    explicit ArchiveManifestModel(QObject* parent = nullptr);

    // Shows a new quick list.
    void showManifest(std::shared_ptr<const ArchiveManifest> manifest);
    // The statuses of the rows shown have changed.
    void showNewStatuses();
    // Every text the status column may show.
    const QStringList& statusTexts() const { return texts; }

protected:
    const QStringList& memberPaths() const override;
    QString cellText(int row, const QString& path, int column) const override;

private:
    std::shared_ptr<const ArchiveManifest> manifest;
    QStringList texts; // by ArchiveMemberStatus
};
