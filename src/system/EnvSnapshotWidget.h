#pragma once

#include "system/SnapshotCompareFrame.h"

// The tool of an "env" tab: environment variables, live or from ".sqenv" snapshots, compared.
// Values of variables whose names say they are secret are not shown, though they are compared.
class EnvSnapshotWidget : public SnapshotCompareFrame
{
    Q_OBJECT
public:
    explicit EnvSnapshotWidget(QWidget* parent = nullptr);

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

protected:
    QString shownValue(const QString& key, const QString& value) const override;
    bool holdsSecrets(const SnapshotValues& values) const override;
};
