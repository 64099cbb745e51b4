/*
 * Compares two folders on a worker, keeps the resulting plan of copies and deletes for the user to
 * adjust, and runs the confirmed part of it on a second worker. Control goes from `analyse` to
 * `onAnalysed`, then from `runQuestion` through the caller's confirmation to `startSync`, and ends
 * in `onSynced`. Steps travel as indices into `syncPlan`, so a question must be answered against
 * the plan it was asked about. While `syncing` is set, a new analysis and any change of action are
 * refused, which keeps those indices true until the run has reported.
 */
#include "foldersync/engine/FolderSyncController.h"

#include "core/CountText.h"
#include "core/FileSystemName.h"
#include "core/Translate.h"
#include "folder/FileOperations.h"
#include "folder/FolderEngine.h"
#include "foldersync/engine/FolderSyncRun.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>

namespace {

// Without a slash `lastIndexOf` gives -1, so `mid(0)` returns the whole name; "src/a.cpp" has its
// slash at 3 and gives `mid(4)`, "a.cpp".
QString lastComponent(const QString& name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

// For steps that succeeded. The default branch words everything else as a deletion on the left, so
// a skipped row must not be passed in; `runSyncPlan` reports none.
QString stepLine(const SyncPlanItem& item)
{
    const QString name = oneLineFileSystemName(item.name);
    switch (item.action) {
    case SyncAction::CopyToRight:
        return QStringLiteral("  → %1").arg(name);
    case SyncAction::CopyToLeft:
        return QStringLiteral("  ← %1").arg(name);
    case SyncAction::DeleteRight:
        return trText("  × Deleted on right: %1").arg(name);
    default:
        return trText("  × Deleted on left: %1").arg(name);
    }
}

} // namespace

// What an analysis hands back: the rows, or why the roots could not be read.
struct FolderSyncController::Analysis {
    PerSide<QString> typed;        // the roots as typed, which the plan is made of
    PerSide<FolderIdentity> roots; // the folders listed, taken before the listing
    QList<FolderDiffItem> rows;
    // Empty when both roots could be listed. When it is set, `rows` is empty, as the work returns
    // before it compares anything.
    QString error;
    bool cancelled = false;
};

FolderSyncController::FolderSyncController(QObject* parent)
    : QObject(parent)
{
}

FolderSyncController::~FolderSyncController() = default;

void FolderSyncController::analyse(const PerSide<QString>& paths)
{
    // The running sync reports its steps by index, and a new plan would put other rows under those
    // numbers.
    if (syncing)
        return;
    if (paths[Side::Left].isEmpty() || paths[Side::Right].isEmpty()) {
        log(trText("Enter folder paths on both sides."));
        return;
    }
    // Checked before the worker starts, so a mistyped path is answered at once and the present
    // plan stays. The first missing folder ends the check: with both missing, one line is logged.
    for (const Side side : kBothSides) {
        if (!onDisk(paths[side]).isDir) {
            log((side == Side::Left ? trText("Left folder does not exist: %1")
                                    : trText("Right folder does not exist: %1"))
                    .arg(readableFileSystemName(paths[side])));
            return;
        }
    }
    log(trText("Scanning folders…"));
    PerSide<QString> folders;
    for (const Side side : kBothSides)
        folders[side] = absoluteFolderPath(paths[side]);
    analysisRun.start(
        this,
        [folders, paths, counts = analysisCounts.start()](const CancelFlag& cancel) {
            Analysis analysis;
            analysis.typed = paths;
            // An unreadable root would list as empty, and every entry of the other side would
            // then be planned as one-sided: a copy over it or a delete of all of it.
            for (const Side side : kBothSides) {
                // These entries are dropped. The listing is done to learn whether the root can be
                // read and to record which folder it was.
                QList<ListedEntry> entries;
                if (!listFolder(folders[side], &entries, &analysis.roots[side])) {
                    analysis.error = trText("The folder cannot be read: %1 (%2)")
                                         .arg(readableFileSystemName(folders[side]), folderListingError(folders[side]));
                    return analysis;
                }
            }
            analysis.rows = compareFolderTree(folders[Side::Left], folders[Side::Right], QString(),
                                              CompareMethod::Rules, &cancel, 0, {}, counts.get());
            // Read after the comparison, since a cancel may have cut `rows` short. A cancel that
            // comes just as the last row is done also discards the result.
            analysis.cancelled = isCancelled(&cancel);
            return analysis;
        },
        [this](const Analysis& analysis) { onAnalysed(analysis); });
    emit busyChanged();
}

void FolderSyncController::requestCancel()
{
    // The two runs do not overlap: `analyse` refuses while a sync goes on and `startSync` while an
    // analysis does.
    if (analysisRun.isRunning()) {
        analysisRun.requestCancel();
        log(trText("Cancelling analysis…"));
    } else if (syncing) {
        syncRun.requestCancel();
        log(trText("Cancelling sync…"));
    }
}

void FolderSyncController::onAnalysed(const Analysis& analysis)
{
    analysisCounts.finish();
    emit busyChanged();
    // Nothing has been assigned yet, so after a cancel or an error the earlier plan, its direction
    // and its roots are still there together.
    if (analysis.cancelled) {
        log(trText("Analysis cancelled."));
        return;
    }
    if (!analysis.error.isEmpty()) {
        log(analysis.error);
        return;
    }
    // The roots go with their plan: a run works in the folders it was made of.
    syncPlan = buildSyncPlan(analysis.rows, syncDirection);
    // Kept apart from `syncDirection`, which the user may change afterwards without analysing
    // again; the run must use the direction its plan was built for.
    planDirection = syncDirection;
    roots = analysis.typed;
    analysedRoots = analysis.roots;
    emit planChanged();
    // Emitted a second time because a slot that read `hasPlan()` at the first emission still saw
    // the old plan.
    emit busyChanged();
    emit analysed(roots[Side::Left], roots[Side::Right]);
    log(trText("Scan complete. %1 item(s) to sync.").arg(syncPlan.size()));
}

bool FolderSyncController::isLocked(const SyncPlanItem& item)
{
    return !item.error.isEmpty() || !item.insideLink.isEmpty() || !item.insideConflict.isEmpty();
}

// `conflict` stays on the row when the user picks an action, so a row set to copy stops being a
// conflict and becomes one again when set back to Skip.
bool FolderSyncController::isConflict(const SyncPlanItem& item)
{
    return !item.conflict.isEmpty() && item.action == SyncAction::Skip;
}

bool FolderSyncController::setAction(const QList<int>& indices, SyncAction action)
{
    if (syncing)
        return false;
    for (const int index : indices) {
        // Indices outside the plan are passed over, as locked rows are. The result is still true:
        // false means only that a sync is running. No signal is emitted, so the caller refreshes
        // its own view.
        if (index < 0 || index >= syncPlan.size())
            continue;
        SyncPlanItem& item = syncPlan[index];
        // What lies below a folder that could not be read is unknown, and what lies behind a link
        // goes with the link: nothing runs there.
        if (!isLocked(item))
            item.action = action;
    }
    return true;
}

void FolderSyncController::setNameFilter(const QString& filter)
{
    // Only whether this is empty matters here: it tells a text without masks from one whose masks
    // were all turned down.
    QStringList refused;
    nameFilter = FolderNameFilter::parse(filter, &refused);
    // A text that holds no mask at all (only separators) has always shown every row here; one
    // whose every mask is refused shows no file, so that a mistyped filter never lets the sync
    // run what it was meant to leave out.
    if (nameFilter.patterns.isEmpty() && refused.isEmpty())
        nameFilter = FolderNameFilter();
}

// Matches the last component alone, so "*.cpp" passes "src/a.cpp" whatever its folder is called.
// `runQuestion` uses the same test, so a row that is not shown is not run.
bool FolderSyncController::isShown(const SyncPlanItem& item) const
{
    return item.isDir || nameFilter.passes(lastComponent(item.name));
}

void FolderSyncController::ActionCounts::add(const SyncPlanItem& item)
{
    switch (item.action) {
    case SyncAction::CopyToRight:
        ++copyToRight;
        break;
    case SyncAction::CopyToLeft:
        ++copyToLeft;
        break;
    case SyncAction::DeleteRight:
    case SyncAction::DeleteLeft:
        ++deletions;
        break;
    default:
        ++skipped;
        // A conflict is counted twice, once as skipped and once here, so the copies, deletions and
        // skipped rows alone add up to the number of rows added.
        conflicts += isConflict(item) ? 1 : 0;
        break;
    }
}

FolderSyncController::ActionCounts FolderSyncController::counts(bool wholePlan) const
{
    ActionCounts counts;
    for (const SyncPlanItem& item : syncPlan) {
        if (wholePlan || isShown(item))
            counts.add(item);
    }
    return counts;
}

QString FolderSyncController::RunQuestion::hiddenText() const
{
    // The macro only marks the texts for translation; the literals themselves are handed to
    // `countText` together with the number.
    return countText(hiddenByFilter, QT_TRANSLATE_NOOP("Ombrelayne", "%1 action hidden by the name filter is left out."),
                     QT_TRANSLATE_NOOP("Ombrelayne", "%1 actions hidden by the name filter are left out."));
}

QString FolderSyncController::RunQuestion::countsText() const
{
    QString text = trText("Copies to the right: %1, copies to the left: %2, deletions: %3.")
                       .arg(actions.copyToRight)
                       .arg(actions.copyToLeft)
                       .arg(actions.deletions);
    if (actions.conflicts > 0)
        text += QLatin1Char('\n') + conflictsText();
    return text;
}

QString FolderSyncController::RunQuestion::conflictsText() const
{
    return countText(actions.conflicts, QT_TRANSLATE_NOOP("Ombrelayne", "%1 conflict is left alone."),
                     QT_TRANSLATE_NOOP("Ombrelayne", "%1 conflicts are left alone."));
}

// Sorts each row by action, lock and filter. With the filter "*.cpp", a copy of a.cpp becomes a
// step, a copy of b.h raises `hiddenByFilter` to 1, and a conflict on c.cpp is counted in
// `actions` without becoming a step.
FolderSyncController::RunQuestion FolderSyncController::runQuestion() const
{
    RunQuestion question;
    for (int index = 0; index < syncPlan.size(); ++index) {
        const SyncPlanItem& item = syncPlan.at(index);
        // An unreadable row is locked, so it cannot be in `steps` too, and joining the two lists
        // in `startSync` gives no duplicates. One behind a link is left out, as the link is
        // handled as a single entry.
        if (!item.error.isEmpty() && item.insideLink.isEmpty() && isShown(item))
            question.unreadable << index;
        const bool runs = item.action != SyncAction::Skip && !isLocked(item);
        if (runs && !isShown(item))
            ++question.hiddenByFilter;
        if (!isShown(item) || !(runs || isConflict(item)))
            continue;
        if (runs)
            question.steps << index;
        // Reached by conflicts as well as by steps, so `actions.skipped` and `actions.conflicts`
        // can be above zero although no such row runs.
        question.actions.add(item);
    }
    return question;
}

bool FolderSyncController::startSync(const RunQuestion& question)
{
    // Unreadable rows alone do not start a run; there must be at least one real step.
    if (syncing || analysisRun.isRunning() || question.steps.isEmpty())
        return false;
    syncing = true;
    runConflicts = question.actions.conflicts;
    // An unreadable folder's row settles as failed in its place in the plan.
    QList<int> steps = question.steps + question.unreadable;
    // Joining [1, 4] and [2] gives [1, 4, 2], and sorting restores plan order. The run relies on
    // it: removing a folder settles the fate of the rows below it, which they report when their
    // turn comes.
    std::sort(steps.begin(), steps.end());
    // The step total includes the unreadable rows, since they settle too. The byte total is summed
    // below from the real steps, using the sizes found by the analysis.
    syncFigures = {0, steps.size(), 0, 0};
    for (const int index : question.steps)
        syncFigures.bytesTotal += copiedBytes(index);
    emit busyChanged();
    log(trText("Starting sync…"));
    if (question.hiddenByFilter > 0)
        log(question.hiddenText());
    // The steps are logged as they settle, in batches, through queued calls to the application
    // object like the progress and the result, so they arrive in order and before the result;
    // none arrives once the controller is gone.
    const QPointer<FolderSyncController> self(this);
    // Called on the worker, which only queues the inner lambda; `self` is tested and used on the
    // application object's thread.
    SyncStepsSink showSteps = [self](const QList<SyncStepOutcome>& steps) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, steps] {
                if (self && self->syncing) {
                    self->syncFigures.entriesDone += steps.size();
                    // A failed step counts as an entry done but adds no bytes: of copies of 100,
                    // 200 and 300 bytes where the second fails, 400 of 600 are reported.
                    for (const SyncStepOutcome& step : steps)
                        self->syncFigures.bytesDone += step.ok ? self->copiedBytes(step.index) : 0;
                    emit self->runCounted(self->syncFigures);
                    emit self->syncProgress(runPercent(self->syncFigures));
                    const QStringList lines = self->stepLines(steps);
                    if (!lines.isEmpty())
                        emit self->logged(lines);
                }
            },
            Qt::QueuedConnection);
    };
    // The progress follows the settled steps' figures, bytes first: a count of entries says
    // little of a run whose time goes to a few large files.
    syncRun.start(
        this,
        [plan = syncPlan, direction = planDirection, steps, left = absoluteFolderPath(roots[Side::Left]),
         right = absoluteFolderPath(roots[Side::Right]), checks = SyncRunChecks{analysedRoots, {}, {}},
         showSteps](const CancelFlag& cancel) {
            // Works on copies captured at the start, so the worker does not touch the controller's
            // members. The progress argument is null because `showSteps` already brings the
            // figures back.
            return runSyncPlan(plan, direction, steps, left, right, &cancel, nullptr, showSteps, checks);
        },
        [this](const SyncRunOutcome& outcome) { onSynced(outcome); });
    return true;
}

