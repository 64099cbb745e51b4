#pragma once

#include "core/CancelFlag.h"
#include "folder/ListedRemoval.h"
#include "folder/RunNotes.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

class RunProgress;
class SafeFileWriter;

// The disk work of the file operations between two compared folders (copy, move, delete, update,
// mirror) and of the folder sync. Nothing here ever leaves a half-written file or removes what has
// not safely arrived elsewhere: every file goes through a new file beside its target that takes
// the target's place only when complete, and a failed step leaves its target as it was.

// Entries are reached through their names' own bytes (core/FileSystemName.h), so a name that is
// not UTF-8 is copied, removed and made like any other.

// What lies at a path: seen without following a last link for `exists` and `isLink`, through it
// for the rest.
struct OnDisk {
    bool exists = false; // anything, a broken link included
    bool isLink = false;
    bool isDir = false;  // a folder or a link to one
    bool isFile = false; // a regular file or a link to one
    qint64 size = 0;
    qint64 modifiedMs = 0;
    qint64 modifiedNs = 0; // the same time to the nanosecond
    qint64 changedNs = 0;  // the last change of content or attributes (ctime), to the nanosecond
    mode_t mode = 0;
    quint64 linkCount = 0; // names of the entry itself (hard links)
    // The entry's own identity, a link's and not what it points to.
    quint64 device = 0;
    quint64 inode = 0;
};
OnDisk onDisk(const QString& path);

// Creates `path` with every missing folder above it; each folder made is added to `created`.
// False, with the system's reason in `reason` when given, when a folder cannot be made.
bool makeFolders(const QString& path, QStringList* created = nullptr, QString* reason = nullptr);

// The first symbolic link on the way from `root` down to `path` (the root itself and `path`'s own
// last component not counted), or empty when there is none or `path` does not lie below `root`.
// Nothing may be written or deleted below such a link: the folder it leads to may lie anywhere.
QString linkOnTheWay(const QString& root, const QString& path);

// The text of the symbolic link at `path` (what it points to, as written), read through the
// name's bytes; false with the reason when `path` is no link that can be read.
bool readLinkText(const QString& path, QByteArray* text, QString* reason = nullptr);

// Makes `target` a symbolic link with the same text as the link `source`, with the link's own
// time, owner and group (as a file's); a file or a link at `target` is replaced in one rename, a
// folder there is a failure. `keepAll` (a move): an owner that cannot be kept fails it.
bool copyLinkEntry(const QString& source, const QString& target, QString* reason, bool keepAll = false);

// Copies are synced to disk together (SafeFileBatch) and put in place when copyBatchFiles() files
// or kCopyBatchBytes bytes are pending: a flush per file costs more than the copying, and each
// flush stops the copying while it waits for the disk (20 of them took a third of a 20,000-file
// sync), while a bounded batch keeps little unplaced work when a run stops.
constexpr qint64 kCopyBatchBytes = qint64(256) << 20;
// Each pending file holds two descriptors (its new file and its folder), and two batches are
// pending at a time (one flushed while the next is written): a batch takes at most an eighth of
// what the process may open, and never fewer than kMinCopyBatchFiles nor more than
// kMaxCopyBatchFiles files. The first call raises the process's soft limit on open files to its
// hard limit, as the system allows any program to, so that batches are not kept small by a low
// default.
constexpr int kMinCopyBatchFiles = 100;
constexpr int kMaxCopyBatchFiles = 4000;
int copyBatchFiles();

// Before a run first writes into `folder`, the temporary files a killed run left there go
// (removeStaleTemporaries), counted in `notes`; `swept` holds the folders already seen.
void sweepStaleTemporaries(const QString& folder, QSet<QString>* swept, RunNotes* notes);

// Called with the source once a file's bytes are copied, before the copy checks that the source
// did not change meanwhile: where a test changes the source at exactly that moment.
using AfterContent = std::function<void(const QString& source)>;

// A copy as far as it goes before its new file takes the target's place (`from` is what the
// caller saw at the source, `to` what lies at the target): a link source is copied as a link at once; a folder source only makes sure the
// target folder exists (the folders made are added to `created`; a link in the way is replaced);
// a file source is written beside the target into `written`, with the source's attributes (owner
// and group, mode with its setuid, setgid and sticky bits as far as the account may set them, user.* extended
// attributes and holes where the target's file system has them, times to the nanosecond), ready
// for its commit() or a SafeFileBatch; the file it opens must still be the one `from` saw. A file
// is written only whole: a source that changed while its bytes were copied is copied once more,
// and when it changes again the copy fails (sourceChangedWhileCopied) and nothing is written. A
// link at the target is replaced, never written through. A cancel stops the copy inside a file and
// leaves nothing of it. False with the reason when it fails.
bool startPathCopy(const QString& source, const OnDisk& from, const QString& target, const OnDisk& to,
                   QStringList* created, std::unique_ptr<SafeFileWriter>* written, QString* reason,
                   const CancelFlag* cancel = nullptr, const AfterContent& afterContent = {});

