#include "sources/engine/GitRunner.h"

#include "core/FileSystemName.h"
#include "core/OutsideProgram.h"
#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "folder/FolderListing.h"
#include "folder/KeptTempFile.h"
#include "sources/engine/GitProgramGuard.h"

#include <QDir>
#include <QFile>

namespace {

const QString kGit = QStringLiteral("git");
// A change list over a large tree or a large blob takes a while; longer than this and git is
// stuck (a lock, a network file system).
constexpr int kGitFinishLimitMs = 120000;
const QString kWorktree = QStringLiteral("WORKTREE");
const QString kBlobNamePrefix = QStringLiteral("ombrelayne-git");

// git is started from the search path, in the repository given as "-C" (a working folder whose
// name is not UTF-8 cannot be handed to the process starter, an argument can: see
// runOutsideProgram), with the guard's options and environment.
OutsideProgramCall gitCall(const QString& repoPath, const QStringList& guardOptions, const QStringList& args,
                           const CancelFlag* cancel)
{
    const QString folder = absoluteFileSystemPath(repoPath);
    OutsideProgramCall call;
    call.program = kGit;
    call.arguments = gitFixedGuardOptions() + guardOptions;
    call.arguments << QStringLiteral("-C") << folder;
    call.arguments += args;
    if (!holdsKeptBytes(folder))
        call.workingFolder = folder;
    call.environment = gitGuardEnvironment();
    call.finishLimitMs = kGitFinishLimitMs;
    call.cancel = cancel;
    return call;
}

// Turns a finished run into the runner's result and message.
bool judgeGitRun(const OutsideProgramResult& run, QString* error)
{
    QString message;
    switch (run.status) {
    case OutsideProgramResult::Status::NotFound:
        message = trText("Git executable not found (install Git and add it to PATH)");
        break;
    case OutsideProgramResult::Status::NotStarted:
        message = trText("Failed to start git");
        break;
    case OutsideProgramResult::Status::TimedOut:
        message = trText("Git command timed out");
        break;
    case OutsideProgramResult::Status::SinkFailed:
        message = trText("Cannot write temp file");
        break;
    case OutsideProgramResult::Status::Cancelled:
        message = trText("Cancelled");
        break;
    case OutsideProgramResult::Status::Crashed:
    case OutsideProgramResult::Status::Exited:
        if (run.succeeded())
            return true;
        message = run.programMessage();
        break;
    }
    if (error)
        *error = message;
    return false;
}

// The call for `args` with every driver the configuration names for `repoPath` switched off;
// false, with git's message, when the configuration cannot be read (git would refuse the
// command too).
bool guardedGitCall(const QString& repoPath, const QStringList& args, const CancelFlag* cancel,
                    OutsideProgramCall* call, QString* error)
{
    const OutsideProgramResult config = runOutsideProgram(gitCall(repoPath, {}, gitConfigListArguments(), cancel));
    if (!judgeGitRun(config, error))
        return false;
    *call = gitCall(repoPath, gitDriverGuardOptions(config.output), args, cancel);
    return true;
}

} // namespace

bool isWorktreeRef(const QString& ref)
{
    return ref.compare(kWorktree, Qt::CaseInsensitive) == 0;
}

QString gitRefRefusal(const QString& ref)
{
    if (ref.isEmpty() || ref.startsWith(QLatin1Char('-')))
        return trText("Not a valid Git ref: \"%1\"").arg(ref);
    return QString();
}

bool runGit(const QString& repoPath, const QStringList& args, QByteArray* output, QString* error,
            const CancelFlag* cancel)
{
    OutsideProgramCall call;
    if (!guardedGitCall(repoPath, args, cancel, &call, error))
        return false;
    const OutsideProgramResult run = runOutsideProgram(call);
    if (output)
        *output = run.output;
    return judgeGitRun(run, error);
}

bool gitWorkTreeRoot(const QString& repoPath, QString* root, QString* error, const CancelFlag* cancel)
{
    const QString notAWorkTree = trText("Not a valid Git working tree");
    if (repoPath.isEmpty()) {
        *error = notAWorkTree;
        return false;
    }
    // Asked by the bytes of its name, which need not be UTF-8.
    ListedEntry folder;
    if (!listedEntryAt(absoluteFileSystemPath(repoPath), &folder)) {
        *error = trText("Repository folder does not exist: %1").arg(readableFileSystemName(repoPath));
        return false;
    }
    if (!folder.isDir) {
        *error = notAWorkTree;
        return false;
    }
    const QStringList check{QStringLiteral("rev-parse"), QStringLiteral("--is-inside-work-tree"),
                            QStringLiteral("--show-toplevel")};
    QByteArray output;
    if (!runGit(repoPath, check, &output, error, cancel)) {
        if (error->isEmpty())
            *error = notAWorkTree;
        return false;
    }
    // "true", then the root on a line of its own; inside .git, "false" and no root.
    const int lineEnd = output.indexOf('\n');
    if (lineEnd < 0 || output.left(lineEnd) != "true" || !output.endsWith('\n')) {
        *error = notAWorkTree;
        return false;
    }
    *root = fileSystemString(output.mid(lineEnd + 1).chopped(1));
    return !root->isEmpty();
}

