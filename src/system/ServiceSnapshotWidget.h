#pragma once

#include "system/SnapshotCompareFrame.h"

// The tool of a "service" tab: the system's services, live or from ".sqsvc" snapshots,
// compared by state and start mode.
class ServiceSnapshotWidget : public SnapshotCompareFrame
{
    Q_OBJECT
public:
    explicit ServiceSnapshotWidget(QWidget* parent = nullptr);

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;
};
