#pragma once

#include "core/CancelFlag.h"
#include "folder/SyncPlan.h"

#include <QList>
#include <QString>

class RunProgress;

// Carrying out a confirmed sync plan, off the GUI thread. Each step checks on disk that its side
// is still as the analysis saw it before it replaces or removes anything, so a file changed since
// then is never lost; a step that cannot run fails with its reason and the run goes on.

// What one step came to.
struct SyncStepOutcome {
    int index = -1; // into the plan
    bool ok = false;
    QString reason; // why it failed; empty on success
};

struct SyncRunOutcome {
    QList<SyncStepOutcome> steps; // in the order they ran
    int succeeded = 0;
    int failed = 0;
    bool cancelled = false;
};

// Runs the steps of `plan` listed in `indices` (the shown, non-Skip rows), in plan order. The
// cancel flag is read between steps, so every file is either old or new.
SyncRunOutcome runSyncPlan(const QList<SyncPlanItem>& plan, const QList<int>& indices,
                           const QString& leftRoot, const QString& rightRoot,
                           const CancelFlag* cancel, RunProgress* progress);
