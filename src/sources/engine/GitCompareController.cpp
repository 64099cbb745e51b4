#include "sources/engine/GitCompareController.h"

#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "sources/engine/GitWorkTree.h"

#include <QDir>

namespace {

const QString kHead = QStringLiteral("HEAD");
const QString kWorktree = QStringLiteral("WORKTREE");

// What a refresh found, handed from its worker to the controller.
struct GitChangeListing
{
    QString repoPath;
    PerSide<QString> refs;
    bool cancelled = false;
    QString error; // set when the repository check or the change list failed
    QList<GitChange> changes;
};

// The two files of a double-clicked path; a side that could not be had is empty.
struct GitFilePair
{
    PerSide<QString> files;
    // A side holds a folder or a submodule, whose content git cannot show as a file's.
    bool isFolder = false;
    bool cancelled = false;
};

// Why the refs cannot be listed, before git is asked anything: a ref git cannot take, or a
// working tree the repository does not have.
QString refsRefusal(const PerSide<QString>& refs, bool bare)
{
    for (const QString& ref : refs) {
        if (isWorktreeRef(ref)) {
            if (bare)
                return gitBareRepositoryRefusal();
        } else if (const QString refusal = gitRefRefusal(ref); !refusal.isEmpty()) {
            return refusal;
        }
    }
    return QString();
}

GitChangeListing listChanges(const QString& repoPath, const PerSide<QString>& refs, const CancelFlag* cancel)
{
    GitChangeListing listing;
    listing.repoPath = repoPath;
    listing.refs = refs;
    QString root;
    bool bare = false;
    // The refs are looked at before git is asked about them; the working tree once git has said
    // whether the repository has one.
    listing.error = refsRefusal(refs, false);
    if (listing.error.isEmpty() && gitWorkTreeRoot(repoPath, &root, &listing.error, cancel, &bare)) {
        listing.error = refsRefusal(refs, bare);
        // git's word on it (an unknown ref, for one), never an empty list claimed as the answer.
        if (listing.error.isEmpty()
            && !gitNameStatus(root, refs[Side::Left], refs[Side::Right], &listing.changes, &listing.error, cancel)
            && listing.error.isEmpty())
            listing.error = trText("Git could not list the changes");
    }
    listing.cancelled = isCancelled(cancel);
    return listing;
}

// The older content on the left; on the right the working tree's file or the right ref's. A
// renamed or copied path shows its old path's content on the left side. A side of the working
// tree shows its file; a side of a ref what that ref's tree holds, whatever is on disk now. Where
// the path is not on a side (added, deleted, untracked), that side is an empty file, in either
// mode.
GitFilePair extractPair(const QString& repoPath, const GitChange& change, const PerSide<QString>& refs,
                        const CancelFlag* cancel)
{
    GitFilePair pair;
    QString root;
    QString error;
    bool bare = false;
    if (!gitWorkTreeRoot(repoPath, &root, &error, cancel, &bare) || !refsRefusal(refs, bare).isEmpty())
        return pair;
    // git lists what is on the right side only as added, what is on the left side only as
    // deleted, and an untracked file is on the working tree's side only, whichever side that is.
    const bool untracked = change.status == kUntrackedStatus;
    const PerSide<bool> absent{{change.status == QLatin1Char('A') || (untracked && !isWorktreeRef(refs[Side::Left])),
                                change.status == QLatin1Char('D') || (untracked && !isWorktreeRef(refs[Side::Right]))}};
    const PerSide<QString> paths{{change.oldPath.isEmpty() ? change.path : change.oldPath, change.path}};
    // git names paths from the root of the work tree, whichever folder in it was chosen; the
    // working tree's side is what git compares there (a link by its text).
    PerSide<GitWorkTreeEntry> work;
    for (const Side side : kBothSides) {
        if (absent[side])
            continue;
        GitEntryKind kind = GitEntryKind::Missing;
        if (isWorktreeRef(refs[side])) {
            work[side] = gitWorkTreeEntry(root, paths[side]);
            if (work[side].kind == GitWorkTreeEntry::Kind::Folder)
                kind = GitEntryKind::Folder;
        } else {
            kind = gitEntryKind(root, paths[side], refs[side], cancel);
        }
        pair.isFolder = pair.isFolder || kind == GitEntryKind::Folder || kind == GitEntryKind::Submodule;
    }
    if (pair.isFolder)
        return pair;
    auto sideFile = [&](Side side) {
        QString name;
        if (isWorktreeRef(refs[side])) {
            if (work[side].kind != GitWorkTreeEntry::Kind::Missing)
                return gitWorkTreeSideFile(work[side], QStringLiteral("ombrelayne-git"));
        } else if (!absent[side]) {
            extractGitBlob(root, paths[side], refs[side], &name, cancel);
            return name;
        }
        writeTempBlobFile(QByteArray(), paths[side], &name);
        return name;
    };
    for (const Side side : kBothSides)
        pair.files[side] = sideFile(side);
    pair.cancelled = isCancelled(cancel);
    return pair;
}

} // namespace

GitCompareController::GitCompareController(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<GitNotice>();
    refTexts[Side::Left] = kHead;
    refTexts[Side::Right] = kWorktree;
}

GitCompareController::~GitCompareController() = default;

void GitCompareController::setMode(GitCompareMode mode)
{
    compareMode = mode;
    if (mode == GitCompareMode::WorkingTree) {
        refTexts[Side::Left] = kHead;
        refTexts[Side::Right] = kWorktree;
    }
    emit inputsChanged();
}

