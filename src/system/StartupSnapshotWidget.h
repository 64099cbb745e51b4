#pragma once

#include "system/SnapshotCompareFrame.h"

// The tool of a "startup" tab: the items started at log-in, live or from ".sqstartup"
// snapshots, compared.
class StartupSnapshotWidget : public SnapshotCompareFrame
{
    Q_OBJECT
public:
    explicit StartupSnapshotWidget(QWidget* parent = nullptr);
};
