#include "archive/engine/ArchiveCompareController.h"

#include "archive/engine/ArchiveBackend.h"
#include "archive/engine/ArchiveNames.h"
#include "archive/engine/ArchiveRoom.h"
#include "core/CountText.h"
#include "core/FileStamp.h"
#include "core/FileSystemName.h"
#include "core/PathNames.h"
#include "core/Translate.h"
#include "folder/ExtractFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>
#include <utility>

// What listing both archives ends with: both member lists, or the first failure.
struct ArchiveCompareController::ListsOutcome
{
    PerSide<ArchiveMembers> members;
    QStringList paths; // of both, each once, in the order the rows show them
    PerSide<FileStamp> stamps; // of the archives, as they were when listed
    QString error;
    bool ok = false;
};

struct ArchiveCompareController::ExtractOutcome
{
    QString error;
    // Set when the archives fit on the temporary folder's disk but not in its free room: nothing
    // was extracted, and the user is asked.
    QString roomQuestion;
    QStringList removedLinks; // both sides, each prefixed with its side's archive name
    QStringList skipped;      // the same for the members left out (devices, pipes, names leading out)
    PerSide<QHash<QString, QString>> damaged; // each side's damaged members, below its folder
    bool ok = false;
};

struct ArchiveCompareController::MemberPairOutcome
{
    PerSide<QString> files;
    QString error;
    // Set when the pair fits on the temporary folder's disk but not in its free room: nothing
    // was extracted, and the user is asked.
    QString roomQuestion;
    std::optional<Side> damaged; // the side whose member does not match its stored CRC
    bool ok = false;
};

namespace {

constexpr int kListingSteps = 2; // left, then right: the progress tells which one is read

QStringList prefixed(const QString& prefix, const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths)
        result << prefix + QLatin1Char('/') + path;
    return result;
}

// A name in one archive only, or stored more than once in either, or in both with different
// sizes, or of one size and, where both archives store it, the same CRC or not; null: not in that
// archive.
ArchiveMemberStatus statusOf(const ArchiveMember* left, const ArchiveMember* right)
{
    if (!right)
        return ArchiveMemberStatus::LeftOnly;
    if (!left)
        return ArchiveMemberStatus::RightOnly;
    if (left->copies > 1 || right->copies > 1)
        return ArchiveMemberStatus::StoredMoreThanOnce;
    if (left->size != right->size)
        return ArchiveMemberStatus::SizeDiff;
    if (!left->crc || !right->crc)
        return ArchiveMemberStatus::SameSize;
    return *left->crc == *right->crc ? ArchiveMemberStatus::Same : ArchiveMemberStatus::Different;
}

// What the members take when extracted: links take next to nothing.
qint64 extractedSize(const PerSide<ArchiveMembers>& members)
{
    qint64 needed = 0;
    for (const ArchiveMembers& side : members) {
        for (const ArchiveMember& member : side)
            needed += member.isLink || !member.hardLinkTo.isEmpty() ? 0 : member.size;
    }
    return needed;
}

PerSide<FileStamp> stampsOf(const PerSide<QString>& archives)
{
    PerSide<FileStamp> stamps;
    for (Side side : kBothSides)
        stamps[side] = FileStamp::of(archives[side]);
    return stamps;
}

std::shared_ptr<ArchiveManifest> makeManifest(const PerSide<ArchiveMembers>& members, const QStringList& paths)
{
    auto manifest = std::make_shared<ArchiveManifest>();
    manifest->paths = paths;
    manifest->statuses.reserve(size_t(paths.size()));
    for (Side side : kBothSides)
        manifest->sizes[side].reserve(size_t(paths.size()));
    const ArchiveMembers& left = members[Side::Left];
    const ArchiveMembers& right = members[Side::Right];
    for (const QString& path : paths) {
        const auto l = left.constFind(path);
        const auto r = right.constFind(path);
        const bool inLeft = l != left.cend();
        const bool inRight = r != right.cend();
        const ArchiveMember leftMember = inLeft ? l.value() : ArchiveMember();
        const ArchiveMember rightMember = inRight ? r.value() : ArchiveMember();
        manifest->sizes[Side::Left].push_back(leftMember.size);
        manifest->sizes[Side::Right].push_back(rightMember.size);
        manifest->statuses.push_back(statusOf(inLeft ? &leftMember : nullptr, inRight ? &rightMember : nullptr));
    }
    return manifest;
}

} // namespace

