#include "folder/ListedRemoval.h"

#include "core/FileSystemName.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "folder/FileOperations.h"

#include <cerrno>

#include <unistd.h>

namespace {

std::optional<ListedState> listedEntry(const QString& path, bool rowIsDir, bool isLink, qint64 size,
                                       const QDateTime& modified, const DiskFootprint& own, FolderItemStatus status)
{
    if (path.isEmpty())
        return std::nullopt;
    const bool differs = !rowIsDir
                         && (status == FolderItemStatus::Different || status == FolderItemStatus::CannotRead);
    return ListedState{rowIsDir && !own.hasIdentity(), isLink, size, modified, own.device, own.inode, differs};
}

enum class Fate { Removed, Changed, Refused };

// Why a folder was kept: a refusal of the system or a kept read-only file says more than that
// something changed, so the first of those wins.
struct KeptReason {
    bool changed = false;
    QString failed;

    // `alreadyNamed`: the reason of a folder below, which names the entry that stayed itself.
    void add(const QString& path, const QString& why, Fate fate, bool alreadyNamed)
    {
        if (fate == Fate::Changed)
            changed = true;
        else if (failed.isEmpty())
            failed = alreadyNamed ? why : QStringLiteral("%1: %2").arg(readableFileSystemName(path), why);
    }
    bool any() const { return changed || !failed.isEmpty(); }
    QString text() const
    {
        return failed.isEmpty() ? trText("Something in it changed or appeared since the analysis and was kept.")
                                : failed;
    }
    Fate fate() const { return failed.isEmpty() ? Fate::Changed : Fate::Refused; }
};

Fate removeBelow(const QString& path, const ListedEntries& listed,
                 const std::function<void(const QString&, const QString&)>& decided, QString* why);

// One entry as listed: gone when it still is as listed and no read-only file, else kept.
Fate removeEntry(const QString& path, const ListedEntries& listed,
                 const std::function<void(const QString&, const QString&)>& decided, QString* why)
{
    const auto state = listed.constFind(path);
    const OnDisk now = onDisk(path);
    if (state == listed.cend() || !stillAsListed(now, state->has_value() ? &**state : nullptr)) {
        *why = now.isDir ? trText("The folder changed since the analysis.") : trText("The file changed since the analysis.");
        return Fate::Changed;
    }
    if (isReadOnlyFile(now)) {
        *why = trText("The file is read-only.");
        return Fate::Refused;
    }
    if (now.isDir && !now.isLink)
        return removeBelow(path, listed, decided, why);
    return removePath(path, why) ? Fate::Removed : Fate::Refused;
}

Fate removeBelow(const QString& path, const ListedEntries& listed,
                 const std::function<void(const QString&, const QString&)>& decided, QString* why)
{
    QList<ListedEntry> entries;
    if (!listFolder(path, &entries, nullptr, OtherLinks::AsLinks)) {
        *why = trText("The folder cannot be read: %1 (%2)").arg(readableFileSystemName(path), folderListingError(path));
        return Fate::Refused;
    }
    KeptReason kept;
    for (const ListedEntry& entry : std::as_const(entries)) {
        if (!listed.contains(entry.path)) {
            kept.add(entry.path, QString(), Fate::Changed, false);
            continue;
        }
        QString entryWhy;
        const Fate fate = removeEntry(entry.path, listed, decided, &entryWhy);
        decided(entry.path, entryWhy);
        if (fate != Fate::Removed)
            kept.add(entry.path, entryWhy, fate, entry.isDir && !entry.isLink);
    }
    if (kept.any()) {
        *why = kept.text();
        return kept.fate();
    }
    // Only what the listing held has gone: a folder that still holds something (a hidden entry,
    // one its filters left out) stays with it.
    if (::rmdir(fileSystemBytes(path).constData()) != 0) {
        const int error = errno;
        if (error == ENOTEMPTY || error == EEXIST) {
            *why = trText("It holds entries the analysis did not list, which were kept.");
            return Fate::Changed;
        }
        *why = QStringLiteral("%1: %2").arg(readableFileSystemName(path), systemErrorText(error));
        return Fate::Refused;
    }
    return Fate::Removed;
}

} // namespace

bool sameFileAsListed(qint64 size, qint64 modifiedMs, qint64 listedSize, const QDateTime& listedModified)
{
    return size == listedSize && listedModified.isValid() && modifiedMs == listedModified.toMSecsSinceEpoch();
}

bool stillAsListed(const OnDisk& now, const ListedState* listed)
{
    if (!listed)
        return !now.exists;
    // No listing shows a pipe, a socket or a device, so none is ever as listed.
    const bool special = !now.isLink && !now.isDir && !now.isFile;
    if (!now.exists || special || now.isDir != listed->isDir || now.isLink != listed->isLink)
        return false;
    if (now.isDir)
        return true;
    if (listed->inode != 0 && (now.device != listed->device || now.inode != listed->inode))
        return false;
    // A link is never changed in place, only made anew: its own identity is all there is to it,
    // whatever happens to what it points to.
    if (now.isLink && listed->inode != 0)
        return true;
    return sameFileAsListed(now.size, now.modifiedMs, listed->size, listed->modified);
}

bool removeFolderAsListed(const QString& path, const ListedEntries& listed,
                          const std::function<void(const QString& path, const QString& why)>& decided,
                          QString* reason)
{
    QString why;
    const bool removed = removeBelow(path, listed, decided, &why) == Fate::Removed;
    if (reason)
        *reason = why;
    return removed;
}

bool removeAsListed(const QString& path, const ListedEntries& listed,
                    const std::function<void(const QString& path, const QString& why)>& decided, QString* reason)
{
    QString why;
    const bool removed = removeEntry(path, listed, decided, &why) == Fate::Removed;
    if (reason)
        *reason = why;
    return removed;
}

std::optional<ListedState> listedOnSide(const FolderDiffItem& row, Side side)
{
    return listedEntry(row.path(side), row.isDir, row.isLink[side], row.size[side], row.modified(side),
                       row.footprint(side), row.status);
}

std::optional<ListedState> listedOnSide(const SyncPlanItem& item, Side side)
{
    return listedEntry(item.path[side], item.isDir, item.isLink[side], item.size[side], item.modified(side),
                       item.footprint[side], item.status);
}
