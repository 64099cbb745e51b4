#pragma once

#include "system/SnapshotCompareFrame.h"

// The tool of a "startup" tab: the items started at log-in, live or from ".sqstartup"
// snapshots, compared by what they run and whether they are enabled. The list names each item
// and shows its command.
class StartupSnapshotWidget : public SnapshotCompareFrame
{
    Q_OBJECT
public:
    explicit StartupSnapshotWidget(QWidget* parent = nullptr);

    // What the main window knows of the tool (ToolTab).
    QString toolKind() const override;
    void recordFinishedRuns(QObject* context, const RunRecorder& record) override;

protected:
    QString shownValue(const QString& key, const QString& value) const override;
    QString shownKey(const SnapshotRow& row) const override;
    bool holdsSecrets(const SnapshotValues& values) const override;
};