ArchiveCompareController::ArchiveCompareController(QObject* parent)
    : QObject(parent)
{
}

ArchiveCompareController::~ArchiveCompareController()
{
    // Before the folders go: a program still extracting into them is stopped first.
    compareRun.stopAndWait();
    memberRun.stopAndWait();
}

ArchiveSidesCheck ArchiveCompareController::checkSides(const PerSide<QString>& archives)
{
    if (archives[Side::Left].isEmpty() || archives[Side::Right].isEmpty())
        return ArchiveSidesCheck::SideMissing;
    if (!isSupportedArchive(archives[Side::Left]) || !isSupportedArchive(archives[Side::Right]))
        return ArchiveSidesCheck::NotAnArchive;
    return ArchiveSidesCheck::Ready;
}

QString ArchiveCompareController::checkText(ArchiveSidesCheck check)
{
    switch (check) {
    case ArchiveSidesCheck::SideMissing: return trText("Select both left and right archives");
    case ArchiveSidesCheck::NotAnArchive: return trText("Select a supported archive format (zip, 7z, rar, tar, etc.).");
    case ArchiveSidesCheck::Ready: break;
    }
    return QString();
}

QString ArchiveCompareController::startCompare(const PerSide<QString>& archivePaths, ArchiveCompareMode mode)
{
    compareRun.stopAndWait();
    archives = archivePaths;
    return mode == ArchiveCompareMode::Full ? startExtract() : startLists();
}

QString ArchiveCompareController::startLists()
{
    const PerSide<QString> paths = archives;
    compareRun.startWithProgress(
        this,
        [paths](const CancelFlag& cancel, RunProgress& progress) {
            ListsOutcome outcome;
            // Taken before the reading: a change made while it goes makes the members stale.
            outcome.stamps = stampsOf(paths);
            ArchiveRunControl control;
            control.cancel = &cancel;
            if (!listArchive(paths[Side::Left], &outcome.members[Side::Left], &outcome.error, control))
                return outcome;
            progress.report(1, kListingSteps);
            outcome.ok = listArchive(paths[Side::Right], &outcome.members[Side::Right], &outcome.error, control);
            if (outcome.ok)
                outcome.paths = sortedMemberPaths(outcome.members[Side::Left], outcome.members[Side::Right]);
            return outcome;
        },
        [this](ListsOutcome outcome) { takeLists(std::move(outcome)); },
        [this](int) { emit statusChanged(trText("Reading right archive file list…")); });
    return trText("Reading left archive file list…");
}

void ArchiveCompareController::takeLists(ListsOutcome outcome)
{
    if (!outcome.ok) {
        emit listsFinished(false, outcome.error);
        return;
    }
    shownManifest = makeManifest(outcome.members, outcome.paths);
    members = std::move(outcome.members);
    listedArchives = archives;
    listedStamps = outcome.stamps;
    const auto entries = [](qsizetype count) {
        return countText(count, QT_TRANSLATE_NOOP("Ombrelayne", "%1 entry"), QT_TRANSLATE_NOOP("Ombrelayne", "%1 entries"));
    };
    emit listsFinished(true, trText("List compare done — left %1, right %2 (double-click Same or Different size to "
                                    "compare file contents)")
                                 .arg(entries(members[Side::Left].size()), entries(members[Side::Right].size())));
}

QString ArchiveCompareController::startExtract()
{
    // The folders of the previous full compare go first, so that two extractions never fill the
    // disk side by side.
    for (Side side : kBothSides)
        folders[side].reset();
    for (Side side : kBothSides)
        folders[side] = std::make_unique<ExtractFolder>();
    if (!folders[Side::Left]->isValid() || !folders[Side::Right]->isValid())
        return trText("Cannot create temporary directory");
    // The members of the last quick list tell the room needed, where it read these very archives
    // as they still are; else they are listed first.
    std::optional<qint64> heldSize;
    if (listedArchives == archives && listedStamps == stampsOf(archives))
        heldSize = extractedSize(members);
    startExtraction(heldSize, true);
    return trText("Extracting both archives to temporary folders…");
}

