#include "folder/ListedRemoval.h"

#include "core/FileSystemName.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "folder/FileOperations.h"

#include <QPair>

#include <cerrno>

#include <dirent.h>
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

// Removed: gone, or in the check pass, free to go. Unlisted: it holds what the listing never showed.
enum class Fate { Removed, Unlisted, Changed, Refused };

// Why a folder was kept: a refusal of the system or a kept read-only file says more than that
// something changed, and that something changed more than that the folder holds what the analysis
// never listed, so the first of the strongest wins.
struct KeptReason {
    bool changed = false;
    bool unlisted = false;
    QString failed;

    // `alreadyNamed`: the reason of a folder below, which names the entry that stayed itself.
    void add(const QString& path, const QString& why, Fate fate, bool alreadyNamed)
    {
        if (fate == Fate::Unlisted)
            unlisted = true;
        else if (fate == Fate::Changed)
            changed = true;
        else if (failed.isEmpty())
            failed = alreadyNamed ? why : QStringLiteral("%1: %2").arg(readableFileSystemName(path), why);
    }
    bool any() const { return changed || unlisted || !failed.isEmpty(); }
    QString text() const
    {
        if (!failed.isEmpty())
            return failed;
        return changed ? trText("Something in it changed or appeared since the analysis and was kept.")
                       : unlistedText();
    }
    Fate fate() const { return !failed.isEmpty() ? Fate::Refused : changed ? Fate::Changed : Fate::Unlisted; }
    static QString unlistedText() { return trText("It holds entries the analysis did not list, which were kept."); }
};

// A removal first goes through the whole tree without removing anything (Pass::Check), so that a
// folder holding anything it may not take loses nothing, not even what it could have taken; then
// it removes, checking each entry again as it goes (Pass::Remove).
enum class Pass { Check, Remove };

Fate removeBelow(const QString& path, const ListedEntries& listed,
                 const std::function<void(const QString&, const QString&)>& decided, QString* why, Pass pass);

// One entry as listed: gone when it still is as listed and no read-only file, else kept.
Fate removeEntry(const QString& path, const ListedEntries& listed,
                 const std::function<void(const QString&, const QString&)>& decided, QString* why, Pass pass)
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
        return removeBelow(path, listed, decided, why, pass);
    if (pass == Pass::Check)
        return Fate::Removed;
    return removePath(path, why) ? Fate::Removed : Fate::Refused;
}

// Every entry in the folder, whatever its name or kind (dot-named ones, pipes, links that lead
// nowhere included, which no listing of the compare shows), as its path and whether it is a
// folder of its own; false when the folder cannot be read.
bool everyEntryIn(const QString& path, QList<QPair<QString, bool>>* entries)
{
    DIR* handle = ::opendir(fileSystemBytes(path).constData());
    if (!handle)
        return false;
    while (const struct dirent* item = ::readdir(handle)) {
        const QByteArray name(item->d_name);
        if (name == "." || name == "..")
            continue;
        const QString entry = path + QLatin1Char('/') + fileSystemString(name);
        const OnDisk now = onDisk(entry);
        entries->append({entry, now.isDir && !now.isLink});
    }
    ::closedir(handle);
    return true;
}

// What the listing shows in the folder, as everyEntryIn gives it.
bool listedEntriesIn(const QString& path, QList<QPair<QString, bool>>* entries)
{
    QList<ListedEntry> listedHere;
    if (!listFolder(path, &listedHere, nullptr, OtherLinks::AsLinks))
        return false;
    for (const ListedEntry& entry : std::as_const(listedHere))
        entries->append({entry.path, entry.isDir && !entry.isLink});
    return true;
}

Fate removeBelow(const QString& path, const ListedEntries& listed,
                 const std::function<void(const QString&, const QString&)>& decided, QString* why, Pass pass)
{
    // The check meets every entry, so that whatever the listing never held keeps the folder
    // whole; the removal goes through what a listing shows, and what is left keeps the folder.
    QList<QPair<QString, bool>> entries;
    if (!(pass == Pass::Check ? everyEntryIn(path, &entries) : listedEntriesIn(path, &entries))) {
        *why = trText("The folder cannot be read: %1 (%2)").arg(readableFileSystemName(path), folderListingError(path));
        return Fate::Refused;
    }
    KeptReason kept;
    for (const auto& [entry, isFolder] : std::as_const(entries)) {
        if (!listed.contains(entry)) {
            kept.add(entry, QString(), Fate::Unlisted, false);
            continue;
        }
        QString entryWhy;
        const Fate fate = removeEntry(entry, listed, decided, &entryWhy, pass);
        if (pass == Pass::Remove)
            decided(entry, entryWhy);
        if (fate != Fate::Removed)
            kept.add(entry, entryWhy, fate, isFolder);
    }
    if (kept.any()) {
        *why = kept.text();
        return kept.fate();
    }
    if (pass == Pass::Check)
        return Fate::Removed;
    // Only what the listing held has gone: a folder that still holds something (a hidden entry,
    // one its filters left out) stays with it.
    if (::rmdir(fileSystemBytes(path).constData()) != 0) {
        const int error = errno;
        if (error == ENOTEMPTY || error == EEXIST) {
            *why = KeptReason::unlistedText();
            return Fate::Unlisted;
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
    const bool removed = removeBelow(path, listed, decided, &why, Pass::Check) == Fate::Removed
                         && removeBelow(path, listed, decided, &why, Pass::Remove) == Fate::Removed;
    if (reason)
        *reason = why;
    return removed;
}

bool removeAsListed(const QString& path, const ListedEntries& listed,
                    const std::function<void(const QString& path, const QString& why)>& decided, QString* reason)
{
    QString why;
    const bool removed = removeEntry(path, listed, decided, &why, Pass::Check) == Fate::Removed
                         && removeEntry(path, listed, decided, &why, Pass::Remove) == Fate::Removed;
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