QString GitCompareController::ref(Side side) const
{
    if (compareMode == GitCompareMode::Refs)
        return refTexts[side].trimmed();
    return side == Side::Left ? kHead : kWorktree;
}

QString GitCompareController::sessionRefs() const
{
    // The working-tree mode always compares HEAD with the working tree, whatever the ref fields
    // hold.
    if (compareMode == GitCompareMode::WorkingTree)
        return kHead + QLatin1Char('|') + kWorktree;
    return enteredPath(refTexts[Side::Left]) + QLatin1Char('|') + enteredPath(refTexts[Side::Right]);
}

void GitCompareController::setRepository(const QString& path, const QString& refsSpec)
{
    repoPath = absoluteFileSystemPath(path);
    repoText = repoPath;
    emit inputsChanged();
    selectRefs(refsSpec);
    refresh();
}

void GitCompareController::selectRefs(const QString& refsSpec)
{
    if (!refsSpec.contains(QLatin1Char('|'))) {
        // A single word other than the working tree names no pair, so the mode stays.
        if (isWorktreeRef(refsSpec))
            setMode(GitCompareMode::WorkingTree);
        return;
    }
    const QStringList parts = refsSpec.split(QLatin1Char('|'));
    const QString left = parts.at(0).trimmed();
    const QString right = parts.at(1).trimmed();
    if (left.compare(kHead, Qt::CaseInsensitive) == 0 && isWorktreeRef(right)) {
        setMode(GitCompareMode::WorkingTree);
        return;
    }
    compareMode = GitCompareMode::Refs;
    refTexts[Side::Left] = left;
    refTexts[Side::Right] = right;
    emit inputsChanged();
}

void GitCompareController::refresh()
{
    repoPath = enteredPath(repoText);
    if (repoPath.isEmpty()) {
        showStatus(trText("Select a Git repository folder"));
        return;
    }
    const PerSide<QString> refs{{ref(Side::Left), ref(Side::Right)}};
    const QString repo = repoPath;
    showStatus(trText("Reading changes from Git…"));
    listRun.start(
        this, [repo, refs](const CancelFlag& cancel) { return listChanges(repo, refs, &cancel); },
        [this](const GitChangeListing& listing) {
            emit busyChanged();
            if (listing.cancelled) {
                showStatus(trText("Cancelled"));
                return;
            }
            if (!listing.error.isEmpty()) {
                // The list shown belongs to other inputs; it goes rather than pass for this answer.
                shownChanges.clear();
                emit changesChanged();
                showStatus(listing.error);
                return;
            }
            shownChanges = listing.changes;
            emit changesChanged();
            const QString description =
                isWorktreeRef(listing.refs[Side::Right])
                    ? trText("Working tree ↔ HEAD")
                    : QStringLiteral("%1 ↔ %2").arg(listing.refs[Side::Left], listing.refs[Side::Right]);
            showStatus(trText("%1  ·  %2 change(s)").arg(description).arg(listing.changes.size()));
            emit tabTitleChanged(
                QStringLiteral("Git: %1").arg(readableFileSystemName(QDir(listing.repoPath).dirName())));
            emit comparisonFinished(listing.repoPath,
                                    listing.refs[Side::Left] + QLatin1Char('|') + listing.refs[Side::Right]);
        });
    emit busyChanged();
}

void GitCompareController::openChange(const QString& path, QChar status, const QString& oldPath)
{
    if (path.isEmpty())
        return;
    // The listed row carries the modes its note is made of.
    GitChange change{status, path, oldPath, {}, {}, false};
    for (const GitChange& shown : std::as_const(shownChanges)) {
        if (shown.path == path && shown.status == status && shown.oldPath == oldPath)
            change = shown;
    }
    if (!enteredPath(repoText).isEmpty())
        repoPath = absoluteFileSystemPath(enteredPath(repoText));
    const QString repo = repoPath;
    const PerSide<QString> refs{{ref(Side::Left), ref(Side::Right)}};
    showStatus(trText("Extracting file content from Git…"));
    openRun.start(
        this, [repo, change, refs](const CancelFlag& cancel) { return extractPair(repo, change, refs, &cancel); },
        [this, change](const GitFilePair& pair) {
            for (const QString& file : pair.files)
                keptFiles.add(file);
            emit busyChanged();
            showStatus(QString());
            if (pair.cancelled) {
                showStatus(trText("Cancelled"));
                return;
            }
            if (pair.isFolder) {
                emit noticeRaised({GitNotice::Kind::Information, trText("Folder"),
                                   trText("This Git change is a directory — use folder compare to view it.")});
                return;
            }
            if (pair.files[Side::Left].isEmpty() || pair.files[Side::Right].isEmpty()) {
                emit noticeRaised(
                    {GitNotice::Kind::Warning, trText("Cannot compare"),
                     trText("Cannot extract file content from Git. Check refs and that the file exists.")});
                return;
            }
            // Two equal sides are a mode change: the status says so.
            showStatus(gitChangeNote(change));
            emit openTextCompare(pair.files[Side::Left], pair.files[Side::Right]);
        });
    emit busyChanged();
}

void GitCompareController::cancel()
{
    listRun.requestCancel();
    openRun.requestCancel();
}

void GitCompareController::showStatus(const QString& text)
{
    status = text;
    emit statusChanged(status);
}
