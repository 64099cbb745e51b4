#include "sources/engine/SftpRemote.h"

#include "core/ControlCharacter.h"
#include "core/FileSystemName.h"
#include "core/OutsideProgram.h"
#include "core/Translate.h"
#include "folder/FileOperations.h"
#include "sources/engine/WcSizeReport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A listing of a large remote tree over a slow link takes minutes; a fetch is one file.
constexpr int kSshFinishLimitMs = 180000;
constexpr int kScpFinishLimitMs = 120000;
// ssh's own failures (connection, login, host key) end with this code; the remote command's
// never do.
constexpr int kSshFailureExit = 255;
// The remote script's answer for a folder that is not there.
constexpr int kNotAFolderExit = 3;
// find's answer when it listed what it could but some folders were unreadable.
constexpr int kFindIncompleteExit = 1;

// The first line of the listing names its form: GNU find prints paths relative to the start
// folder itself; elsewhere find hands the paths, the start folder in front, to wc in batches.
const QByteArray kRelativeForm = "Z";
const QByteArray kPrefixedForm = "S";
// Where find has no -printf, a batch of files starts with this letter.
constexpr char kBatchMark = 'c';

// Batch mode: no password, passphrase or host-key prompt can appear or hang. Strict checking
// on the command line outweighs the user's ssh config, where "no" or "accept-new" would let an
// unknown or changed host key through: the key must be in the user's known hosts already.
const QStringList kNoPrompts{QStringLiteral("-o"), QStringLiteral("BatchMode=yes"), QStringLiteral("-o"),
                             QStringLiteral("StrictHostKeyChecking=yes")};

// The name ssh files a host's key under: the host alone on the default port.
QString knownHostsName(const QString& host, int port)
{
    return port == 22 ? host : QStringLiteral("[%1]:%2").arg(host).arg(port);
}

// A single-quoted word for the remote POSIX shell: nothing inside is special but the quote
// itself, written as quote, escaped quote, quote.
QString shellQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The listing script. The -d test tells a missing folder from an empty one; the -printf probe
// picks the form; errors of unreadable folders stay on the host (find's exit code reports them).
// Each entry ends in zero bytes, written by find itself or as "\000" by printf, so that no name
// can break the listing. -H enters a start folder given as a link; nothing below is followed.
// Where find has no -printf, each link is asked its target, and the files go to wc -c a batch at
// a time, one process for thousands of files: each batch's names come first, counted and ended
// by zero bytes, then wc's report of their sizes, closed by a zero byte.
QString remoteListingCommand(const QString& startFolder)
{
    return QStringLiteral("d=%1; [ -d \"$d\" ] || exit 3; "
                          "if find -H \"$d\" -prune -printf '' >/dev/null 2>&1; "
                          "then echo Z; find -H \"$d\" -mindepth 1 \\( -type f -printf 'f%P\\0%s %T@\\0' \\) "
                          "-o \\( -type l -printf 'l%P\\0%l\\0' \\) 2>/dev/null; "
                          "else echo S; find -H \"$d\" \\( -type l -exec sh -c "
                          "'for f do printf \"l%s\\000%s\\000\" \"$f\" \"$(readlink \"$f\")\"; done' sh {} + \\) "
                          "-o \\( -type f -exec sh -c "
                          "'printf \"c%s\\000\" $#; printf \"%s\\000\" \"$@\"; wc -c -- \"$@\"; printf \"\\000\"' sh {} + \\) "
                          "2>/dev/null; fi")
        .arg(shellQuoted(startFolder));
}

bool isHostKeyRefusal(const OutsideProgramResult& run)
{
    return run.programMessage().contains(QLatin1String("Host key verification failed"));
}

QString sshFailureMessage(const OutsideProgramResult& run, const QString& program, const QString& host, int port)
{
    QString message = run.programMessage();
    if (isHostKeyRefusal(run)) {
        const QString name = knownHostsName(host, port);
        // ssh names a changed key "REMOTE HOST IDENTIFICATION HAS CHANGED", a key filed under
        // another name of the host "Host key for ... has changed".
        if (message.contains(QLatin1String("IDENTIFICATION HAS CHANGED")) || message.contains(QLatin1String("has changed")))
            return trText("The host key of %1 has changed since it was accepted: the server may have been "
                          "reinstalled, or someone may be in the middle of the connection. Ask its administrator "
                          "for the new key's fingerprint; once it is checked, remove the old entry with "
                          "\"ssh-keygen -R %2\" and add the new key.\n%3")
                .arg(host, name, message);
        return trText("The host key of %1 is not in your known hosts. Ask its administrator for the key's "
                      "fingerprint, then add it, for example with \"ssh -p %2 %1\" and accepting it after "
                      "checking the fingerprint, or with \"ssh-keyscan -p %2 %1 >> ~/.ssh/known_hosts\".\n%3")
            .arg(host)
            .arg(port)
            .arg(message);
    }
    if (message.isEmpty() && program == QLatin1String("ssh"))
        return trText("ssh failed (code %1)").arg(run.exitCode);
    return message;
}

