#pragma once

#include "core/CancelFlag.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// A local folder tree against a folder on a remote host, by file size: the remote folder is
// listed by find on the host through OpenSSH's ssh, one file is fetched with its scp. Both run
// without prompts (key or agent login) and check the host key against the user's known hosts.
// The remote host needs a POSIX shell and find.

// Relative path ('/'-separated) to size in bytes.
using FileSizeMap = QHash<QString, qint64>;

// Every file below `folder`, hidden ones left out.
FileSizeMap listLocalFiles(const QString& folder);

// Why `user` and `host` cannot be handed to ssh (one would read as an option or split the
// destination); empty when they can.
QString sshDestinationRefusal(const QString& user, const QString& host);

// The folder as the remote find is given it: "." for the login folder, and never in a form that
// find could read as an option.
QString remoteStartFolder(const QString& remoteDir);

struct RemoteListing
{
    FileSizeMap files;
    // Some folders could not be read: the files find could list are there, the others are not.
    bool incomplete = false;
};

// Lists the remote folder. False, with the reason, when ssh or the listing failed.
bool listRemoteFiles(const QString& host, int port, const QString& user, const QString& remoteDir,
                     RemoteListing* listing, QString* error, const CancelFlag* cancel = nullptr);
// Reads the listing's output: a line naming its form, then "path<TAB>size" lines.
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
    enum class Status { RemoteOnly, LocalOnly, Same, DifferentSize };

    QString relativePath;
    Status status = Status::Same;
    qint64 localSize = -1; // -1: no local file
    qint64 remoteSize = -1; // -1: no remote file
};

// The union of both maps' paths, sorted case-insensitively, each with its status.
QList<SftpCompareRow> sftpCompareRows(const FileSizeMap& local, const FileSizeMap& remote);