// Why a copy of `source` was not taken: the file changed while its bytes were being copied.
QString sourceChangedWhileCopied(const QString& source);

// Where the files of several names (hard links) a run copies first arrived, so that their other
// names arrive as names of the same file, as a rename would keep them.
class ArrivedFiles
{
public:
    // The path at which the file `from` already arrived; empty when it has one name only or this
    // is the first (then `destination` is taken as where it arrives).
    QString earlierArrival(const OnDisk& from, const QString& destination);

private:
    QHash<QPair<quint64, quint64>, QString> m_arrivedAs;
};

// Gives the folder `target` the user.* extended attributes, owner and group (as far as the
// account may set them, as for a file), mode and times of the folder `source` (after everything
// is written into it: a write moves a folder's time). `keepAll` (a move): what cannot be kept
// fails it, with the reason.
bool takeFolderAttributes(const QString& source, const QString& target, bool keepAll = false, QString* reason = nullptr);
// Gives the folder `target`, just made, the permissions of its source folder (`sourceMode`, as
// already read) with full access for its owner, so that what is written into it is open to nobody
// the source keeps out, while the run may still write there; takeFolderAttributes gives it the
// rest once it is written.
void takeFolderModeWhileWriting(mode_t sourceMode, const QString& target);

// Copies the file `source` over `target` through a new file beside the target, which takes its
// place only when the whole copy is on disk, with the source's permissions and modification time;
// on failure the target stays as it was. A link is copied as a link; a folder source only makes
// sure the target folder exists. False with the reason when it fails.
bool copyPathEntry(const QString& source, const QString& target, QString* reason);

// A file marked read-only is not replaced or deleted, even by someone who may (an administrator).
bool isReadOnlyFile(const OnDisk& entry);

// What stands at a path where only a named pipe, a socket or a device stands ("A named pipe is in
// the way."): no listing shows one, and nothing replaces or removes it. Empty for any other entry.
QString specialInTheWay(const OnDisk& entry);
// Why a target that is no longer as the analysis listed it is left: what stands there when no
// listing could have shown it (specialInTheWay), else that it changed.
QString changedTargetReason(const OnDisk& now);

// What a listing would have shown of `entry`; an entry that does not exist gives none.
std::optional<ListedState> listedStateOf(const OnDisk& entry);

// Called with the target after a file's copy is written and before it takes the target's place:
// where a test changes the disk at exactly that moment.
using BeforeCommit = std::function<void(const QString& target)>;

// The check a copy's new file makes right before it takes the place of `target`
// (SafeFileWriter::checkBeforeReplacing), the same for the file operations and the sync: the target
// is still as `listed` showed it (none: still nothing there) and is no read-only file. Gives the
// reason when it is not. `beforeCommit`, when set, is called first. For a batch handed over to be
// put in place while the copying goes on, both run on the batch's own thread.
std::function<QString()> listedTargetCheck(const QString& target, const std::optional<ListedState>& listed,
                                           const BeforeCommit& beforeCommit);

// How each file reaches its target; the operations take it so that a failing disk can be stood in.
using FileCopier = std::function<bool(const QString& source, const QString& target, QString* reason)>;

// What an operation is given besides its paths, and what it tells back.
struct FileOperationRun {
    // Empty: the operations' own copy, which checks its target once more right before the commit.
    FileCopier copyFile;
    // What the compare listed where the operation acts, by absolute path. When given, a file is
    // replaced or removed only as it was listed, a place listed empty must still be empty, and
    // every other entry is kept and fails the operation; without it, a target must still be what
    // it was when its copy began. Checked when each step starts and again at its commit.
    const ListedEntries* listed = nullptr;
    BeforeCommit beforeCommit;
    AfterContent afterContent;
    const CancelFlag* cancel = nullptr; // read before every file and inside a large one
    RunProgress* progress = nullptr;    // files done of filesTotal
    qint64 filesTotal = 0;
    qint64 filesDone = 0;
    QString reason; // why it failed first; empty while nothing failed
    QStringList failures; // every failure, in the order met: a copy goes on past one
    RunNotes notes;
    QSet<QString> swept; // folders cleared of a killed run's temporary files
    bool cancelled = false;
};

