#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <vector>

// The one way the program writes a file. Every writer in the program uses it: text saves,
// sessions, workspaces, reports, snapshots, exports, the editor, the merge and the sync.
//
// The bytes go to a new file beside the target; only when every write, the flush and the sync to
// disk have succeeded does that file take the target's place, in one rename. So a failure (a full
// disk, a write error, a folder that may not be written) leaves the old file exactly as it was
// and no partial file anywhere, and the system's reason is reported. A target the user may not
// write (no write permission, a read-only file system) is refused, not replaced. The new file keeps the old one's
// permissions. When the target is a symbolic link, the file it points to is written and the link
// stays a link. Paths may hold names that are not valid UTF-8 (core/FileSystemName.h).

// Writes `bytes` as the whole content of `path`. On failure returns false and, when `error` is
// given, puts the reason there.
bool writeFileSafely(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// A free-looking name beside `target` for its new file: ".<name>.<random>.tmp" (13 digits and
// small letters of random), the name cut short
// (at a character's end) so that the whole stays within the file system's 255-byte limit on one
// name, which every name the user can have already reaches.
QString temporaryPathBeside(const QString& target);

// A run killed while it wrote leaves its new file beside the target for ever, under a hidden name.
// Removes from `folder` the files of temporaryPathBeside's name form that the account owns, that
// no process holds open and that were last written longer ago than any live writer would leave
// one; gives how many went. Nothing else is touched.
int removeStaleTemporaries(const QString& folder);

// The same for content that is produced piece by piece: open, write as often as needed, commit.
// Nothing reaches the target before commit; a writer destroyed without a successful commit
// leaves no trace.
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString& path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // The new file is readable and writable by its owner only, from its first byte on, whatever
    // the old one allowed: for files that hold secrets. Call it before open.
    void keepOwnerOnly() { m_ownerOnly = true; }
    // For a scratch copy the program makes again whenever it is needed (an archive member or an
    // old version of a file, extracted to be shown): its content need not outlive a power loss,
    // so the commit does not wait for the disk. It still takes the target's place only whole.
    void skipDiskSync() { m_skipDiskSync = true; }
    // The folder sync and the file operations apply their own rules to read-only targets; every
    // other writer refuses to replace a file the user may not write.
    void replaceUnwritableTarget() { m_replaceUnwritable = true; }
    // For a copy into a folder tree: a link at the path is replaced by the new file, as any other
    // entry would be, and what it points to (which may lie anywhere) is left alone. Call it
    // before open.
    void replaceLinkItself() { m_replaceLink = true; }
    bool open();
    bool write(QByteArrayView bytes);
    // The new file's descriptor while it is open, else -1: another process (an outside program's
    // standard output) may write the content into it instead of write(); commit works the same.
    int handle() const;
    // Asked right before the new file takes the target's place, after everything else: a
    // non-empty answer is why it does not, the target stays as it is and the new file goes. For
    // a copy that may only replace what a listing showed, checked at the last moment.
    void checkBeforeReplacing(std::function<QString()> check) { m_check = std::move(check); }
    // Flushes, syncs and puts the new content in the target's place.
    bool commit();
    // The reason of the first failure; empty while nothing failed.
    QString errorString() const { return m_error; }

private:
    friend class SafeFileBatch;
    bool fail(const QString& reason);
    void discard();
    // commit() in two halves, for a batch that syncs many files to disk at once in between:
    // everything before the sync, then the rename.
    bool finishWriting();
    bool replaceTarget();

    QString m_path;   // as given
    QString m_target; // the file that is replaced: the path, or the file a link points to
    QString m_tempPath;
#ifdef Q_OS_WIN
    QFile m_temp;
#else
    // The new file, written through its descriptor alone: wrapping it in a QFile costs a status
    // call and a seek per file, and a copy of many small files is mostly system calls.
    int m_tempHandle = -1;
#endif
    std::function<QString()> m_check;
#ifndef Q_OS_WIN
    // The folder the new file was made in, held open: when that folder is moved or renamed while
    // the file is written, the new file is still found and removed, and nothing is renamed into a
    // folder that now stands at the target's path in its place.
    int m_folderHandle = -1;
    QByteArray m_tempName;
    quint64 m_folderDevice = 0;
    quint64 m_folderInode = 0;
#endif
    QString m_error;
    bool m_failed = false;
    bool m_ownerOnly = false;
    bool m_skipDiskSync = false;
    bool m_replaceUnwritable = false;
    bool m_replaceLink = false;
    bool m_flushed = false; // on disk by its batch's flush of the whole file system
};

// Many files written with the same guarantee as one SafeFileWriter each, at a fraction of the cost
// of syncing them one by one: each new file is complete beside its target, then the whole batch
// is written out to disk together, and only then does each take its target's place. A rename can
// only reach the disk after its file's content did, so after a power loss every target is still
// its old content or its whole new one. The folders are not synced after the renames: a power cut
// just after a commit may bring a target back to its old content, with the new file beside it
// under a hidden temporary name. The batch is written out with one flush of each file system it
// writes to (all that is pending there, as "sync" does). Used by the folder sync and the file
// operations, where a sync per file costs more than the copying.
//
// A batch may be handed over instead of committed: its flush, then its renames, run on a thread
// of their own while the caller writes the next batch, and its outcome comes with the next
// hand-over or commit. The caller's copying no longer stops while the disk takes the previous
// batch, as a copy that leaves its writes to the system never does. The check each writer was
// given (checkBeforeReplacing) then runs on that thread.
class SafeFileBatch
{
public:
    SafeFileBatch() = default;
    // Waits for a batch handed over; every file not put in place goes, its target left as it was.
    ~SafeFileBatch();
    SafeFileBatch(const SafeFileBatch&) = delete;
    SafeFileBatch& operator=(const SafeFileBatch&) = delete;

    // Takes a writer whose content is all written; it is put in place by the next commit() or
    // hand-over. False, with the writer's reason, when its content cannot be finished (the writer
    // is then dropped).
    bool add(std::unique_ptr<SafeFileWriter> writer, QString* error);
    // The files added since the last hand-over or commit.
    int size() const { return int(m_pending.size()); }
    // Waits for the batch handed over before, if any, and starts syncing and putting in place the
    // files added since on another thread; a new batch starts. One reason per file of the batch
    // handed over before (empty for a file now in place), in the order they were added.
    QStringList handOver();
    // Syncs and puts every file not yet in place in its place, once a batch handed over is done.
    // One reason per file (the handed-over batch's first), in the order they were added; a new
    // batch starts.
    QStringList commit();
    // Drops every file added since the last hand-over, each target left as it was, once a batch
    // handed over is done: the handed-over batch's reasons, then one `reason` per dropped file; a
    // new batch starts.
    QStringList discard(const QString& reason);

private:
    using Writers = std::vector<std::unique_ptr<SafeFileWriter>>;
    // Syncs `files` to disk and puts each in place; one reason per file.
    static QStringList putInPlace(const Writers& files);
    // The reasons of the batch handed over, once it is done; none when there is none.
    QStringList handedOverReasons();

    Writers m_pending;
    std::future<QStringList> m_handedOver;
};
