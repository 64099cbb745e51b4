/*
 * Runs the compare and the merge in the background and reports both through signals. compare()
 * empties the entries and starts a run that ends in onCompared(), which stores entries, counts and
 * roots together; threeWayPaths(), overlappingRoot() and startMerge() then work from those stored
 * roots. A compare that was cancelled or met an unreadable root stores nothing, so the entries
 * stay empty and startMerge() refuses. overlappingRoot() and holdsEntries() answer what a caller
 * has to know of an output folder before startMerge().
 */
#include "foldersync/engine/FolderMergeController.h"

#include "core/Translate.h"
#include "folder/FileOperations.h"

#include <QDir>

#include <algorithm>

FolderMergeController::FolderMergeController(QObject* parent)
    : QObject(parent)
{
}

FolderMergeController::~FolderMergeController() = default;

bool FolderMergeController::passes(RowFilter filter, FolderMergeStatus status)
{
    switch (filter) {
    case RowFilter::Conflicts:
        return status == FolderMergeStatus::Conflict;
    // A path deleted on both sides is left out here and passes under Deleted instead; a conflict
    // passes here as well as under Conflicts.
    case RowFilter::Changed:
        return status != FolderMergeStatus::Unchanged && status != FolderMergeStatus::BothDeleted;
    case RowFilter::Added:
        return status == FolderMergeStatus::LeftAdded || status == FolderMergeStatus::RightAdded;
    case RowFilter::Deleted:
        return status == FolderMergeStatus::LeftDeleted || status == FolderMergeStatus::RightDeleted || status == FolderMergeStatus::BothDeleted;
    case RowFilter::All:
        break;
    }
    return true;
}

bool FolderMergeController::opensThreeWayMerge(FolderMergeStatus status)
{
    return status == FolderMergeStatus::LeftModified || status == FolderMergeStatus::RightModified || status == FolderMergeStatus::SameChange || status == FolderMergeStatus::Conflict;
}

bool FolderMergeController::compare(const FolderMergeRoots& given)
{
    mergeEntries.clear();
    conflicts = 0;
    roots = {};
    // A null QString equals an empty one, so this finds a blank path in either form. The run still
    // going is cancelled too, as its result would fill the entries just emptied.
    if (given.all().contains(QString())) {
        compareRun.cancel();
        emit runningChanged();
        emit summaryChanged(trText("Enter paths for all three folders"));
        return false;
    }
    // Reset before the run starts: left set by an earlier cancel, it would make onCompared() drop
    // this compare's result.
    compareCancelled = false;
    // A compare still going is cancelled and its result dropped: only this one's is shown.
    compareRun.startWithProgress(
        this,
        [given](const CancelFlag& cancel, RunProgress& progress) {
            return compareFolderTrees(given, &cancel, &progress);
        },
        [this, given](FolderMergeResult result) { onCompared(given, std::move(result)); },
        [this](int percent) { emit summaryChanged(trText("Scanning… %1%").arg(percent)); });
    emit runningChanged();
    emit summaryChanged(trText("Scanning…"));
    return true;
}

void FolderMergeController::requestCancel()
{
    compareCancelled = compareRun.isRunning();
    compareRun.requestCancel();
    mergeRun.requestCancel();
}

void FolderMergeController::onCompared(const FolderMergeRoots& found, FolderMergeResult result)
{
    emit runningChanged();
    if (result.cancelled || compareCancelled) {
        emit summaryChanged(trText("Compare cancelled"));
        return;
    }
    if (!result.unreadableRoot.isEmpty()) {
        emit summaryChanged(trText("This folder cannot be listed: %1").arg(result.unreadableRoot));
        return;
    }
    mergeEntries = std::move(result.entries);
    conflicts = result.conflictCount;
    unreadableConflicts = result.unreadableConflicts;
    roots = found;

    // Conflicts and paths deleted on both sides count as changed too, so the numbers overlap: 6
    // unchanged, 3 changed on the left and 1 conflict give 10 files, 4 changed, 1 conflict.
    const auto changed = std::count_if(mergeEntries.cbegin(), mergeEntries.cend(),
                                       [](const FolderMergeEntry& entry) { return entry.status != FolderMergeStatus::Unchanged; });
    QString summary =
        trText("%1 file(s), %2 changed, %3 conflict(s)").arg(mergeEntries.size()).arg(changed).arg(conflicts);
    // What lies in a folder that could not be read is a conflict: the user has to know why.
    if (result.unreadableFolders > 0)
        summary += QLatin1String("; ") + trText("Folders that cannot be read: %1").arg(result.unreadableFolders);
    emit summaryChanged(summary);
    emit compared(roots);
}

bool FolderMergeController::threeWayPaths(int index, FolderMergeRoots* paths) const
{
    if (index < 0 || index >= mergeEntries.size())
        return false;
    const FolderMergeEntry& entry = mergeEntries.at(index);
    if (!opensThreeWayMerge(entry.status))
        return false;
    // A text merge reads files: a link would be read through, a folder not at all.
    for (int tree = 0; tree < 3; ++tree) {
        // A tree that lacks the path does not rule it out: a file changed on one side and deleted
        // on the other still opens.
        if (entry.isIn(tree) && entry.stampIn(tree).kind != FolderEntryKind::File)
            return false;
    }
    // All three paths are built from the compared roots, also for a tree without the file, so a
    // returned path may name nothing on disk. On false, `paths` is left as it was.
    paths->base = QDir(roots.base).filePath(entry.relativePath);
    for (const Side side : kBothSides)
        paths->branches[side] = QDir(roots.branches[side]).filePath(entry.relativePath);
    return true;
}

QString FolderMergeController::overlappingRoot(const QString& output) const
{
    for (const QString& root : roots.all()) {
        if (pathsOverlap(output, root))
            return root;
    }
    return QString();
}

bool FolderMergeController::holdsEntries(const QString& output)
{
    // The System flag makes QDir count broken links, pipes and the like, which it otherwise leaves
    // out. A folder that does not exist counts as holding nothing.
    return !QDir(output).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool FolderMergeController::startMerge(const QString& output)
{
    if (mergeEntries.isEmpty() || isBusy())
        return false;
    // The run gets its own copies of the roots and entries: compare() may clear the members while
    // the worker still goes through them.
    mergeRun.startWithProgress(
        this,
        [roots = roots, entries = mergeEntries, output](const CancelFlag& cancel, RunProgress& progress) {
            return writeMergedFolder(roots, entries, output, &cancel, &progress);
        },
        [this](MergedFolderOutcome outcome) {
            emit runningChanged();
            emit mergeFinished(outcome);
        },
        [this](int percent) { emit summaryChanged(trText("Merging… %1%").arg(percent)); });
    emit runningChanged();
    emit summaryChanged(trText("Merging…"));
    return true;
}