// The runner's own failures; empty when the program ran to its end.
QString runFailure(const OutsideProgramResult& run, const QString& program)
{
    const bool ssh = program == QLatin1String("ssh");
    switch (run.status) {
    case OutsideProgramResult::Status::NotFound:
        return ssh ? trText("ssh executable not found") : trText("scp executable not found");
    case OutsideProgramResult::Status::NotStarted:
        return trText("Failed to start %1").arg(program);
    case OutsideProgramResult::Status::TimedOut:
        return ssh ? trText("ssh timed out") : trText("scp timed out");
    case OutsideProgramResult::Status::Cancelled:
        return trText("Cancelled");
    case OutsideProgramResult::Status::Crashed:
    case OutsideProgramResult::Status::SinkFailed:
        return trText("%1 failed").arg(program);
    case OutsideProgramResult::Status::Exited:
        break;
    }
    return QString();
}

// scp wants an IPv6 address in brackets, where its colons cannot be read as the path's.
QString scpHost(const QString& host)
{
    return host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')) ? QLatin1Char('[') + host + QLatin1Char(']')
                                                                                  : host;
}

// scp fetches over the SFTP protocol, where the remote path is a glob pattern: its special
// characters are escaped so that it names exactly one file.
QString globEscaped(const QString& path)
{
    QString escaped;
    escaped.reserve(path.size());
    for (const QChar c : path) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char(']')
            || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

} // namespace

#ifdef Q_OS_UNIX
namespace {

// Lists `folder` (bytes) into `files` under `prefix`, through the names' bytes, never through a
// link.
void listLocalFolder(const QByteArray& folder, const QByteArray& prefix, FileSizeMap* files)
{
    DIR* handle = ::opendir(folder.constData());
    if (!handle)
        return;
    while (const dirent* item = ::readdir(handle)) {
        const QByteArray name(item->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat info;
        if (::lstat(path.constData(), &info) != 0)
            continue;
        const QByteArray relative = prefix + name;
        if (S_ISDIR(info.st_mode)) {
            listLocalFolder(path, relative + '/', files);
        } else if (S_ISREG(info.st_mode)) {
            files->insert(fileSystemString(relative), {qint64(info.st_size), false, {}, qint64(info.st_mtime)});
        } else if (S_ISLNK(info.st_mode)) {
            QByteArray target;
            if (!readLinkText(fileSystemString(path), &target))
                continue;
            files->insert(fileSystemString(relative), {qint64(target.size()), true, target});
        }
    }
    ::closedir(handle);
}

} // namespace
#endif

FileSizeMap listLocalFiles(const QString& folder)
{
    FileSizeMap files;
#ifdef Q_OS_UNIX
    QByteArray root = fileSystemBytes(folder);
    while (root.size() > 1 && root.endsWith('/'))
        root.chop(1);
    listLocalFolder(root, QByteArray(), &files);
#else
    // Every path the iterator gives starts with the folder as given and a separator.
    const qsizetype prefix = folder.endsWith(QLatin1Char('/')) ? folder.size() : folder.size() + 1;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(QDir::fromNativeSeparators(it.filePath().mid(prefix)), {it.fileInfo().size(), false, {}});
    }
#endif
    return files;
}

QString sshDestinationRefusal(const QString& user, const QString& host)
{
    auto unfit = [](const QString& part, QLatin1String forbidden) {
        return part.isEmpty() || part.startsWith(QLatin1Char('-')) || hasControlCharacter(part)
               || std::any_of(part.begin(), part.end(), [forbidden](QChar c) {
                      return c.isSpace() || QString(forbidden).contains(c);
                  });
    };
    if (unfit(host, QLatin1String("@/")))
        return trText("Not a valid host name: \"%1\"").arg(host);
    if (unfit(user, QLatin1String("@:/")))
        return trText("Not a valid user name: \"%1\"").arg(user);
    return QString();
}

QString remoteStartFolder(const QString& remoteDir)
{
    // The remote command starts in the login folder, which a shell would name "~"; the folder
    // reaches the shell quoted, where a "~" would be a name like any other.
    if (remoteDir.isEmpty() || remoteDir == QLatin1String("~"))
        return QStringLiteral(".");
    if (remoteDir.startsWith(QLatin1String("~/")))
        return QLatin1Char('.') + remoteDir.mid(1);
    return remoteDir.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + remoteDir : remoteDir;
}