// Takes the size from the side copied from: the left one for a copy to the right. A negative size
// counts as 0, so it cannot lower the total, and folders add nothing.
qint64 FolderSyncController::copiedBytes(int index) const
{
    if (index < 0 || index >= syncPlan.size())
        return 0;
    const SyncPlanItem& item = syncPlan.at(index);
    if (item.isDir)
        return 0;
    if (item.action == SyncAction::CopyToRight)
        return qMax<qint64>(0, item.size[Side::Left]);
    if (item.action == SyncAction::CopyToLeft)
        return qMax<qint64>(0, item.size[Side::Right]);
    return 0;
}

QStringList FolderSyncController::stepLines(const QList<SyncStepOutcome>& steps) const
{
    QStringList lines;
    lines.reserve(steps.size());
    for (const SyncStepOutcome& step : steps) {
        // The closing line counts what the cancel stopped; it failed nothing.
        if (step.notDone)
            continue;
        // Needs no range check, because `runSyncPlan` passes over indices outside the plan and the
        // plan cannot be replaced during the run.
        const SyncPlanItem& item = syncPlan.at(step.index);
        if (step.ok) {
            lines << stepLine(item);
            continue;
        }
        // Tested before the action, since nothing was copied or deleted for such a row and either
        // wording below would mislead.
        if (!item.error.isEmpty()) {
            lines << trText("  ✗ Cannot be read: %1").arg(oneLineFileSystemName(item.name));
            lines << QStringLiteral("      %1").arg(oneLineFileSystemName(step.reason));
            continue;
        }
        const bool copy = item.action == SyncAction::CopyToRight || item.action == SyncAction::CopyToLeft;
        lines << (copy ? trText("  ✗ Copy failed: %1") : trText("  ✗ Delete failed: %1"))
                     .arg(oneLineFileSystemName(item.name));
        lines << QStringLiteral("      %1").arg(oneLineFileSystemName(step.reason));
    }
    return lines;
}

