#pragma once

#include "archive/ArchiveRowsModel.h"

class ArchiveBrowseController;

// The member list of an archive browse: the path and the size of each member of the
// controller's last successful listing.
class ArchiveMemberModel : public ArchiveRowsModel
{
    Q_OBJECT
public:
    enum Column { PathColumn, SizeColumn };

    explicit ArchiveMemberModel(const ArchiveBrowseController& controller, QObject* parent = nullptr);

    // Shows the controller's listing, which has just replaced the one shown.
    void showListing();

protected:
    const QStringList& memberPaths() const override { return shownPaths; }
    QString cellText(int row, const QString& path, int column) const override;

private:
    const ArchiveBrowseController& controller;
    // The controller's list, shared: it stays as the rows were laid out until the next reset.
    QStringList shownPaths;
};
