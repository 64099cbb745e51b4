#include "foldertools/FolderSyncWidget.h"

#include "core/Translate.h"
#include "foldertools/DropLineEdit.h"

#include <QPushButton>

FolderSyncWidget::FolderSyncWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    leftPathEdit = addRow(trText("Left:"), new DropLineEdit(DropLineEdit::Takes::Folder, this));
    rightPathEdit = addRow(trText("Right:"), new DropLineEdit(DropLineEdit::Takes::Folder, this));
    connect(addButton(trText("Analyze")), &QPushButton::clicked, this, &FolderSyncWidget::onAnalyze);
}

void FolderSyncWidget::onAnalyze()
{
    showNotAvailable();
}