void FolderSyncController::onSynced(const SyncRunOutcome& outcome)
{
    QStringList lines;
    // These failures come from entries the listing did not show, so they have no step and
    // `stepLines` could not report them. `outcome.failed` already includes them.
    for (const QString& reason : outcome.unlistedFailures)
        lines << trText("  ✗ Copy failed: %1").arg(oneLineFileSystemName(reason));
    lines << outcome.notes.lines();
    if (outcome.cancelled) {
        lines << (outcome.failed > 0 ? trText("Sync cancelled: %1 done, %2 failed, %3 not done")
                                           .arg(outcome.succeeded)
                                           .arg(outcome.failed)
                                           .arg(outcome.notDone)
                                     : trText("Sync cancelled: %1 done, %2 not done").arg(outcome.succeeded).arg(outcome.notDone));
    } else {
        if (outcome.cancelledWhenDone)
            lines << trText("The cancel came after every step had finished.");
        // Uses the number of conflicts confirmed at the start, as the outcome itself carries none.
        lines << (runConflicts > 0 ? trText("Sync complete. Success: %1, failed: %2, conflicts left alone: %3")
                                         .arg(outcome.succeeded)
                                         .arg(outcome.failed)
                                         .arg(runConflicts)
                                   : trText("Sync complete. Success: %1, failed: %2").arg(outcome.succeeded).arg(outcome.failed));
    }
    emit logged(lines);
    // Cleared only after the closing lines are out, and before the signals, so their slots find
    // the controller idle. The plan keeps the rows as they were run until another analysis
    // replaces it.
    syncing = false;
    emit busyChanged();
    emit syncFinished();
}
