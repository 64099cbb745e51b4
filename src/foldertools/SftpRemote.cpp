#include "foldertools/SftpRemote.h"

#include "core/Translate.h"
#include "foldertools/OutsideCommand.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <utility>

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
// folder itself; elsewhere stat prints them with the start folder in front.
const QByteArray kRelativeForm = "P";
const QByteArray kPrefixedForm = "S";

// Batch mode: no password, passphrase or host-key prompt can appear or hang; an unknown or
// changed host key fails at once, checked against the user's own known hosts as always.
const QStringList kNoPrompts{QStringLiteral("-o"), QStringLiteral("BatchMode=yes")};

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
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
// The stat form's tab is a real one, so no stat has to interpret an escape.
QString remoteListingCommand(const QString& startFolder)
{
    return QStringLiteral("d=%1; [ -d \"$d\" ] || exit 3; "
                          "if find \"$d\" -prune -printf '' >/dev/null 2>&1; "
                          "then echo P; find \"$d\" -type f -printf '%P\\t%s\\n' 2>/dev/null; "
                          "else echo S; find \"$d\" -type f -exec stat -c '%n\t%s' {} + 2>/dev/null; fi")
        .arg(shellQuoted(startFolder));
}

QString sshFailureMessage(const OutsideRun& run, const QString& program, const QString& host)
{
    QString message = run.programMessage();
    if (message.contains(QLatin1String("Host key verification failed")))
        return trText("The host key of %1 is unknown or has changed. Check it, then connect once with ssh to "
                      "accept it.\n%2")
            .arg(host, message);
    if (message.isEmpty() && program == QLatin1String("ssh"))
        return trText("ssh failed (code %1)").arg(run.exitCode);
    return message;
}

// The runner's own failures; empty when the program ran to its end.
QString runFailure(const OutsideRun& run, const QString& program)
{
    const bool ssh = program == QLatin1String("ssh");
    switch (run.status) {
    case OutsideRun::Status::NotFound:
        return ssh ? trText("ssh executable not found") : trText("scp executable not found");
    case OutsideRun::Status::NotStarted:
        return trText("Failed to start %1").arg(program);
    case OutsideRun::Status::TimedOut:
        return ssh ? trText("ssh timed out") : trText("scp timed out");
    case OutsideRun::Status::Cancelled:
        return trText("Cancelled");
    case OutsideRun::Status::Crashed:
        return trText("%1 failed").arg(program);
    case OutsideRun::Status::Exited:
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

FileSizeMap listLocalFiles(const QString& folder)
{
    FileSizeMap files;
    // Every path the iterator gives starts with the folder as given and a separator.
    const qsizetype prefix = folder.endsWith(QLatin1Char('/')) ? folder.size() : folder.size() + 1;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(QDir::fromNativeSeparators(it.filePath().mid(prefix)), it.fileInfo().size());
    }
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
    if (remoteDir.isEmpty())
        return QStringLiteral(".");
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
    OutsideCommand command;
    command.program = QStringLiteral("ssh");
    command.arguments = kNoPrompts;
    command.arguments << QStringLiteral("-p") << QString::number(port) << QStringLiteral("--")
                      << QStringLiteral("%1@%2").arg(user, host) << remoteListingCommand(startFolder);
    command.finishLimitMs = kSshFinishLimitMs;
    const OutsideRun run = runOutsideProgram(command, cancel);
    *error = runFailure(run, command.program);
    if (!error->isEmpty())
        return false;
    const bool listed = run.output.startsWith(kRelativeForm + '\n') || run.output.startsWith(kPrefixedForm + '\n');
    if (run.exitCode == kNotAFolderExit && !listed) {
        *error = trText("Remote folder not found: %1").arg(startFolder);
        return false;
    }
    if (!listed || (run.exitCode != 0 && run.exitCode != kFindIncompleteExit) || run.exitCode == kSshFailureExit) {
        *error = sshFailureMessage(run, command.program, host);
        return false;
    }
    *listing = parseRemoteListing(run.output, startFolder);
    listing->incomplete = run.exitCode == kFindIncompleteExit;
    return true;
}

RemoteListing parseRemoteListing(const QByteArray& output, const QString& startFolder)
{
    RemoteListing listing;
    const bool prefixed = output.startsWith(kPrefixedForm + '\n');
    const QString prefix = startFolder.endsWith(QLatin1Char('/')) ? startFolder : startFolder + QLatin1Char('/');
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // The size holds no tab, so the last one ends the path, whatever tabs the name holds.
        const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;
        QString path = line.left(tab);
        if (prefixed) {
            if (path.startsWith(prefix))
                path.remove(0, prefix.size());
            else if (path.startsWith(QLatin1Char('/')))
                path.remove(0, 1);
        }
        if (!isContainedRelativePath(path))
            continue;
        listing.files.insert(path, line.mid(tab + 1).trimmed().toLongLong());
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
    if (hasControlCharacter(remotePath)) {
        *error = trText("Cannot fetch a file whose name holds control characters: %1").arg(remotePath);
        return false;
    }
    OutsideCommand command;
    command.program = QStringLiteral("scp");
    // -s: the SFTP protocol, where no remote shell reads the path.
    command.arguments = kNoPrompts;
    command.arguments << QStringLiteral("-s") << QStringLiteral("-P") << QString::number(port) << QStringLiteral("--")
                      << QStringLiteral("%1@%2:%3").arg(user, scpHost(host), globEscaped(remotePath)) << localPath;
    command.finishLimitMs = kScpFinishLimitMs;
    const OutsideRun run = runOutsideProgram(command, cancel);
    *error = runFailure(run, command.program);
    if (!error->isEmpty())
        return false;
    if (run.exitCode == 0)
        return true;
    *error = sshFailureMessage(run, command.program, host);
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
        row.localSize = local.value(key, -1);
        row.remoteSize = remote.value(key, -1);
        if (!local.contains(key))
            row.status = SftpCompareRow::Status::RemoteOnly;
        else if (!remote.contains(key))
            row.status = SftpCompareRow::Status::LocalOnly;
        else
            row.status = row.localSize == row.remoteSize ? SftpCompareRow::Status::Same
                                                         : SftpCompareRow::Status::DifferentSize;
        rows.append(row);
    }
    return rows;
}
