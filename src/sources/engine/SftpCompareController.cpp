/*
 * Runs an SFTP compare's two background jobs, listing and fetching, and reports them through
 * signals. startCompare passes a copy of the target to a worker that lists both trees; its
 * callback stores the rows together with the target they came from. openRow builds its paths from
 * that stored pair, so newer input cannot mix with older rows. The workers use captured copies
 * rather than members, and both callbacks go through endRun before a result is shown.
 */
#include "sources/engine/SftpCompareController.h"

#include "core/Concurrently.h"
#include "core/FileSystemName.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "folder/KeptTempFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#endif

namespace {

// What a compare found, handed from its worker to the controller.
struct SftpListingOutcome
{
    // Travels with the rows so that the callback can store both as one pair.
    SftpTarget target;
    bool ok = false;
    bool cancelled = false;
    QString error;
    qsizetype localCount = 0;
    qsizetype remoteCount = 0;
    bool incomplete = false;
    // Kept apart from `ok` because this failure also throws away the rows of an earlier compare.
    bool hostKeyRefused = false;
    QList<SftpCompareRow> rows;
};

// The result of one fetch. `localFile` is the name the compare opens, which can differ from the
// listed one when openableFile had to make a copy.
struct SftpFetchOutcome
{
    QString localFile;
    QString fetchedFile;
    bool ok = false;
    bool cancelled = false;
    QString error;
};

// The local regular file of a listed path, or empty when there is none or the path, joined to
// the folder, would lead out of it (a name that injected a line, a link to elsewhere on the way).
// Asked through the names' bytes.
QString containedLocalFile(const QString& localDir, const QString& relativePath)
{
    // Settled by the text alone, before the disk is asked: "../x", "/x" and "a//b" all stop here.
    if (!isContainedRelativePath(relativePath))
        return QString();
    const QString file = QDir(localDir).filePath(relativePath);
#ifdef Q_OS_UNIX
    // One buffer serves both calls, so each result is copied into its own QByteArray before the
    // next call overwrites it.
    char resolved[PATH_MAX];
    const QByteArray folder = ::realpath(fileSystemBytes(localDir).constData(), resolved) ? QByteArray(resolved) : QByteArray();
    const QByteArray canonical =
        ::realpath(fileSystemBytes(file).constData(), resolved) ? QByteArray(resolved) : QByteArray();
    // The added '/' keeps "/data/ab/x" from passing as inside "/data/a". lstat looks at the last
    // name itself, so a link there is refused even when its target lies within the folder.
    struct stat info;
    if (folder.isEmpty() || !canonical.startsWith(folder + '/') || ::lstat(fileSystemBytes(file).constData(), &info) != 0
        || !S_ISREG(info.st_mode))
        return QString();
#else
    const QString folder = QFileInfo(localDir).canonicalFilePath();
    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (folder.isEmpty() || !canonical.startsWith(folder + QLatin1Char('/')) || !QFileInfo(file).isFile())
        return QString();
#endif
    return file;
}

// A link's target text in a kept temporary file, for the text compare.
QString linkTargetFile(const QByteArray& target, const QString& side)
{
    const QString file = reserveKeptTempFile(QStringLiteral("ombrelayne-link-") + side);
    // The caller gets just an empty name on failure and could not remove a half-written file, so
    // it goes here.
    if (file.isEmpty() || !writeFileSafely(file, target)) {
        QFile::remove(file);
        return QString();
    }
    return file;
}

// Runs in the worker. The two halves write to separate objects, which is why they need no lock.
// The cancel flag reaches the remote listing alone; the local walk goes on to its end.
SftpListingOutcome listAndCompare(const SftpTarget& target, const CancelFlag& cancel)
{
    SftpListingOutcome outcome;
    outcome.target = target;
    FileSizeMap local;
    RemoteListing remote;
    // The local tree is walked while the remote one is listed.
    runConcurrently(
        true, [&local, &target]() { local = listLocalFiles(target.localDir); },
        [&]() {
            outcome.ok = listRemoteFiles(target.host, target.port, target.user, target.remoteDir, &remote,
                                         &outcome.error, &cancel);
        });
    // Read after both halves have ended, so a cancel that comes late still counts, even with a
    // complete listing.
    outcome.cancelled = isCancelled(&cancel);
    outcome.hostKeyRefused = remote.hostKeyRefused;
    if (outcome.ok) {
        outcome.localCount = local.size();
        outcome.remoteCount = remote.files.size();
        outcome.incomplete = remote.incomplete;
        outcome.rows = sftpCompareRows(local, remote.files);
    }
    return outcome;
}

} // namespace

