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
#include <QRegularExpression>

#include <algorithm>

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

namespace {

// Whether the revision part of `ref` (what comes before a ':', which starts a path or a search)
// names a range or several revisions: "a..b", "a...b", "^a", "a^@", "a^!", "a^-", or words apart.
bool namesSeveralRevisions(const QString& ref)
{
    const qsizetype colon = ref.indexOf(QLatin1Char(':'));
    const QString revision = colon < 0 ? ref : ref.left(colon);
    static const QRegularExpression range(QStringLiteral("\\.\\.|^\\^|\\^[@!]$|\\^-\\d*$|\\s"));
    return range.match(revision).hasMatch();
}

} // namespace

QString gitRefRefusal(const QString& ref)
{
    if (ref.isEmpty() || ref.startsWith(QLatin1Char('-')))
        return trText("Not a valid Git ref: \"%1\"").arg(ref);
    if (namesSeveralRevisions(ref))
        return trText("A revision field takes one revision, not a range or several: \"%1\"").arg(ref);
    return QString();
}

QString gitBareRepositoryRefusal()
{
    return trText("This repository is bare: it has no working tree. Choose \"Custom refs\" and compare two "
                  "revisions.");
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

namespace {

// The folder of a repository without a work tree that `repoPath` is in; empty when it is none.
QString bareRepositoryFolder(const QString& repoPath, const CancelFlag* cancel)
{
    QByteArray output;
    if (!runGit(repoPath, {QStringLiteral("rev-parse"), QStringLiteral("--is-bare-repository"),
                           QStringLiteral("--absolute-git-dir")},
                &output, nullptr, cancel)
        || !output.startsWith("true\n") || !output.endsWith('\n'))
        return QString();
    return fileSystemString(output.mid(5).chopped(1));
}

} // namespace

bool gitWorkTreeRoot(const QString& repoPath, QString* root, QString* error, const CancelFlag* cancel, bool* bare)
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
        // A repository without a work tree refuses to name a root; its revisions can be compared.
        if (bare) {
            *root = bareRepositoryFolder(repoPath, cancel);
            *bare = !root->isEmpty();
            if (*bare)
                return true;
        }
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

namespace {

// The objects a raw diff record names on each side; all zeros where git did not read the working
// file.
struct DiffObjects
{
    QByteArray before;
    QByteArray after;
};

bool isNullObject(const QByteArray& object)
{
    return !object.isEmpty() && std::all_of(object.begin(), object.end(), [](char c) { return c == '0'; });
}

// Records of NUL-ended fields: the status ("M", or "R087" with a similarity score; in the raw
// form after the two modes and objects, ":100644 100755 <object> <object> M"), then the path, or
// for a rename or copy the old path and the new one.
QList<GitChange> parseDiffRecords(const QByteArray& output, QList<DiffObjects>* objects)
{
    QList<QByteArray> fields = output.split('\0');
    // Every field ends with a NUL; what follows the last one is no field.
    fields.removeLast();
    QList<GitChange> changes;
    for (qsizetype i = 0; i < fields.size();) {
        QByteArray status = fields.at(i);
        GitChange change;
        DiffObjects sides;
        if (status.startsWith(':')) {
            const QList<QByteArray> parts = status.mid(1).split(' ');
            if (parts.size() != 5)
                break;
            change.oldMode = QString::fromLatin1(parts.at(0));
            change.newMode = QString::fromLatin1(parts.at(1));
            sides = {parts.at(2), parts.at(3)};
            change.sameContent = sides.before == sides.after && !isNullObject(sides.before);
            status = parts.at(4);
        }
        if (status.isEmpty())
            break;
        change.status = QLatin1Char(status.at(0));
        const bool twoPaths = change.status == QLatin1Char('R') || change.status == QLatin1Char('C');
        const qsizetype pathIndex = i + (twoPaths ? 2 : 1);
        if (pathIndex >= fields.size())
            break;
        // A name is bytes: one that is not UTF-8 keeps them (core/FileSystemName.h), so it is
        // shown, read from disk and asked of git as the very name git gave.
        change.path = fileSystemString(fields.at(pathIndex));
        if (twoPaths)
            change.oldPath = fileSystemString(fields.at(i + 1));
        changes.append(change);
        if (objects)
            objects->append(sides);
        i = pathIndex + 1;
    }
    return changes;
}

bool isRegularFileMode(const QString& mode)
{
    return mode.startsWith(QLatin1String("100"));
}

// git leaves the working file of a change unread, its object all zeros; where only the mode may
// have changed, the files are read now, in one run, to tell a mode change from an edit.
void findModeOnlyChanges(const QString& repoRoot, QList<GitChange>* changes, const QList<DiffObjects>& objects,
                         const CancelFlag* cancel)
{
    QList<qsizetype> unread;
    QStringList paths;
    for (qsizetype i = 0; i < changes->size(); ++i) {
        const GitChange& change = changes->at(i);
        const DiffObjects& sides = objects.at(i);
        if (change.status == QLatin1Char('M') && change.oldMode != change.newMode && isRegularFileMode(change.oldMode)
            && isRegularFileMode(change.newMode) && isNullObject(sides.before) != isNullObject(sides.after)) {
            unread << i;
            paths << change.path;
        }
    }
    // Some tens of kilobytes of names a run keep each command line far below the system's limit.
    constexpr qsizetype kNamesPerRunBytes = 64 * 1024;
    for (qsizetype first = 0; first < paths.size();) {
        qsizetype end = first;
        for (qsizetype bytes = 0; end < paths.size() && (end == first || bytes < kNamesPerRunBytes); ++end)
            bytes += paths.at(end).size() + 1;
        QByteArray output;
        if (!runGit(repoRoot, QStringList{QStringLiteral("hash-object"), QStringLiteral("--")} + paths.mid(first, end - first),
                    &output, nullptr, cancel))
            return;
        const QList<QByteArray> hashed = output.split('\n');
        for (qsizetype n = first; n < end && n - first < hashed.size(); ++n) {
            const DiffObjects& sides = objects.at(unread.at(n));
            (*changes)[unread.at(n)].sameContent =
                hashed.at(n - first) == (isNullObject(sides.before) ? sides.after : sides.before);
        }
        first = end;
    }
}

// -M finds renames whatever diff.renames says, "false" included; where it asks for copies, -C
// finds them too.
QString renameOption(const QString& repoRoot, const CancelFlag* cancel)
{
    QByteArray value;
    runGit(repoRoot, {QStringLiteral("config"), QStringLiteral("--get"), QStringLiteral("diff.renames")}, &value,
           nullptr, cancel);
    value = value.trimmed().toLower();
    return value == "copies" || value == "copy" ? QStringLiteral("-C") : QStringLiteral("-M");
}

// Before the first commit HEAD names nothing, and the side it stands for is empty: the empty tree.
bool headIsUnborn(const QString& repoRoot, const CancelFlag* cancel)
{
    return !runGit(repoRoot, {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("--quiet"),
                              QStringLiteral("HEAD^{commit}")},
                   nullptr, nullptr, cancel)
           && !isCancelled(cancel);
}

QString emptyTree(const QString& repoRoot, const CancelFlag* cancel)
{
    QByteArray format;
    runGit(repoRoot, {QStringLiteral("rev-parse"), QStringLiteral("--show-object-format")}, &format, nullptr, cancel);
    return format.trimmed() == "sha256"
               ? QStringLiteral("6ef19b41225c5369f1c104d45d8d85efa9b057b53b14b4b9b939dd74decc5321")
               : QStringLiteral("4b825dc642cb6eb9a060e54bf8d69288fbee4904");
}

} // namespace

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
    // -z: names come unquoted, whatever their characters. --raw --no-abbrev: the modes and
    // whole objects, which tell a mode change from an edit. --no-relative and --no-color: paths
    // from the root and plain bytes, whatever the user's diff.relative or color.ui say.
    // --end-of-options: each ref is read as a revision even when it looks like an option, and
    // the closing "--" keeps git from taking it for a path.
    // --no-textconv and --no-ext-diff: the list needs no content shown, and none is converted
    // or handed to a driver. --ignore-submodules=dirty: whether a submodule's files changed is
    // asked of a git run inside it, under the submodule's own configuration, which names
    // drivers this run cannot see; its recorded commit is compared all the same.
    QStringList args{QStringLiteral("diff"),          QStringLiteral("--raw"),         QStringLiteral("--no-abbrev"),
                     QStringLiteral("-z"),            renameOption(repoRoot, cancel),  QStringLiteral("--no-relative"),
                     QStringLiteral("--no-color"),    QStringLiteral("--no-textconv"), QStringLiteral("--no-ext-diff"),
                     QStringLiteral("--ignore-submodules=dirty")};
    if (isWorktreeRef(leftRef))
        args << QStringLiteral("-R");
    args << QStringLiteral("--end-of-options");
    QByteArray output;
    if (!runGit(repoRoot, args + refs + QStringList{QStringLiteral("--")}, &output, error, cancel)) {
        if (!refs.contains(QStringLiteral("HEAD")) || !headIsUnborn(repoRoot, cancel))
            return false;
        refs.replaceInStrings(QRegularExpression(QStringLiteral("^HEAD$")), emptyTree(repoRoot, cancel));
        if (!runGit(repoRoot, args + refs + QStringList{QStringLiteral("--")}, &output, error, cancel))
            return false;
        error->clear();
    }
    QList<DiffObjects> objects;
    *changes = parseDiffRecords(output, &objects);
    if (refs.size() == 1) {
        findModeOnlyChanges(repoRoot, changes, objects, cancel);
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
                changes->append({kUntrackedStatus, fileSystemString(path), QString(), {}, {}, false});
        }
    }
    return true;
}

