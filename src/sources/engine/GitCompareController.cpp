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
    bool workFileIsFolder = false;
    bool cancelled = false;
};

GitChangeListing listChanges(const QString& repoPath, const PerSide<QString>& refs, const CancelFlag* cancel)
{
    GitChangeListing listing;
    listing.repoPath = repoPath;
    listing.refs = refs;
    QString root;
    if (gitWorkTreeRoot(repoPath, &root, &listing.error, cancel)
        && !gitNameStatus(root, refs[Side::Left], refs[Side::Right], &listing.changes, &listing.error, cancel)) {
        // git's word on it (an unknown ref, for one), never an empty list claimed as the answer.
        if (listing.error.isEmpty())
            listing.error = trText("Git could not list the changes");
    }
    listing.cancelled = isCancelled(cancel);
    return listing;
}

// The older content on the left; on the right the working tree's file or the right ref's. A
// renamed or copied path shows its old path's content on the left side. A side of the working
// tree shows its file; where the path is not on a side (added, deleted, untracked), that side is
// an empty file, in either mode.
GitFilePair extractPair(const QString& repoPath, const GitChange& change, const PerSide<QString>& refs,
                        const CancelFlag* cancel)
{
    GitFilePair pair;
    QString root;
    QString error;
    if (!gitWorkTreeRoot(repoPath, &root, &error, cancel))
        return pair;
    // git lists what is on the right side only as added, untracked too, and what is on the left
    // side only as deleted, whichever side the working tree is on.
    const bool absentLeft = change.status == QLatin1Char('A') || change.status == kUntrackedStatus;
    const bool absentRight = change.status == QLatin1Char('D');
    const PerSide<QString> paths{{change.oldPath.isEmpty() ? change.path : change.oldPath, change.path}};
    const PerSide<bool> absent{{absentLeft, absentRight}};
    // git names paths from the root of the work tree, whichever folder in it was chosen; the
    // working tree's side is what git compares there (a link by its text).
    pair.workFileIsFolder = gitWorkTreeEntry(root, change.path).kind == GitWorkTreeEntry::Kind::Folder;
    auto sideFile = [&](Side side) {
        QString name;
        if (isWorktreeRef(refs[side])) {
            const GitWorkTreeEntry work = gitWorkTreeEntry(root, paths[side]);
            if (work.kind != GitWorkTreeEntry::Kind::Missing)
                return gitWorkTreeSideFile(work, QStringLiteral("ombrelayne-git"));
        } else if (extractGitBlob(root, paths[side], refs[side], &name, cancel) || !absent[side]) {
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
    const GitChange change{status, path, oldPath};
    if (!enteredPath(repoText).isEmpty())
        repoPath = absoluteFileSystemPath(enteredPath(repoText));
    const QString repo = repoPath;
    const PerSide<QString> refs{{ref(Side::Left), ref(Side::Right)}};
    showStatus(trText("Extracting file content from Git…"));
    openRun.start(
        this, [repo, change, refs](const CancelFlag& cancel) { return extractPair(repo, change, refs, &cancel); },
        [this](const GitFilePair& pair) {
            for (const QString& file : pair.files)
                keptFiles.add(file);
            emit busyChanged();
            showStatus(QString());
            if (pair.cancelled) {
                showStatus(trText("Cancelled"));
                return;
            }
            // A submodule is a folder on disk, whose content git cannot show as a file's.
            if (pair.workFileIsFolder) {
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
