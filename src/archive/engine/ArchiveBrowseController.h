#pragma once

#include "archive/engine/ArchiveListing.h"
#include "core/BackgroundRun.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

// What an archive browser tab holds and runs, without its widgets: the archive of the last
// successful listing with its members, and the runs that list an archive and take one member out
// into a temporary file named as the member is, each in the background and cancelled on request.
// The member files go with the controller.
class ArchiveBrowseController : public QObject
{
    Q_OBJECT
public:
    explicit ArchiveBrowseController(QObject* parent = nullptr);
    ~ArchiveBrowseController() override;

    // Lists the archive in the background; ends in listingFinished. Returns the status to show:
    // an unsupported name is refused, and an empty one starts nothing and returns nothing.
    QString loadArchive(const QString& path);
    // Takes a member of the listed archive out into a temporary file; ends in memberReady or
    // memberFailed. Returns the status to show; nothing without a listing. The room is checked
    // first: a member larger than the temporary folder's disk fails, one larger than its free
    // room ends in memberRoomQuestion.
    QString openMember(const QString& path);
    // Answers memberRoomQuestion: takes the member out without looking at the room, or not.
    // Each returns the status to show.
    QString openMemberDespiteRoom();
    QString declineMember();
    // Asks the running listing and extraction to stop; their outcomes still come.
    void requestCancel();
    bool isRunning() const { return listRun.isRunning() || memberRun.isRunning(); }

    // The archive of the last successful listing, its member paths as the rows show them, and
    // its members; a failed listing keeps them.
    QString archive() const { return currentArchive; }
    const QStringList& memberPaths() const { return currentPaths; }
    const ArchiveMembers& members() const { return currentMembers; }
    // "Browse: <archive name>", the title of a tab showing the listing.
    QString titleText() const;

signals:
    // A listing has ended: `status` counts the files or says why it failed.
    void listingFinished(bool ok, const QString& status);
    // A member is in `file`; `asText` when its name is of a text format, else it is shown as hex.
    void memberReady(const QString& file, bool asText);
    void memberFailed(const QString& error);
    // The member asked for takes more than the free room of the temporary folder though less
    // than its disk: nothing was extracted, and the view asks the user `question`, which names
    // both figures (openMemberDespiteRoom or declineMember).
    void memberRoomQuestion(const QString& question);

private:
    struct ListingOutcome;
    struct MemberOutcome;

    void takeListing(ListingOutcome outcome);
    QString startMemberRun(const QString& path, bool checkRoom);

    QString currentArchive;
    QStringList currentPaths;
    ArchiveMembers currentMembers;
    // Where opened members are extracted, each in a folder of its own; made at the first.
    std::unique_ptr<QTemporaryDir> memberFolder;
    // The member whose room question waits for its answer.
    QString memberAskedAbout;
    // Last, so that they are destroyed first.
    BackgroundRun memberRun;
    BackgroundRun listRun;
};