SftpCompareController::SftpCompareController(QObject* parent)
    : QObject(parent),
      status(trText("Lists remote files via OpenSSH (ssh/scp) and compares with local. Requires ssh "
                    "and scp on PATH and key-based or agent login."))
{
}

SftpCompareController::~SftpCompareController() = default;

bool SftpCompareController::readRemoteSpec(const QString& remoteSpec, SftpTarget* target)
{
    // An "@" in first place leaves no user, so such a spec names nothing.
    const int at = remoteSpec.indexOf(QLatin1Char('@'));
    // Also covers a spec without "@", where indexOf gives -1.
    if (at <= 0)
        return false;
    target->user = remoteSpec.left(at);
    const QString rest = remoteSpec.mid(at + 1);
    const int colon = rest.indexOf(QLatin1Char(':'));
    // "me@box:/srv" gives host "box" and folder "/srv". With "me@box" the folder already in
    // `target` stays as it was.
    if (colon > 0) {
        target->host = rest.left(colon);
        target->remoteDir = rest.mid(colon + 1);
    } else {
        target->host = rest;
    }
    return true;
}

QString SftpCompareController::remoteSpec(const SftpTarget& target)
{
    // The three values go in with one arg call, so a "%2" inside a name is not taken for a
    // placeholder. The port is not part of the text.
    return QStringLiteral("%1@%2:%3").arg(target.user, target.host, target.remoteDir);
}

void SftpCompareController::startCompare(const SftpTarget& target)
{
    // An empty remote folder is let through: remoteStartFolder reads it as the login folder.
    if (target.host.isEmpty() || target.user.isEmpty() || target.localDir.isEmpty()) {
        showStatus(trText("Enter host, user, and local folder"));
        return;
    }
    if (!QFileInfo(target.localDir).isDir()) {
        showStatus(trText("Local path is not a folder"));
        return;
    }
    showStatus(trText("Scanning local and remote…"));
    listRun.start(
        this, [target](const CancelFlag& cancel) { return listAndCompare(target, cancel); },
        [this](const SftpListingOutcome& outcome) {
            // Rows listed from a host that can no longer be trusted to be the same one go; other
            // failures leave the last compare to work with.
            if (outcome.hostKeyRefused && !outcome.cancelled && !shownRows.isEmpty()) {
                // Done ahead of endRun, which returns false for this failure and would end the
                // callback. The target is reset with the rows, as it describes where they came
                // from.
                shownRows.clear();
                listed = SftpTarget();
                emit rowsChanged();
            }
            if (!endRun(outcome.cancelled, outcome.ok, outcome.error))
                return;
            // Both are set before the signal, so a slot that asks for rows() and listedTarget()
            // gets a matching pair.
            shownRows = outcome.rows;
            listed = outcome.target;
            emit rowsChanged();
            QString text = trText("Compare finished — %1 local file(s), %2 remote file(s). Double-click a "
                                  "\"Different size\" row to fetch remote file and compare content.")
                               .arg(outcome.localCount)
                               .arg(outcome.remoteCount);
            // Local files under such a folder find no remote partner and show as local only, so
            // the status has to say why.
            if (outcome.incomplete)
                text += QLatin1Char('\n')
                        + trText("Some remote folders could not be read; the files in them are not listed.");
            showStatus(text);
            emit tabTitleChanged(trText("SFTP %1").arg(listed.host));
            emit comparisonFinished(listed.localDir, remoteSpec(listed));
        });
    emit busyChanged();
}

