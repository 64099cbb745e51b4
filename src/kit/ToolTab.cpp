#include "kit/ToolTab.h"

bool ToolTab::fillWithoutStarting(const SessionTabEntry&)
{
    return false;
}

void ToolTab::recordFinishedRuns(QObject*, const RunRecorder&) {}

void ToolTab::switchEditing(bool) {}

bool ToolTab::canRunEditCommand(EditCommand) const
{
    return false;
}

void ToolTab::runEditCommand(EditCommand) {}
