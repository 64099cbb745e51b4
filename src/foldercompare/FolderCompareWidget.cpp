#include "foldercompare/FolderCompareWidget.h"

#include "core/Translate.h"
#include "folder/FolderSettingsStore.h"

#include <QLineEdit>
#include <QPushButton>

FolderCompareWidget::FolderCompareWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    leftPathEdit = addPathRow(trText("Left:"), trText("Left folder path..."));
    rightPathEdit = addPathRow(trText("Right:"), trText("Right folder path..."));
    connect(addButton(trText("Compare")), &QPushButton::clicked, this,
            &FolderCompareWidget::applyPathsAndLoad);
    loadFolderDefaults(&settings);
    leftPathEdit->setReadOnly(settings.leftReadOnly);
    rightPathEdit->setReadOnly(settings.rightReadOnly);
}

bool FolderCompareWidget::applyPathsAndLoad()
{
    showNotAvailable();
    return false;
}
