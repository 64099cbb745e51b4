/*
 * Builds a folder row with a Scan button; the button and setPath both end in onScan, which shows
 * the not-available notice whatever the field holds.
 */
#include "foldertools/DiskUsageWidget.h"

#include "core/Translate.h"

#include <QLineEdit>
#include <QPushButton>

DiskUsageWidget::DiskUsageWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    folderEdit = addPathRow(trText("Folder:"), trText("Choose or drop a folder…"));
    connect(addButton(trText("Scan")), &QPushButton::clicked, this, &DiskUsageWidget::onScan);
}

void DiskUsageWidget::setPath(const QString& path)
{
    folderEdit->setText(path);
    onScan();
}

void DiskUsageWidget::onScan()
{
    showNotAvailable();
}