bool listRemoteFiles(const QString& host, int port, const QString& user, const QString& remoteDir,
                     RemoteListing* listing, QString* error, const CancelFlag* cancel)
{
    *listing = RemoteListing();
    *error = sshDestinationRefusal(user, host);
    if (!error->isEmpty())
        return false;
    const QString startFolder = remoteStartFolder(remoteDir);
    OutsideProgramCall command;
    command.program = QStringLiteral("ssh");
    command.arguments = kNoPrompts;
    command.arguments << QStringLiteral("-p") << QString::number(port) << QStringLiteral("--")
                      << QStringLiteral("%1@%2").arg(user, host) << remoteListingCommand(startFolder);
    command.finishLimitMs = kSshFinishLimitMs;
    command.cancel = cancel;
    const OutsideProgramResult run = runOutsideProgram(command);
    *error = runFailure(run, command.program);
    if (!error->isEmpty())
        return false;
    const bool listed = run.output.startsWith(kRelativeForm + '\n') || run.output.startsWith(kPrefixedForm + '\n');
    if (run.exitCode == kNotAFolderExit && !listed) {
        *error = trText("Remote folder not found: %1").arg(startFolder);
        return false;
    }
    if (!listed || (run.exitCode != 0 && run.exitCode != kFindIncompleteExit) || run.exitCode == kSshFailureExit) {
        *error = sshFailureMessage(run, command.program, host, port);
        listing->hostKeyRefused = isHostKeyRefusal(run);
        return false;
    }
    *listing = parseRemoteListing(run.output, startFolder);
    listing->incomplete = run.exitCode == kFindIncompleteExit;
    return true;
}

namespace {

// The path relative to the start folder, as the listing's form gives it; empty for none.
QString relativeListedPath(QByteArrayView path, bool prefixed, const QByteArray& prefix)
{
    if (prefixed) {
        // BSD find joins a start folder ending in '/' to a name with another '/'.
        if (path.startsWith(prefix)) {
            path = path.sliced(prefix.size());
            while (path.startsWith('/'))
                path = path.sliced(1);
        } else if (path.startsWith('/')) {
            path = path.sliced(1);
        }
    }
    const QString relative = fileSystemString(path);
    return isContainedRelativePath(relative) ? relative : QString();
}

// Reads a batch of files at `at` (just past its mark): the count, the names, wc's report; adds
// the files wc sized. Returns where the next entry starts, or -1 when the batch is cut.
qsizetype readFileBatch(QByteArrayView entries, qsizetype at, const QByteArray& prefix, FileSizeMap* files)
{
    qsizetype end = entries.indexOf('\0', at);
    if (end < 0)
        return -1;
    bool counted = false;
    const qsizetype count = entries.sliced(at, end - at).toLongLong(&counted);
    if (!counted || count < 0)
        return -1;
    at = end + 1;
    QList<QByteArrayView> names;
    names.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        end = entries.indexOf('\0', at);
        if (end < 0)
            return -1;
        names.append(entries.sliced(at, end - at));
        at = end + 1;
    }
    end = entries.indexOf('\0', at);
    if (end < 0)
        return -1;
    const QList<qint64> sizes = wcReportedSizes(entries.sliced(at, end - at), names);
    for (qsizetype i = 0; i < count; ++i) {
        const QString relative = relativeListedPath(names.at(i), true, prefix);
        if (sizes.at(i) >= 0 && !relative.isEmpty())
            files->insert(relative, SftpEntry{sizes.at(i), false, {}});
    }
    return end + 1;
}

} // namespace

RemoteListing parseRemoteListing(const QByteArray& output, const QString& startFolder)
{
    RemoteListing listing;
    const bool prefixed = output.startsWith(kPrefixedForm + '\n');
    if (!prefixed && !output.startsWith(kRelativeForm + '\n'))
        return listing;
    const QByteArray folder = fileSystemBytes(startFolder);
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    const QByteArrayView entries = QByteArrayView(output).sliced(kRelativeForm.size() + 1);
    qsizetype at = 0;
    while (at < entries.size()) {
        if (prefixed && entries.at(at) == kBatchMark) {
            at = readFileBatch(entries, at + 1, prefix, &listing.files);
            // A cut batch (find stopped) lists none of its files.
            if (at < 0)
                break;
            continue;
        }
        const qsizetype pathEnd = entries.indexOf('\0', at);
        const qsizetype valueEnd = pathEnd < 0 ? -1 : entries.indexOf('\0', pathEnd + 1);
        // A cut entry (find stopped) is no entry.
        if (valueEnd < 0)
            break;
        const QByteArrayView path = entries.sliced(at, pathEnd - at);
        const QByteArrayView value = entries.sliced(pathEnd + 1, valueEnd - pathEnd - 1);
        at = valueEnd + 1;
        if (path.isEmpty() || (path.front() != 'f' && path.front() != 'l'))
            continue;
        const bool isLink = path.front() == 'l';
        const QString relative = relativeListedPath(path.sliced(1), prefixed, prefix);
        if (relative.isEmpty())
            continue;
        SftpEntry entry;
        entry.isLink = isLink;
        if (isLink) {
            entry.linkTarget = value.toByteArray();
            entry.size = entry.linkTarget.size();
        } else {
            const QList<QByteArray> fields = value.trimmed().toByteArray().split(' ');
            entry.size = fields.value(0).toLongLong();
            // "%T@" has a fraction: the whole seconds count, as they do on the local side.
            bool known = false;
            const qint64 seconds = fields.size() > 1 ? fields.at(1).split('.').value(0).toLongLong(&known) : 0;
            if (known)
                entry.modifiedSec = seconds;
        }
        listing.files.insert(relative, entry);
    }
    return listing;
}

