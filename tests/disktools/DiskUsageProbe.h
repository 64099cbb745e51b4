#pragma once

// What the disk usage tests need besides the tool's public face: its fields, tree and status,
// reached through the friend class below.

#include "disktools/DiskUsageModel.h"
#include "disktools/DiskUsageWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>

class DiskUsageProbe
{
public:
    explicit DiskUsageProbe(const DiskUsageWidget& widget) : w(widget) { }

    QLineEdit* folderEdit() const { return w.folderEdit; }
    QTreeView* usageTree() const { return w.usageTree; }
    DiskUsageModel* usageModel() const { return w.usageModel; }
    QSpinBox* maxDepthSpin() const { return w.maxDepthSpin; }
    QCheckBox* showFilesCheck() const { return w.showFilesCheck; }
    QLabel* statusLabel() const { return w.statusLabel; }
    QProgressBar* progressBar() const { return w.progressBar; }
    QPushButton* scanButton() const { return w.scanButton; }
    QPushButton* cancelButton() const { return w.cancelButton; }

private:
    const DiskUsageWidget& w;
};
