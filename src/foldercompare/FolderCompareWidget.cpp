#include "foldercompare/FolderCompareWidget.h"

#include "core/Translate.h"
#include "folder/FolderSettingsStore.h"
#include "session/OptionsJson.h"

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

void FolderCompareWidget::applySessionJson(const QJsonObject& options)
{
    FolderSessionSettings restored = settings;
    QStringList excluded(excludedNames.cbegin(), excludedNames.cend());
    QStringList ignored(ignoredNames.cbegin(), ignoredNames.cend());
    if (options.isEmpty() || !folderSessionSettingsFromJson(options, &restored, &excluded, &ignored))
        return;
    settings = restored;
    excludedNames = QSet<QString>(excluded.cbegin(), excluded.cend());
    ignoredNames = QSet<QString>(ignored.cbegin(), ignored.cend());
    leftPathEdit->setReadOnly(settings.leftReadOnly);
    rightPathEdit->setReadOnly(settings.rightReadOnly);
}

bool FolderCompareWidget::applyPathsAndLoad()
{
    showNotAvailable();
    return false;
}
