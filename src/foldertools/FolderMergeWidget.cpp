#include "foldertools/FolderMergeWidget.h"

#include "core/Translate.h"

#include <QLineEdit>
#include <QPushButton>

FolderMergeWidget::FolderMergeWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    basePathEdit = addPathRow(trText("Base:"));
    leftPathEdit = addPathRow(trText("Left:"));
    rightPathEdit = addPathRow(trText("Right:"));
    connect(addButton(trText("Compare")), &QPushButton::clicked, this, &FolderMergeWidget::onCompare);
}

void FolderMergeWidget::onCompare()
{
    showNotAvailable();
}
