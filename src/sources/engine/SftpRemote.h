#pragma once

#include "core/CancelFlag.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <limits>

// A local folder tree against a folder on a remote host, by file size: the remote folder is
// listed by find on the host through OpenSSH's ssh, one file is fetched with its scp. Both run
// without prompts (key or agent login) and check the host key against the user's known hosts.
// The remote host needs a POSIX shell and find.

// One listed entry: a file, or a symbolic link, which is an entry of its own on both sides,
// never followed, compared by its target text (its size is that text's length, as the system
// gives it).
struct SftpEntry
{
    // No modification time was listed (the remote find cannot print one).
    static constexpr qint64 kUnknownTime = std::numeric_limits<qint64>::min();

    qint64 size = 0;
    bool isLink = false;
    QByteArray linkTarget;
    qint64 modifiedSec = kUnknownTime; // of a file, in whole seconds since the epoch

    bool operator==(const SftpEntry& other) const
    {
        return size == other.size && isLink == other.isLink && linkTarget == other.linkTarget;
    }
};

// Relative path ('/'-separated; a name that is not UTF-8 keeps its bytes, see
// core/FileSystemName.h) to its entry.
using FileSizeMap = QHash<QString, SftpEntry>;

// Every file and link below `folder`, hidden ones too, as the remote listing has them; folders
// reached through a link are not entered.
FileSizeMap listLocalFiles(const QString& folder);

// Why `user` and `host` cannot be handed to ssh (one would read as an option or split the
// destination); empty when they can.
QString sshDestinationRefusal(const QString& user, const QString& host);

// The folder as the remote find is given it: "." for the login folder (also for "~", and "./" in
// place of a leading "~/"), and never in a form that find could read as an option.
QString remoteStartFolder(const QString& remoteDir);

struct RemoteListing
{
    FileSizeMap files;
    // Some folders could not be read: the files find could list are there, the others are not.
    bool incomplete = false;
    // ssh refused the host: its key is unknown or has changed.
    bool hostKeyRefused = false;
};

// Lists the remote folder. False, with the reason, when ssh or the listing failed.
bool listRemoteFiles(const QString& host, int port, const QString& user, const QString& remoteDir,
                     RemoteListing* listing, QString* error, const CancelFlag* cancel = nullptr);
// Reads the listing's output: a line naming its form, then for each entry its kind ('f' or 'l')
// and path, a zero byte, its size (of a file also a space and its modification time in seconds,
// where find can print it; of a link its target), a zero byte; where find cannot print, the files
// come in batches instead: 'c', their count, each path, each ended by a zero byte, then wc -c's
// report of their sizes (WcSizeReport.h) and a zero byte. Zero bytes are the one thing no name can
// hold, so no name can split an entry or make up another.
RemoteListing parseRemoteListing(const QByteArray& output, const QString& startFolder);

// A listed path that stays inside its folder when joined to it: relative, without "." or ".."
// parts. Anything else came from a name that injected a line, and is dropped.
bool isContainedRelativePath(const QString& relativePath);

// Copies one remote file to `localPath`. False, with the reason, when scp failed.
bool fetchRemoteFile(const QString& host, int port, const QString& user, const QString& remotePath,
                     const QString& localPath, QString* error, const CancelFlag* cancel = nullptr);

// One row of the compare list, in the order shown.
struct SftpCompareRow
{
    // Same: a file of equal size, as only sizes are compared (a link: the same target text).
    // DifferentTime: a file of equal size whose modification times differ, as rsync flags it.
    enum class Status { RemoteOnly, LocalOnly, Same, DifferentSize, DifferentType, DifferentTarget, DifferentTime };

    QString relativePath;
    Status status = Status::Same;
    qint64 localSize = -1; // -1: no local file
    qint64 remoteSize = -1; // -1: no remote file
    bool isLink = false; // on either side
    QByteArray localLinkTarget;
    QByteArray remoteLinkTarget;
};

// The union of both maps' paths, sorted case-insensitively, each with its status: a file and a
// link of the same name differ in type; two links are the same when their target texts are, and
// differ in target otherwise, whatever the texts' lengths; two files of one size differ in time
// when both times are known and are not the same second.
QList<SftpCompareRow> sftpCompareRows(const FileSizeMap& local, const FileSizeMap& remote);
