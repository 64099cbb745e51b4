#include "foldertools/engine/ArchiveCompareController.h"

#include "core/ByteSizeText.h"
#include "core/FileSystemName.h"
#include "core/PathNames.h"
#include "core/Translate.h"
#include "foldertools/engine/ArchiveBackend.h"
#include "foldertools/engine/ArchiveNames.h"
#include "foldertools/engine/ExtractFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <optional>

// What listing both archives ends with: both member lists, or the first failure.
struct ArchiveCompareController::ListsOutcome
{
    PerSide<ArchiveMembers> members;
    QStringList paths; // of both, each once, in the order the rows show them
    QString error;
    bool ok = false;
};

struct ArchiveCompareController::ExtractOutcome
{
    QString error;
    QStringList removedLinks; // both sides, each prefixed with its side's archive name
    QStringList skipped;      // the same for the members left out (devices, pipes, names leading out)
    bool ok = false;
};

struct ArchiveCompareController::MemberPairOutcome
{
    PerSide<QString> files;
    QString error;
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

// A name in one archive only, or in both with different sizes, or of one size and, where both
// archives store it, the same CRC or not; null: not in that archive.
ArchiveMemberStatus statusOf(const ArchiveMember* left, const ArchiveMember* right)
{
    if (!right)
        return ArchiveMemberStatus::LeftOnly;
    if (!left)
        return ArchiveMemberStatus::RightOnly;
    if (left->size != right->size)
        return ArchiveMemberStatus::SizeDiff;
    if (!left->crc || !right->crc)
        return ArchiveMemberStatus::SameSize;
    return *left->crc == *right->crc ? ArchiveMemberStatus::Same : ArchiveMemberStatus::Different;
}

// Why both archives are not extracted into `folder`: their members, as listed, take more than the
// room left there (a small archive may hold gigabytes of zeros), which the extraction would fill
// for nothing. Empty when they fit, or when a listing fails: the extraction then says why itself.
QString extractRoomRefusal(const PerSide<QString>& archives, const QString& folder, const ArchiveRunControl& control)
{
    qint64 needed = 0;
    for (Side side : kBothSides) {
        ArchiveMembers members;
        QString error;
        if (!listArchive(archives[side], &members, &error, control))
            return QString();
        for (const ArchiveMember& member : std::as_const(members))
            needed += member.isLink || !member.hardLinkTo.isEmpty() ? 0 : member.size;
    }
    const QStorageInfo disk(folder);
    const qint64 available = disk.bytesAvailable();
    if (!disk.isValid() || available < 0 || needed <= available)
        return QString();
    return trText("The archives hold %1 when extracted, more than the %2 free in the temporary folder %3: nothing "
                  "was extracted. Free some room there, or compare the lists of members.")
        .arg(formatFileSize(needed), formatFileSize(available), readableFileSystemName(folder));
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
        manifest->sizes[Side::Left].push_back(inLeft ? l.value().size : 0);
        manifest->sizes[Side::Right].push_back(inRight ? r.value().size : 0);
        manifest->statuses.push_back(statusOf(inLeft ? &l.value() : nullptr, inRight ? &r.value() : nullptr));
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
    emit listsFinished(true, trText("List compare done — left %1, right %2 entries (double-click Same or Different "
                                    "size to compare file contents)")
                                 .arg(members[Side::Left].size())
                                 .arg(members[Side::Right].size()));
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
    const PerSide<QString> paths = archives;
    PerSide<QString> targets;
    for (Side side : kBothSides)
        targets[side] = folders[side]->path();
    compareRun.start(
        this,
        [paths, targets](const CancelFlag& cancel) {
            ExtractOutcome outcome;
            ArchiveRunControl control;
            control.cancel = &cancel;
            outcome.error = extractRoomRefusal(paths, QFileInfo(targets[Side::Left]).absolutePath(), control);
            if (isCancelled(&cancel))
                outcome.error = trText("Cancelled");
            if (!outcome.error.isEmpty())
                return outcome;
            for (Side side : kBothSides) {
                QStringList removed;
                QStringList skipped;
                outcome.ok = extractArchive(paths[side], targets[side], &outcome.error, control, &removed, &skipped);
                const QString name = QFileInfo(paths[side]).fileName();
                outcome.removedLinks += prefixed(name, removed);
                outcome.skipped += prefixed(name, skipped);
                if (!outcome.ok)
                    break;
            }
            return outcome;
        },
        [this](ExtractOutcome outcome) { takeExtract(outcome); });
    return trText("Extracting both archives to temporary folders…");
}

void ArchiveCompareController::takeExtract(const ExtractOutcome& outcome)
{
    QString notes = outcome.removedLinks.isEmpty()
                        ? QString()
                        : QLatin1Char(' ') + trText("Removed %1 link(s) that led outside the archive: %2")
                                                 .arg(outcome.removedLinks.size())
                                                 .arg(outcome.removedLinks.join(QStringLiteral(", ")));
    if (!outcome.skipped.isEmpty())
        notes += QLatin1Char(' ')
                 + trText("Left out %1 member(s) that are not files, folders or links, lead outside the "
                          "folder, or could not be written (with the reason): %2")
                       .arg(outcome.skipped.size())
                       .arg(outcome.skipped.join(QStringLiteral(", ")));
    // What a failed extraction wrote goes at once: it may fill the disk, and nothing shows it.
    if (!outcome.ok) {
        for (Side side : kBothSides)
            folders[side].reset();
    }
    emit extractFinished(outcome.ok, outcome.error, notes);
}

ArchiveMemberStatus ArchiveCompareController::memberStatus(const QString& path) const
{
    PerSide<const ArchiveMember*> found;
    for (Side side : kBothSides) {
        const auto entry = members[side].constFind(path);
        found[side] = entry == members[side].cend() ? nullptr : &entry.value();
    }
    return statusOf(found[Side::Left], found[Side::Right]);
}

QString ArchiveCompareController::openMember(const QString& path)
{
    const ArchiveMemberStatus status = memberStatus(path);
    if (status == ArchiveMemberStatus::LeftOnly || status == ArchiveMemberStatus::RightOnly)
        return trText("Cannot text-compare a file that exists on only one side");
    const PerSide<QString> paths = archives;
    // Each archive's member as it stores it: one may say "./a.txt" where the other says "a.txt".
    PerSide<ArchiveMember> pair;
    for (Side side : kBothSides)
        pair[side] = members[side].value(path);
    memberRun.start(
        this,
        [paths, pair](const CancelFlag& cancel) {
            MemberPairOutcome outcome;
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
    return trText("Extracting %1…").arg(readableFileSystemName(path));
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
