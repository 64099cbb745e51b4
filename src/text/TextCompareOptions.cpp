// Options pushed into the text compare tab: the built-in and stored presets, the options of a
// reopened session and the session settings dialog.

#include "text/TextCompareWidget.h"

#include "core/Translate.h"
#include "diff/TextFormatChoices.h"
#include "kit/FieldText.h"
#include "session/OptionsJson.h"
#include "session/TextOptionsStore.h"
#include "text/TextCompareFormats.h"
#include "text/TextComparePanes.h"
#include "text/TextSessionSettingsDialog.h"
#include "textview/SyntaxNames.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopedValueRollback>

// The next compare runs under them; the caller starts it.
void TextCompareWidget::applySessionJson(const QJsonObject& options)
{
    TextSessionSettings restored = compare.settings();
    if (options.isEmpty() || !textSessionSettingsFromJson(options, &restored))
        return;
    compare.settings() = restored;
    showSettings();
}

void TextCompareWidget::onSessionSettings(int initialTabIndex)
{
    TextSessionSettings& settings = compare.settings();
    settings.path[Side::Left] = fieldText(pathEdit(Side::Left));
    settings.path[Side::Right] = fieldText(pathEdit(Side::Right));
    TextSessionSettingsDialog dialog(settings, this, initialTabIndex);
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings = dialog.settings();
    for (const QString& path : {settings.path[Side::Left], settings.path[Side::Right]}) {
        if (!path.isEmpty())
            addRecentTextFile(path);
    }
    const SettingsScope scope = dialog.scope();
    QString error;
    // The options still apply to this tab; only keeping them for later failed.
    if ((scope.keep == SettingsScope::Keep::AsDefaults && !saveTextDefaults(settings, &error))
        || (scope.keep == SettingsScope::Keep::AsPreset && !saveTextPreset(scope.preset, settings, &error))) {
        const auto asking = questions.holdOpen();
        QMessageBox::warning(this, trText("Settings not saved"), error);
    }
    formats->applyOptions(settings, {pathEdit(Side::Left)->text().trimmed(), pathEdit(Side::Right)->text().trimmed()});
    // A compare still going is cancelled and followed by one with the new options; a new
    // compare asks first when a side has unsaved edits.
    if (compare.isRunning())
        compare.setRerunPending();
    applySettingsToView();
}

void TextCompareWidget::applySettingsToView()
{
    showSettings();
    if (!fieldText(pathEdit(Side::Left)).isEmpty() || !fieldText(pathEdit(Side::Right)).isEmpty())
        onCompare();
}

void TextCompareWidget::showSettings()
{
    TextSessionSettings& settings = compare.settings();
    settings.deriveIgnoreFlags();
    if (!settings.path[Side::Left].isEmpty())
        pathEdit(Side::Left)->setText(settings.path[Side::Left]);
    if (!settings.path[Side::Right].isEmpty())
        pathEdit(Side::Right)->setText(settings.path[Side::Right]);
    pathEdit(Side::Left)->setReadOnly(settings.readOnly[Side::Left]);
    pathEdit(Side::Right)->setReadOnly(settings.readOnly[Side::Right]);
    applyEditLock();
    syncMinorButton();
    // The format bars stay as they are: presets and reopened sessions never change a side's file
    // type, encoding or line ending, and the settings dialog sets them itself (TextCompareFormats::applyOptions).
}