QString ArchiveCompareController::extractDespiteRoom()
{
    if (const QString member = std::exchange(memberAskedAbout, QString()); !member.isEmpty()) {
        if (memberRun.isRunning() || !members[Side::Left].contains(member) || !members[Side::Right].contains(member))
            return QString();
        startMemberRun(member, false);
        return trText("Extracting %1…").arg(readableFileSystemName(member));
    }
    if (compareRun.isRunning() || !folders[Side::Left] || !folders[Side::Right])
        return QString();
    startExtraction(std::nullopt, false);
    return trText("Extracting both archives to temporary folders…");
}

QString ArchiveCompareController::declineExtract()
{
    if (const QString member = std::exchange(memberAskedAbout, QString()); !member.isEmpty())
        return trText("Nothing was extracted: both sides of %1 do not fit in the free room of the temporary folder")
            .arg(readableFileSystemName(member));
    for (Side side : kBothSides)
        folders[side].reset();
    return trText("Nothing was extracted: the archives do not fit in the free room of the temporary folder");
}

void ArchiveCompareController::startExtraction(std::optional<qint64> heldSize, bool checkRoom)
{
    const PerSide<QString> paths = archives;
    PerSide<QString> targets;
    for (Side side : kBothSides)
        targets[side] = folders[side]->path();
    compareRun.start(
        this,
        [paths, targets, heldSize, checkRoom](const CancelFlag& cancel) {
            ExtractOutcome outcome;
            ArchiveRunControl control;
            control.cancel = &cancel;
            if (checkRoom) {
                std::optional<qint64> needed = heldSize;
                PerSide<ArchiveMembers> listed;
                // A listing that fails leaves the room unknown: the extraction then says why.
                if (!needed && listArchive(paths[Side::Left], &listed[Side::Left], nullptr, control)
                    && listArchive(paths[Side::Right], &listed[Side::Right], nullptr, control))
                    needed = extractedSize(listed);
                if (needed)
                    checkExtractionRoom({ExtractionNeed::What::BothArchives, *needed, QString()},
                                        QFileInfo(targets[Side::Left]).absolutePath(), &outcome.error,
                                        &outcome.roomQuestion);
            }
            if (isCancelled(&cancel))
                outcome.error = trText("Cancelled");
            if (!outcome.error.isEmpty() || !outcome.roomQuestion.isEmpty())
                return outcome;
            for (Side side : kBothSides) {
                QStringList removed;
                QStringList skipped;
                outcome.ok = extractArchive(paths[side], targets[side], &outcome.error, control, &removed, &skipped,
                                            &outcome.damaged[side]);
                const QString name = QFileInfo(paths[side]).fileName();
                outcome.removedLinks += prefixed(name, removed);
                outcome.skipped += prefixed(name, skipped);
                if (!outcome.ok)
                    break;
            }
            return outcome;
        },
        [this](ExtractOutcome outcome) { takeExtract(outcome); });
}

void ArchiveCompareController::takeExtract(const ExtractOutcome& outcome)
{
    // The folders stay, empty, for the answer.
    if (!outcome.roomQuestion.isEmpty()) {
        emit extractRoomQuestion(outcome.roomQuestion);
        return;
    }
    QString notes = outcome.removedLinks.isEmpty()
                        ? QString()
                        : QLatin1Char(' ')
                              + countText(outcome.removedLinks.size(),
                                          QT_TRANSLATE_NOOP("Ombrelayne", "Removed %1 link that led outside the archive: %2"),
                                          QT_TRANSLATE_NOOP("Ombrelayne", "Removed %1 links that led outside the archive: %2"))
                                    .arg(outcome.removedLinks.join(QStringLiteral(", ")));
    if (!outcome.skipped.isEmpty())
        notes += QLatin1Char(' ')
                 + countText(outcome.skipped.size(),
                             QT_TRANSLATE_NOOP("Ombrelayne", "Left out %1 member that is not a file, a folder or a link, "
                                                             "leads outside the folder, or could not be written (with "
                                                             "the reason): %2"),
                             QT_TRANSLATE_NOOP("Ombrelayne", "Left out %1 members that are not files, folders or links, "
                                                             "lead outside the folder, or could not be written (with "
                                                             "the reason): %2"))
                       .arg(outcome.skipped.join(QStringLiteral(", ")));
    damaged = outcome.damaged;
    // What a failed extraction wrote goes at once: it may fill the disk, and nothing shows it.
    if (!outcome.ok) {
        for (Side side : kBothSides)
            folders[side].reset();
    }
    emit extractFinished(outcome.ok, outcome.error, notes);
}