// Whether `a` and `b` are the same entry or one lies inside the other, by their canonical paths
// (links resolved; a path that does not exist yet by its nearest existing folder). A copy, move,
// update or mirror between such paths would overwrite its own source or recurse without end.
bool pathsOverlap(const QString& a, const QString& b);
// Whether `path` is `folder` or lies inside it, compared the same way.
bool pathLiesWithin(const QString& path, const QString& folder);

// Symbolic links are entries of their own in every operation below: copied as links with the
// same text, removed as links, and replaced where they stand in the way; no operation descends
// into one, so nothing is written or deleted in a folder reached through a link. A link to a
// folder where the source has a folder is replaced by a mirror alone; a copy, update or move
// leaves it and fails that step with the reason. Update weighs a file or a folder at the target
// by its time through a link, and a link by the later of that and its own: an older entry never
// replaces a newer link of whatever kind. A folder that takes a link's place comes whole, as one
// made where nothing stood.

// Copies a file, or a folder, onto `destination`; parent folders are made. A folder made by the
// copy gets everything its source holds, dot-named entries and links of every kind included, and
// the source folder's mode and times; into a folder that was there already go the entries a listing
// shows, and its source's dot-named entries are left as they are and counted in the run's notes.
// Pipes, sockets and devices are never copied and are named in the notes. Files and links already
// there are replaced, but a file of the source's size and time is not written again (unless the
// copy names that file itself, or the run's listing shows it different from its pair); other entries
// stay. Files of one source that are hard links of each other arrive as hard links where they are
// new. A file in the way of a folder (or a folder in the way of a file or a link) is a failure,
// never removed; the copy goes on past a failure and every failure is in the run's `failures`.
bool copyPathRecursive(const QString& source, const QString& destination, FileOperationRun* run = nullptr);

// Moves a file, a link or a folder, hidden entries included. A rename where it can (one file system, no
// entry at the destination yet); otherwise everything is copied first with all that a rename keeps
// (modes, times, extended attributes, holes, hard links; a source holding what cannot be copied
// whole, such as a pipe, is not moved), and only when all of it
// has arrived, and every copied file is still what was copied (size, time, identity, as rsync's
// --remove-source-files checks), are the copied files removed from the source, then its folders
// once empty. A failed copy, or a source written to meanwhile, leaves the source whole, says it
// was kept, and leaves nothing of itself at the destination (no copy, no folder it made) but the
// files it replaced there.
bool movePath(const QString& source, const QString& destination, FileOperationRun* run = nullptr);

// Removes a file, a link (never what it points to) or a folder with everything in it.
bool removePath(const QString& path, QString* reason = nullptr);

// Takes back what a failed step made where nothing stood (`made` lists it parents first): its
// files and links, and its folders when they are empty again; a folder something else has since
// been put into stays.
void removeMadeEntries(const QStringList& made);

// Copies the files of `source` that are missing at `destination` or newer than their copy there;
// a folder is walked as copyPathRecursive walks it, making the folders that are missing whole.
bool updateCopyNewer(const QString& source, const QString& destination, FileOperationRun* run = nullptr);

// Makes `destination` hold what `source` holds: copies as copyPathRecursive does and then, only
// when every copy succeeded, removes the destination's entries that the source lacks (hidden
// entries of the destination stay).
bool mirrorCopy(const QString& source, const QString& destination, FileOperationRun* run = nullptr);
// With `run->listed` given, an extra entry goes only as that listing showed it (removeFolderAsListed);
// one that changed or appeared since stays, and the mirror fails with the reason once it is through.

// The folder a run brings what no listing showed into: one it has just made for it, or one that
// was there already.
enum class TargetFolder { Made, WasThere };

// For a run that copies what a listing shows (the sync): what the listing left out of the folder
// `source`, for the folder `target`. Into a folder the run has just made goes every dot-named
// entry, whole as copyPathRecursive copies it, where `target` has nothing of its name; in a folder
// that was there they are left as they are and counted in the run's notes. Pipes, sockets and
// devices are named in the notes. The folders below `target` that are folders of their own on both sides (no link,
// no dot-named one) are added to `sharedFolders` when given. False when a copy failed.
bool bringUnlistedEntries(const QString& source, const QString& target, TargetFolder folder, FileOperationRun* run,
                          QStringList* sharedFolders = nullptr);

// The files and links an operation on `path` will visit, for its progress: every one below a
// folder (hidden ones when `withHidden`), 1 for a file or a link.
qint64 countFilesBelow(const QString& path, bool withHidden, const CancelFlag* cancel);