bool isContainedRelativePath(const QString& relativePath)
{
    if (relativePath.isEmpty() || relativePath.startsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(), [](const QString& part) {
        return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..");
    });
}

bool fetchRemoteFile(const QString& host, int port, const QString& user, const QString& remotePath,
                     const QString& localPath, QString* error, const CancelFlag* cancel)
{
    *error = sshDestinationRefusal(user, host);
    if (!error->isEmpty())
        return false;
    OutsideProgramCall command;
    command.program = QStringLiteral("scp");
    // -s: the SFTP protocol, where no remote shell reads the path, so a name may hold anything;
    // its bytes reach scp as they are (see runOutsideProgram).
    command.arguments = kNoPrompts;
    command.arguments << QStringLiteral("-s") << QStringLiteral("-P") << QString::number(port) << QStringLiteral("--")
                      << QStringLiteral("%1@%2:%3").arg(user, scpHost(host), globEscaped(remotePath)) << localPath;
    command.finishLimitMs = kScpFinishLimitMs;
    command.cancel = cancel;
    const OutsideProgramResult run = runOutsideProgram(command);
    *error = runFailure(run, command.program);
    if (!error->isEmpty())
        return false;
    if (run.exitCode == 0)
        return true;
    *error = sshFailureMessage(run, command.program, host, port);
    return false;
}

QList<SftpCompareRow> sftpCompareRows(const FileSizeMap& local, const FileSizeMap& remote)
{
    // Each key with its case-folded form, folded once rather than in every comparison.
    QList<std::pair<QString, QString>> keys;
    keys.reserve(local.size() + remote.size());
    for (auto it = local.cbegin(); it != local.cend(); ++it)
        keys.append({it.key().toCaseFolded(), it.key()});
    for (auto it = remote.cbegin(); it != remote.cend(); ++it) {
        if (!local.contains(it.key()))
            keys.append({it.key().toCaseFolded(), it.key()});
    }
    // Names that differ in letter case only sit side by side, in one order every time.
    std::sort(keys.begin(), keys.end());
    QList<SftpCompareRow> rows;
    rows.reserve(keys.size());
    for (const auto& entry : std::as_const(keys)) {
        const QString& key = entry.second;
        SftpCompareRow row;
        row.relativePath = key;
        const auto l = local.constFind(key);
        const auto r = remote.constFind(key);
        row.localSize = l != local.cend() ? l.value().size : -1;
        row.remoteSize = r != remote.cend() ? r.value().size : -1;
        row.isLink = (l != local.cend() && l.value().isLink) || (r != remote.cend() && r.value().isLink);
        if (l != local.cend())
            row.localLinkTarget = l.value().linkTarget;
        if (r != remote.cend())
            row.remoteLinkTarget = r.value().linkTarget;
        if (l == local.cend())
            row.status = SftpCompareRow::Status::RemoteOnly;
        else if (r == remote.cend())
            row.status = SftpCompareRow::Status::LocalOnly;
        else if (l.value().isLink != r.value().isLink)
            row.status = SftpCompareRow::Status::DifferentType;
        else if (l.value() == r.value())
            row.status = !row.isLink && l.value().modifiedSec != SftpEntry::kUnknownTime
                                 && r.value().modifiedSec != SftpEntry::kUnknownTime
                                 && l.value().modifiedSec != r.value().modifiedSec
                             ? SftpCompareRow::Status::DifferentTime
                             : SftpCompareRow::Status::Same;
        else
            row.status = row.isLink ? SftpCompareRow::Status::DifferentTarget : SftpCompareRow::Status::DifferentSize;
        rows.append(row);
    }
    return rows;
}
