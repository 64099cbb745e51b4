#pragma once

#include "core/CancelFlag.h"
#include "core/Side.h"
#include "folder/FileOperations.h"
#include "folder/FolderListing.h"
#include "folder/SyncPlan.h"

#include <QList>
#include <QString>

#include <functional>

class RunProgress;

// Carrying out a confirmed sync plan, off the GUI thread. Each step checks on disk that its side
// is still as the analysis saw it before it replaces or removes anything, so a file changed since
// then is never lost; a step that cannot run fails with its reason and the run goes on. Paths are
// handed to the system as the bytes the listing read, so names that are not UTF-8 work too.

// What one step came to.
struct SyncStepOutcome {
    int index = -1; // into the plan
    bool ok = false;
    QString reason; // why it failed; empty on success
    // A cancel stopped it before it was through: neither done nor failed, its target as it was.
    bool notDone = false;
};

struct SyncRunOutcome {
    QList<SyncStepOutcome> steps; // in the order they ran
    int succeeded = 0;
    int failed = 0; // steps, and entries the listing left out that failed to come with a new folder
    // Steps a cancel stopped or kept from starting.
    int notDone = 0;
    bool cancelled = false;
    // The cancel came after every step had finished: it stopped nothing.
    bool cancelledWhenDone = false;
    // Why each entry the listing left out failed to come with the folder it lies in.
    QStringList unlistedFailures;
    // What the run left as it was because the listing did not show it, and what it cleared away.
    RunNotes notes;
};

// Takes the steps settled since the last call, in plan order, while the run goes on.
using SyncStepsSink = std::function<void(const QList<SyncStepOutcome>& steps)>;

// What a run holds the disk to besides the plan.
struct SyncRunChecks {
    // The roots' identities when the analysis began (entryIdentityAt); a root that is no longer
    // that folder (a link pointed elsewhere, a folder renamed away or put in its place) fails
    // every step from then on. Zero: not checked.
    PerSide<FolderIdentity> roots;
    // Called before each copied file's commit, with its target (listedTargetCheck), on the thread
    // that puts its batch in place.
    BeforeCommit beforeCommit;
    // Called with the source once each copied file's bytes are read, before the copy checks that
    // the source stayed as it was meanwhile (startPathCopy).
    AfterContent afterContent;
};

// Runs the steps of `plan`, made for `direction`, listed in `indices` (the shown, non-Skip rows),
// in plan order. The cancel flag is read between steps and inside a large file, and every file is
// either old or new; a new one is whole, copied from a source that stayed as it was meanwhile. The
// steps a cancel stops or keeps from starting settle as not done, never as failed. A folder the
// run makes gets everything its source holds that the listing left out (dot-named entries, links
// that lead nowhere) and its source's mode. Every folder present on both sides, on each side the
// direction copies to (or a step copies to), gets the links that lead nowhere it lacks, as rsync -a brings them, whether or not the run writes anything else there;
// what is left alone in it is counted in the notes. A file is replaced only while it is still as
// the analysis listed it, checked again right before its new content takes its place; after a
// cancel no copy takes its target's place, a finished one waiting for that included, but for a
// batch already handed over to be synced and put in place, whose steps say what became of them. Folders the
// run creates take their source folder's modification time once everything in them is written.
// Settled steps go to `settled` (when given) as the run goes: the first at once, then in batches,
// at most one per RunProgress::kMinIntervalMs, the last before the run returns.
SyncRunOutcome runSyncPlan(const QList<SyncPlanItem>& plan, SyncDirection direction, const QList<int>& indices,
                           const QString& leftRoot, const QString& rightRoot,
                           const CancelFlag* cancel, RunProgress* progress,
                           const SyncStepsSink& settled = {}, const SyncRunChecks& checks = {});