void SftpCompareController::openRow(int row)
{
    // The index comes from the view, and the rows may have been cleared or replaced since it was
    // drawn.
    if (row < 0 || row >= shownRows.size() || shownRows.at(row).relativePath.isEmpty())
        return;
    const SftpCompareRow& shown = shownRows.at(row);
    // A link on both sides is compared by the target texts the listings gave; nothing is fetched
    // and no link is followed.
    const bool linkOnBothSides = shown.isLink
                                 && (shown.status == SftpCompareRow::Status::Same
                                     || shown.status == SftpCompareRow::Status::DifferentTarget);
    // `isLink` is true when either side is a link. The status settles it: a link against a file
    // would be DifferentType, so Same or DifferentTarget means two links.
    if (linkOnBothSides) {
        const QString left = linkTargetFile(shown.localLinkTarget, QStringLiteral("local"));
        const QString right = linkTargetFile(shown.remoteLinkTarget, QStringLiteral("remote"));
        // Both are handed over before the check, so that when one could not be written the other
        // still has an owner.
        keptFiles.add(left);
        keptFiles.add(right);
        if (left.isEmpty() || right.isEmpty()) {
            showStatus(trText("Cannot write temp file"));
            return;
        }
        emit openTextCompare(left, right);
        return;
    }
    // A row found on the remote side alone normally ends here, before anything is fetched.
    const QString localFile = containedLocalFile(listed.localDir, shown.relativePath);
    if (localFile.isEmpty()) {
        showStatus(trText("Local file missing; cannot run text compare"));
        return;
    }
    // Uses the same start folder as the listing, so the row's relative path fits onto it: "~/www"
    // becomes "./www", and with "a/b.txt" the path is "./www/a/b.txt".
    QString remotePath = remoteStartFolder(listed.remoteDir);
    if (!remotePath.endsWith(QLatin1Char('/')))
        remotePath += QLatin1Char('/');
    remotePath += shown.relativePath;
    const QString fetched = reserveKeptTempFile(QStringLiteral("ombrelayne-scp"));
    if (fetched.isEmpty()) {
        showStatus(trText("Cannot write temp file"));
        return;
    }
    // Reserved now: a fetch that fails or is cancelled leaves it empty, and it goes all the same.
    keptFiles.add(fetched);
    showStatus(trText("Fetching %1…").arg(readableFileSystemName(remotePath)));
    // The worker gets its own copies, since a new compare may replace `listed` and the rows while
    // the fetch runs.
    const SftpTarget from = listed;
    fetchRun.start(
        this,
        [from, remotePath, fetched, localFile](const CancelFlag& cancel) {
            SftpFetchOutcome outcome;
            // The compare opens it by a name it can hand to the system.
            outcome.localFile = openableFile(localFile, QStringLiteral("ombrelayne-local"));
            outcome.fetchedFile = fetched;
            outcome.ok = fetchRemoteFile(from.host, from.port, from.user, remotePath, fetched, &outcome.error, &cancel);
            // Reported only after a good fetch; otherwise scp's own error stays.
            if (outcome.ok && outcome.localFile.isEmpty()) {
                outcome.ok = false;
                outcome.error = trText("Cannot write temp file");
            }
            outcome.cancelled = isCancelled(&cancel);
            return outcome;
        },
        [this](const SftpFetchOutcome& outcome) {
            // Handed over before the outcome is judged, so a copy made for a fetch that failed or
            // was cancelled is not left behind.
            keptFiles.add(outcome.localFile);
            if (!endRun(outcome.cancelled, outcome.ok, outcome.error))
                return;
            // Clears the "Fetching" text, which nothing else would replace after a success.
            showStatus(QString());
            emit openTextCompare(outcome.localFile, outcome.fetchedFile);
        });
    emit busyChanged();
}

void SftpCompareController::cancel()
{
    // Both runs are asked, as either may be going. The status changes when an outcome reaches
    // endRun, not here.
    listRun.requestCancel();
    fetchRun.requestCancel();
}

void SftpCompareController::showStatus(const QString& text)
{
    // Stored before the signal, so a slot that calls statusText() reads the new text.
    status = text;
    emit statusChanged(status);
}

bool SftpCompareController::endRun(bool cancelled, bool ok, const QString& error)
{
    // Sent for every end, good or bad. A cancel outranks the rest: a run with `ok` true that was
    // cancelled shows "Cancelled" and returns false. After a success the text is left to the
    // callback.
    emit busyChanged();
    if (cancelled)
        showStatus(trText("Cancelled"));
    else if (!ok)
        showStatus(error);
    return ok && !cancelled;
}
