// Options pushed into the text compare tab: the built-in and stored presets, and the options of
// a reopened session.

#include "text/TextCompareWidget.h"

#include "diff/TextOptionsStore.h"
#include "session/OptionsJson.h"

#include <QLineEdit>

void TextCompareWidget::applyPreset(const QString& id)
{
    settings.leftPath = leftPathEdit->text().trimmed();
    settings.rightPath = rightPathEdit->text().trimmed();
    if (applyTextPresetByName(id, &settings))
        applySettingsToView();
}

// The next compare runs under them; the caller starts it.
void TextCompareWidget::applySessionJson(const QJsonObject& options)
{
    TextSessionSettings restored = settings;
    if (options.isEmpty() || !textSessionSettingsFromJson(options, &restored))
        return;
    settings = restored;
    showSettings();
}

void TextCompareWidget::applySettingsToView()
{
    showSettings();
    if (!leftPathEdit->text().trimmed().isEmpty() || !rightPathEdit->text().trimmed().isEmpty())
        onCompare();
}

void TextCompareWidget::showSettings()
{
    settings.deriveIgnoreFlags();
    if (!settings.leftPath.isEmpty())
        leftPathEdit->setText(settings.leftPath);
    if (!settings.rightPath.isEmpty())
        rightPathEdit->setText(settings.rightPath);
    leftPathEdit->setReadOnly(settings.leftReadOnly);
    rightPathEdit->setReadOnly(settings.rightReadOnly);
    applyEditLock();
    syncMinorButton();
    // The format bars stay as they are: the options that reach the tab here never change a
    // side's file type, encoding or line ending.
}
