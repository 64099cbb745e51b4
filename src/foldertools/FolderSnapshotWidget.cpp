/*
 * Sets up two path rows and a Compare button; a click, like a direct call of onCompare, ends in
 * the not-available notice without reading either path.
 */
#include "foldertools/FolderSnapshotWidget.h"

#include "core/Translate.h"

#include <QLineEdit>
#include <QPushButton>

FolderSnapshotWidget::FolderSnapshotWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    leftPathEdit = addPathRow(trText("Left   (folder or .sqsnapshot):"));
    rightPathEdit = addPathRow(trText("Right(folder or .sqsnapshot):"));
    connect(addButton(trText("Compare")), &QPushButton::clicked, this, &FolderSnapshotWidget::onCompare);
}

void FolderSnapshotWidget::onCompare()
{
    showNotAvailable();
}