bool gitNameStatus(const QString& repoRoot, const QString& leftRef, const QString& rightRef,
                   QList<GitChange>* changes, QString* error, const CancelFlag* cancel)
{
    changes->clear();
    if (repoRoot.isEmpty())
        return false;
    // WORKTREE is no revision: git compares the working tree against the one ref given, and
    // with the working tree on the left it reads that comparison in reverse.
    QStringList refs;
    for (const QString& ref : {leftRef, rightRef}) {
        if (!isWorktreeRef(ref))
            refs << ref;
    }
    if (refs.isEmpty())
        return true;
    for (const QString& ref : std::as_const(refs)) {
        *error = gitRefRefusal(ref);
        if (!error->isEmpty())
            return false;
    }
    // -z: names come unquoted, whatever their characters. --no-relative and --no-color: paths
    // from the root and plain bytes, whatever the user's diff.relative or color.ui say.
    // --end-of-options: each ref is read as a revision even when it looks like an option, and
    // the closing "--" keeps git from taking it for a path.
    // --no-textconv and --no-ext-diff: the list needs no content shown, and none is converted
    // or handed to a driver. --ignore-submodules=dirty: whether a submodule's files changed is
    // asked of a git run inside it, under the submodule's own configuration, which names
    // drivers this run cannot see; its recorded commit is compared all the same.
    QStringList args{QStringLiteral("diff"),         QStringLiteral("--name-status"), QStringLiteral("-z"),
                     QStringLiteral("--no-relative"), QStringLiteral("--no-color"),
                     QStringLiteral("--no-textconv"), QStringLiteral("--no-ext-diff"),
                     QStringLiteral("--ignore-submodules=dirty")};
    if (isWorktreeRef(leftRef))
        args << QStringLiteral("-R");
    args << QStringLiteral("--end-of-options") << refs << QStringLiteral("--");
    QByteArray output;
    if (!runGit(repoRoot, args, &output, error, cancel))
        return false;
    *changes = parseGitNameStatus(output);
    if (refs.size() == 1) {
        // A comparison with the working tree leaves out the files git does not track; they are
        // listed after it, as git status lists them. ls-files names paths from the folder it runs
        // in: --full-name names them from the root, and the root lists them all.
        if (!runGit(repoRoot,
                    {QStringLiteral("ls-files"), QStringLiteral("--others"), QStringLiteral("--exclude-standard"),
                     QStringLiteral("--full-name"), QStringLiteral("-z")},
                    &output, error, cancel))
            return false;
        for (const QByteArray& path : output.split('\0')) {
            if (!path.isEmpty())
                changes->append({kUntrackedStatus, fileSystemString(path), QString()});
        }
    }
    return true;
}

QList<GitChange> parseGitNameStatus(const QByteArray& output)
{
    // Records of NUL-ended fields: the status ("M", or "R087" with a similarity score), then the
    // path, or for a rename or copy the old path and the new one.
    QList<QByteArray> fields = output.split('\0');
    // Every field ends with a NUL; what follows the last one is no field.
    fields.removeLast();
    QList<GitChange> changes;
    for (qsizetype i = 0; i < fields.size();) {
        const QByteArray& status = fields.at(i);
        if (status.isEmpty())
            break;
        const QChar letter = QLatin1Char(status.at(0));
        const bool twoPaths = letter == QLatin1Char('R') || letter == QLatin1Char('C');
        const qsizetype pathIndex = i + (twoPaths ? 2 : 1);
        if (pathIndex >= fields.size())
            break;
        // A name is bytes: one that is not UTF-8 keeps them (core/FileSystemName.h), so it is
        // shown, read from disk and asked of git as the very name git gave.
        changes.append({letter, fileSystemString(fields.at(pathIndex)),
                        twoPaths ? fileSystemString(fields.at(i + 1)) : QString()});
        i = pathIndex + 1;
    }
    return changes;
}

bool extractGitBlob(const QString& repoRoot, const QString& path, const QString& ref, QString* fileName,
                    const CancelFlag* cancel)
{
    if (repoRoot.isEmpty() || !gitRefRefusal(ref).isEmpty())
        return false;
    const QString name = reserveKeptTempFile(kBlobNamePrefix, readableFileSystemName(path));
    if (name.isEmpty())
        return false;
    // The path goes to git as its bytes (see runOutsideProgram). git writes the blob into the new
    // file itself, so a blob of any size passes through none of our memory; a run that fails
    // takes its reserved file away, so no half content is handed on. cat-file reads the object
    // as stored: show would also try "ref:path" as a file name, which fails for a long name.
    OutsideProgramCall call;
    if (!guardedGitCall(repoRoot,
                        {QStringLiteral("cat-file"), QStringLiteral("--end-of-options"), QStringLiteral("blob"),
                         ref + QLatin1Char(':') + QDir::fromNativeSeparators(path)},
                        cancel, &call, nullptr)
        || !judgeGitRun(runOutsideProgramIntoFile(call, name), nullptr)) {
        QFile::remove(name);
        return false;
    }
    if (fileName)
        *fileName = name;
    return true;
}

bool writeTempBlobFile(const QByteArray& content, const QString& pathForSuffix, QString* fileName)
{
    const QString name = reserveKeptTempFile(kBlobNamePrefix, readableFileSystemName(pathForSuffix));
    if (name.isEmpty())
        return false;
    if (!content.isEmpty() && !writeFileSafely(name, content)) {
        QFile::remove(name);
        return false;
    }
    if (fileName)
        *fileName = name;
    return true;
}