QList<GitChange> parseGitNameStatus(const QByteArray& output)
{
    return parseDiffRecords(output, nullptr);
}

namespace {

GitEntryKind kindOfMode(const QByteArray& mode)
{
    bool ok = false;
    const uint bits = mode.toUInt(&ok, 8) & 0170000;
    if (!ok)
        return GitEntryKind::Missing;
    switch (bits) {
    case 0100000:
        return GitEntryKind::File;
    case 0120000:
        return GitEntryKind::Link;
    case 0040000:
        return GitEntryKind::Folder;
    case 0160000:
        return GitEntryKind::Submodule;
    default:
        return GitEntryKind::Missing;
    }
}

QString kindName(const QString& mode)
{
    switch (kindOfMode(mode.toLatin1())) {
    case GitEntryKind::File:
        return trText("file");
    case GitEntryKind::Link:
        return trText("link");
    case GitEntryKind::Folder:
        return trText("folder");
    case GitEntryKind::Submodule:
        return trText("submodule");
    case GitEntryKind::Missing:
        break;
    }
    return mode;
}

} // namespace

QString gitChangeNote(const GitChange& change)
{
    if (change.oldMode.isEmpty() || change.newMode.isEmpty())
        return QString();
    if (change.status == QLatin1Char('T'))
        return trText("Type changed: %1 → %2").arg(kindName(change.oldMode), kindName(change.newMode));
    if (change.status == QLatin1Char('M') && change.sameContent && change.oldMode != change.newMode)
        return trText("Mode changed: %1 → %2").arg(change.oldMode, change.newMode);
    return QString();
}

GitEntryKind gitEntryKind(const QString& repoRoot, const QString& path, const QString& ref, const CancelFlag* cancel)
{
    if (repoRoot.isEmpty() || !gitRefRefusal(ref).isEmpty())
        return GitEntryKind::Missing;
    // "<mode> <type> <object>\t<path>\0" for the entry itself, a folder's too; nothing where the
    // path is not in the tree. The path is matched as written, never as a pattern.
    QByteArray output;
    if (!runGit(repoRoot,
                {QStringLiteral("--literal-pathspecs"), QStringLiteral("ls-tree"), QStringLiteral("-z"),
                 QStringLiteral("--full-tree"), QStringLiteral("--end-of-options"), ref, QStringLiteral("--"),
                 QDir::fromNativeSeparators(path)},
                &output, nullptr, cancel))
        return GitEntryKind::Missing;
    const qsizetype space = output.indexOf(' ');
    return space > 0 ? kindOfMode(output.left(space)) : GitEntryKind::Missing;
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
