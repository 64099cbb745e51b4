#include "archive/engine/ArchiveBrowseController.h"

#include "archive/engine/ArchiveBackend.h"
#include "archive/engine/ArchiveNames.h"
#include "archive/engine/ArchiveRoom.h"
#include "core/CountText.h"
#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "folder/KeptTempFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>

struct ArchiveBrowseController::ListingOutcome
{
    QString archive;
    ArchiveMembers members;
    QStringList paths; // sorted as the rows show them
    QString error;
    bool ok = false;
};

struct ArchiveBrowseController::MemberOutcome
{
    QString member;
    QString file;
    QString error;
    // Set when the member fits on the temporary folder's disk but not in its free room: nothing
    // was extracted, and the user is asked.
    QString roomQuestion;
    bool ok = false;
};

namespace {

// Extracts the member into a folder of its own below `folder`, under the member's own file name,
// so that the tab it opens in is titled by that name; the name is shown as text there, so a byte
// that is not UTF-8 becomes "\xHH". Empty on failure, leaving nothing behind.
QString extractNamedMember(const QString& archive, const QString& key, const ArchiveMember& member,
                           const QString& folder, QString* error, const CancelFlag& cancel)
{
    QTemporaryDir own(folder + QStringLiteral("/XXXXXX"));
    if (!own.isValid()) {
        *error = trText("Cannot create temporary directory");
        return QString();
    }
    const QString file = own.filePath(readableFileSystemName(QFileInfo(key).fileName()));
    ArchiveRunControl control;
    control.cancel = &cancel;
    if (!extractArchiveMember(archive, member, file, error, control))
        return QString();
    own.setAutoRemove(false);
    return file;
}

} // namespace

ArchiveBrowseController::ArchiveBrowseController(QObject* parent)
    : QObject(parent)
{
}

ArchiveBrowseController::~ArchiveBrowseController()
{
    // Before the member files go: an extraction still writing among them is stopped first.
    memberRun.stopAndWait();
}

QString ArchiveBrowseController::loadArchive(const QString& path)
{
    if (path.isEmpty())
        return QString();
    if (!isSupportedArchive(path))
        return trText("Select a supported archive format");
    listRun.start(
        this,
        [path](const CancelFlag& cancel) {
            ListingOutcome outcome;
            outcome.archive = path;
            ArchiveRunControl control;
            control.cancel = &cancel;
            outcome.ok = listArchive(path, &outcome.members, &outcome.error, control);
            outcome.paths = sortedMemberPaths(outcome.members);
            return outcome;
        },
        [this](ListingOutcome outcome) { takeListing(std::move(outcome)); });
    return trText("Reading file list…");
}

void ArchiveBrowseController::takeListing(ListingOutcome outcome)
{
    if (!outcome.ok) {
        emit listingFinished(false, outcome.error);
        return;
    }
    currentArchive = outcome.archive;
    currentPaths = std::move(outcome.paths);
    currentMembers = std::move(outcome.members);
    emit listingFinished(true, countText(currentPaths.size(), QT_TRANSLATE_NOOP("Ombrelayne", "%1 file — %2"),
                                   QT_TRANSLATE_NOOP("Ombrelayne", "%1 files — %2"))
                             .arg(QFileInfo(currentArchive).fileName()));
}

QString ArchiveBrowseController::titleText() const
{
    return trText("Browse: %1").arg(QFileInfo(currentArchive).fileName());
}

QString ArchiveBrowseController::openMember(const QString& path)
{
    if (currentArchive.isEmpty() || path.isEmpty())
        return QString();
    memberAskedAbout.clear();
    return startMemberRun(path, true);
}

QString ArchiveBrowseController::openMemberDespiteRoom()
{
    const QString member = std::exchange(memberAskedAbout, QString());
    if (member.isEmpty() || memberRun.isRunning())
        return QString();
    return startMemberRun(member, false);
}

QString ArchiveBrowseController::declineMember()
{
    const QString member = std::exchange(memberAskedAbout, QString());
    if (member.isEmpty())
        return QString();
    return trText("Nothing was extracted: %1 does not fit in the free room of the temporary folder")
        .arg(readableFileSystemName(member));
}

QString ArchiveBrowseController::startMemberRun(const QString& path, bool checkRoom)
{
    if (!memberFolder) {
        // Named with the process id, so that the next start removes it after a kill.
        memberFolder = std::make_unique<QTemporaryDir>(keptTempPattern(QStringLiteral("ombrelayne-member")));
        if (memberFolder->isValid())
            markKeptTempFolder(memberFolder->path());
    }
    if (!memberFolder->isValid()) {
        memberFolder.reset();
        return trText("Cannot create temporary directory");
    }
    const QString archive = currentArchive;
    const ArchiveMember stored = currentMembers.value(path);
    const QString folder = memberFolder->path();
    memberRun.start(
        this,
        [archive, path, stored, folder, checkRoom](const CancelFlag& cancel) {
            MemberOutcome outcome;
            outcome.member = path;
            // A member of gigabytes of zeros would fill the disk before it is shown.
            if (checkRoom) {
                checkExtractionRoom({ExtractionNeed::What::Member, takenOutSize(stored), path}, folder,
                                    &outcome.error, &outcome.roomQuestion);
                if (!outcome.error.isEmpty() || !outcome.roomQuestion.isEmpty())
                    return outcome;
            }
            outcome.file = extractNamedMember(archive, path, stored, folder, &outcome.error, cancel);
            outcome.ok = !outcome.file.isEmpty();
            return outcome;
        },
        [this](MemberOutcome outcome) {
            if (!outcome.roomQuestion.isEmpty()) {
                memberAskedAbout = outcome.member;
                emit memberRoomQuestion(outcome.roomQuestion);
            } else if (outcome.ok) {
                emit memberReady(outcome.file, isTextLikeSuffix(outcome.member));
            } else {
                emit memberFailed(outcome.error);
            }
        });
    return trText("Extracting %1…").arg(readableFileSystemName(path));
}

void ArchiveBrowseController::requestCancel()
{
    listRun.requestCancel();
    memberRun.requestCancel();
}
