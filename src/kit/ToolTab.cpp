/*
 * Gives the optional parts of a tool's tab their defaults, which ignore their arguments and do
 * nothing, so a tool overrides just what it supports; false tells the caller the request was not
 * taken up.
 */
#include "kit/ToolTab.h"

bool ToolTab::fillWithoutStarting(const SessionTabEntry&)
{
    return false;
}

void ToolTab::showStatus(const QString&) {}

void ToolTab::recordFinishedRuns(QObject*, const RunRecorder&) {}

bool ToolTab::writeReportWhenDone(QObject*, const QString&, const ReportDone&)
{
    return false;
}

void ToolTab::logRoutedDrop(const QString&) {}

void ToolTab::takeRoutedDrop(const QMimeData*, QPoint) {}

void ToolTab::switchEditing(bool) {}

bool ToolTab::canRunEditCommand(EditCommand) const
{
    return false;
}

void ToolTab::followEditState(QObject*, const std::function<void()>&) {}

void ToolTab::runEditCommand(EditCommand) {}