QString ArchiveCompareController::openMember(const QString& path)
{
    if (!members[Side::Left].contains(path) || !members[Side::Right].contains(path))
        return trText("Cannot text-compare a file that exists on only one side");
    memberAskedAbout.clear();
    startMemberRun(path, true);
    return trText("Extracting %1…").arg(readableFileSystemName(path));
}

void ArchiveCompareController::startMemberRun(const QString& path, bool checkRoom)
{
    const PerSide<QString> paths = archives;
    // Each archive's member as it stores it: one may say "./a.txt" where the other says "a.txt".
    PerSide<ArchiveMember> pair;
    for (Side side : kBothSides)
        pair[side] = members[side].value(path);
    memberRun.start(
        this,
        [paths, pair, path, checkRoom](const CancelFlag& cancel) {
            MemberPairOutcome outcome;
            // Checked as the full compare checks its room: a member of gigabytes of zeros would
            // fill the disk before the first byte is shown.
            if (checkRoom) {
                checkExtractionRoom({ExtractionNeed::What::MemberOfEach,
                                     takenOutSize(pair[Side::Left]) + takenOutSize(pair[Side::Right]), path},
                                    QStandardPaths::writableLocation(QStandardPaths::TempLocation), &outcome.error,
                                    &outcome.roomQuestion);
                if (!outcome.error.isEmpty() || !outcome.roomQuestion.isEmpty())
                    return outcome;
            }
            ArchiveRunControl control;
            control.cancel = &cancel;
            for (Side side : kBothSides) {
                const QString prefix = side == Side::Left ? QStringLiteral("ombrelayne-arc-left")
                                                          : QStringLiteral("ombrelayne-arc-right");
                bool damaged = false;
                outcome.files[side] =
                    extractMemberToTempFile(paths[side], pair[side], prefix, &outcome.error, control, &damaged);
                if (damaged) {
                    outcome.damaged = side;
                    outcome.error = QFileInfo(paths[side]).fileName() + QStringLiteral(": ") + outcome.error;
                }
                if (outcome.files[side].isEmpty())
                    return outcome;
            }
            outcome.ok = true;
            return outcome;
        },
        [this, path, listed = std::weak_ptr<ArchiveManifest>(shownManifest)](MemberPairOutcome outcome) {
            if (!outcome.roomQuestion.isEmpty()) {
                memberAskedAbout = path;
                emit extractRoomQuestion(outcome.roomQuestion);
                return;
            }
            // The half of a pair that failed is no use to anyone: it goes at once.
            for (const QString& file : outcome.files) {
                if (outcome.ok)
                    keptFiles.add(file);
                else if (!file.isEmpty())
                    QFile::remove(file);
            }
            if (outcome.damaged)
                markDamaged(listed.lock(), path, *outcome.damaged);
            if (outcome.ok)
                emit memberPairReady(outcome.files[Side::Left], outcome.files[Side::Right]);
            else
                emit memberPairFailed(outcome.error);
        });
}

void ArchiveCompareController::markDamaged(const std::shared_ptr<ArchiveManifest>& listed, const QString& path,
                                           Side side)
{
    // Only on the rows of the list the member was read from: a newer list may hold another.
    if (!listed || listed != shownManifest)
        return;
    const qsizetype row = listed->paths.indexOf(path);
    if (row < 0)
        return;
    listed->statuses[size_t(row)] = side == Side::Left ? ArchiveMemberStatus::LeftDamaged
                                                       : ArchiveMemberStatus::RightDamaged;
    emit memberStatusChanged();
}

void ArchiveCompareController::requestCancel()
{
    compareRun.requestCancel();
    memberRun.requestCancel();
}

QString ArchiveCompareController::extractFolder(Side side) const
{
    return folders[side] ? folders[side]->path() : QString();
}

QString ArchiveCompareController::titleText() const
{
    return filePairName(archives[Side::Left], archives[Side::Right]);
}
