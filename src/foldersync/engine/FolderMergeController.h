#pragma once

#include "core/BackgroundRun.h"
#include "foldersync/engine/FolderMergeCompare.h"
#include "foldersync/engine/MergedFolderWriter.h"

#include <QList>
#include <QObject>
#include <QString>

// What the folder merge holds and does, without a window: the compare of the three trees on a
// worker, the entries it found, and the writing of the merged folder on another. The view shows
// the entries, asks the user the questions before a merge with what this tells it, and shows the
// summary lines this hands it.
class FolderMergeController : public QObject
{
    Q_OBJECT
public:
    // Which entries the view shows.
    enum class RowFilter { All, Conflicts, Changed, Added, Deleted };

    explicit FolderMergeController(QObject* parent = nullptr);
    ~FolderMergeController() override;

    static bool passes(RowFilter filter, FolderMergeStatus status);
    // Whether an entry of `status` has a version on each side worth merging by hand.
    static bool opensThreeWayMerge(FolderMergeStatus status);

    bool isComparing() const { return compareRun.isRunning(); }
    bool isMerging() const { return mergeRun.isRunning(); }
    bool isBusy() const { return isComparing() || isMerging(); }

    // Drops the entries and starts comparing `roots`; a compare still going is dropped with its
    // result. False, with nothing running, when a path is empty.
    bool compare(const FolderMergeRoots& roots);
    // Asks the compare and the writing going to stop; a compare result already on its way is
    // dropped as well.
    void requestCancel();

    // Empty while a compare goes; they change only in compare() (emptied) and when it ends.
    const QList<FolderMergeEntry>& entries() const { return mergeEntries; }
    int conflictCount() const { return conflicts; }
    // Of the conflicts, those with a version or a folder above it that could not be read.
    int unreadableConflictCount() const { return unreadableConflicts; }
    // The folders the entries were found in: the merge and the three-way merges read those,
    // whatever the view's fields say since.
    const FolderMergeRoots& comparedRoots() const { return roots; }
    // The three versions of the entry at `index` when it opens in a three-way merge: a changed
    // path whose every version is a file.
    bool threeWayPaths(int index, FolderMergeRoots* paths) const;

    // The compared folder that `output` is, lies in or holds; empty when there is none. Written
    // into a compared folder, the merge would replace the very files it reads from.
    QString overlappingRoot(const QString& output) const;
    // Whether `output` holds anything, hidden entries included: the merge deletes nothing, so
    // what it held would stay beside the merged files and pass for part of them.
    static bool holdsEntries(const QString& output);
    // Writes the merged entries into `output`; false, doing nothing, without entries or while a
    // run goes.
    bool startMerge(const QString& output);

signals:
    // A compare or a merge began or ended.
    void runningChanged();
    // A line for the summary: the state of the run going, or what the last one found.
    void summaryChanged(const QString& summary);
    // A compare ended with entries for `roots`.
    void compared(const FolderMergeRoots& roots);
    void mergeFinished(const MergedFolderOutcome& outcome);

private:
    void onCompared(const FolderMergeRoots& found, FolderMergeResult result);

    QList<FolderMergeEntry> mergeEntries;
    int conflicts = 0;
    int unreadableConflicts = 0;
    FolderMergeRoots roots;
    // Cancel was asked during the current compare: a result that was already on its way when
    // the run saw the flag is dropped as well.
    bool compareCancelled = false;
    // Last, so that they are destroyed first: they stop their runs and wait for them.
    BackgroundRun mergeRun;
    BackgroundRun compareRun;
};
