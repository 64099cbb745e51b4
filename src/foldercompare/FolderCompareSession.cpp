// The folder compare as a tab of the main window: its session is its two roots and its options,
// with the names excluded from and ignored in the view. Its runs are recorded when they start,
// by the window, so it records no finished run here.

#include "foldercompare/FolderCompareWidget.h"

#include "kit/FieldText.h"
#include "session/OptionsJson.h"
#include "session/SessionCapture.h"
#include "session/SessionTabEntry.h"
#include "session/SessionTypes.h"

QString FolderCompareWidget::toolKind() const
{
    return QLatin1String(SessionType::Folder);
}

bool FolderCompareWidget::captureSession(SessionCapture* capture) const
{
    *capture = {trimmedText(leftPathEdit), trimmedText(rightPathEdit), QString(),
                folderSessionSettingsToJson(sessionSettings(), excludedNameSet().values(), ignoredNameSet().values())};
    return true;
}

void FolderCompareWidget::restoreSession(const SessionTabEntry& record)
{
    applySessionJson(record.options);
    leftPathEdit->setText(record.leftPath);
    rightPathEdit->setText(record.rightPath);
    applyPathsAndLoad();
}
