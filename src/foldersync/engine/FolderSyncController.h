#pragma once

#include "core/BackgroundRun.h"
#include "core/RunCounts.h"
#include "core/Side.h"
#include "folder/FolderListing.h"
#include "folder/FolderViewFilter.h"
#include "folder/SyncPlan.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

struct SyncRunOutcome;
struct SyncStepOutcome;

// What the sync tool holds and does, without a window: the two roots, the direction, the plan an
// analysis makes and the actions the user sets on it, the name filter that picks the rows shown
// and run, and the two runs (the analysis and the sync itself) on worker threads. The view shows
// the plan and the log, asks the user the questions this hands it, and passes the answers back.
class FolderSyncController : public QObject
{
    Q_OBJECT
public:
    // How many of the plan's steps take each action.
    struct ActionCounts {
        int copyToRight = 0;
        int copyToLeft = 0;
        int deletions = 0; // on either side
        int skipped = 0;
        int conflicts = 0; // of the skipped: pairs a two-way sync leaves alone

        void add(const SyncPlanItem& item);
    };

    // What the user is asked before a run: how many steps it takes, and how many the name filter
    // leaves out. Nothing to ask when there are no steps.
    struct RunQuestion {
        QList<int> steps; // into the plan, in plan order
        int hiddenByFilter = 0;
        // The shown rows of folders that could not be read: nothing runs there, but a run counts
        // each as a failed step with its reason, so that it never says it did everything.
        QList<int> unreadable;
        // Of `steps`, by action, and the shown conflicts the run leaves alone.
        ActionCounts actions;
        // "N actions hidden by the name filter are left out."
        QString hiddenText() const;
        // The copies to each side and the deletions, and the conflicts where there are any.
        QString countsText() const;
        // "N conflicts are left alone."
        QString conflictsText() const;
    };

    explicit FolderSyncController(QObject* parent = nullptr);
    ~FolderSyncController() override;

    // The roots of the plan, as typed for the analysis that made it.
    const QString& root(Side side) const { return roots[side]; }
    SyncDirection direction() const { return syncDirection; }
    // Taken by the next analysis.
    void setDirection(SyncDirection direction) { syncDirection = direction; }

    bool isAnalysing() const { return analysisRun.isRunning(); }
    bool isSyncing() const { return syncing; }
    // Lists and compares the two folders on a worker and plans them for the direction; refused,
    // with the reason logged, while a sync runs or when a folder is not there.
    void analyse(const PerSide<QString>& paths);
    // Asks the analysis, or else the sync, to stop; its outcome still arrives and says so.
    void requestCancel();

    const QList<SyncPlanItem>& plan() const { return syncPlan; }
    bool hasPlan() const { return !syncPlan.isEmpty(); }
    // Sets `action` on the plan's steps at `indices`, but for those that never run (isLocked);
    // false while a sync runs, when the plan stays as it was confirmed.
    bool setAction(const QList<int>& indices, SyncAction action);
    // Rows that never run: a folder that could not be read, what lies behind a link, or below a
    // conflict.
    static bool isLocked(const SyncPlanItem& item);
    // A pair a two-way sync leaves alone, as long as the user sets no action on it.
    static bool isConflict(const SyncPlanItem& item);

    // The name filter ("*.cpp;*.h"); "", "*" and "*.*" show every row. Folders always show.
    void setNameFilter(const QString& filter);
    bool isShown(const SyncPlanItem& item) const;
    // Of the whole plan, or of the rows the name filter shows.
    ActionCounts counts(bool wholePlan) const;

    // The steps a run would take now, for the view to confirm.
    RunQuestion runQuestion() const;
    // Carries out the steps of `question` as confirmed; false, doing nothing, while a run goes or
    // when it has no steps.
    bool startSync(const RunQuestion& question);

signals:
    // A run began or ended.
    void busyChanged();
    // Lines for the log, in order.
    void logged(const QStringList& lines);
    // The plan was made again: the rows shown are to be rebuilt.
    void planChanged();
    // An analysis made the plan of these roots.
    void analysed(const QString& left, const QString& right);
    // How far the sync has come, in percent of the bytes to copy where there are any, else of
    // the steps.
    void syncProgress(int percent);
    // How far the analysis or the sync has come in entries (and for the sync, bytes copied): a
    // few times a second while either goes on.
    void runCounted(const RunCounts::Figures& figures);
    // The sync ended; its lines are logged.
    void syncFinished();

private:
    struct Analysis;

    void onAnalysed(const Analysis& analysis);
    void onSynced(const SyncRunOutcome& outcome);
    QStringList stepLines(const QList<SyncStepOutcome>& steps) const;
    // The bytes a step of the plan copies; none for a delete.
    qint64 copiedBytes(int index) const;
    void log(const QString& line) { emit logged({line}); }

    PerSide<QString> roots;
    // What the plan's roots were when they were analysed; a run works only in those folders.
    PerSide<FolderIdentity> analysedRoots;
    SyncDirection syncDirection = SyncDirection::LeftToRight;
    QList<SyncPlanItem> syncPlan;
    SyncDirection planDirection = SyncDirection::LeftToRight; // the one the plan was made for
    int runConflicts = 0; // the conflicts the running sync leaves alone
    FolderNameFilter nameFilter;
    // Set while a confirmed plan is being carried out: the plan stays as confirmed.
    bool syncing = false;
    // The analysis's figures, counted by its work; the sync's, from its steps as they settle.
    RunCountsWatch analysisCounts{this, [this](const RunCounts::Figures& figures) { emit runCounted(figures); }};
    RunCounts::Figures syncFigures;
    // Declared last, so that closing the tool stops both workers before anything else goes.
    BackgroundRun analysisRun;
    BackgroundRun syncRun;
};
