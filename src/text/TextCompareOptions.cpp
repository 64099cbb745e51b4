// Options pushed into the text compare tab: the built-in and stored presets, the options of a
// reopened session and the session settings dialog.

#include "text/TextCompareWidget.h"

#include "text/TextComparePanes.h"
#include "core/Translate.h"
#include "diff/TextFormatChoices.h"
#include "diff/TextOptionsStore.h"
#include "kit/FieldText.h"
#include "session/OptionsJson.h"
#include "text/TextSessionSettingsDialog.h"
#include "textview/SyntaxNames.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopedValueRollback>

namespace {

// The syntax id of a stored file type; empty for "Everything else", which leaves the type to
// the files' own suffixes.
QString syntaxIdOfFileType(const QString& fileType)
{
    const QString name = canonicalFileTypeName(fileType);
    for (const SyntaxEntry& entry : syntaxTable) {
        if (name == QLatin1String(entry.label) && qstrcmp(entry.id, "txt") != 0)
            return QString::fromLatin1(entry.id);
    }
    return QString();
}

} // namespace

void TextCompareWidget::applyPreset(const QString& id)
{
    TextSessionSettings& settings = compare.settings();
    settings.leftPath = fieldText(leftPathEdit);
    settings.rightPath = fieldText(rightPathEdit);
    if (applyTextPresetByName(id, &settings))
        applySettingsToView();
}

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
    settings.leftPath = fieldText(leftPathEdit);
    settings.rightPath = fieldText(rightPathEdit);
    TextSessionSettingsDialog dialog(settings, this, initialTabIndex);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.collectSettings();
    settings = dialog.settings;
    for (const QString& path : {settings.leftPath, settings.rightPath}) {
        if (!path.isEmpty())
            addRecentTextFile(path);
    }
    const int scope = dialog.scopeCombo->currentIndex();
    const QString preset = scope >= 2 ? dialog.scopeCombo->currentData().toString() : QString();
    QString error;
    // The options still apply to this tab; only keeping them for later failed.
    if ((scope == 1 && !saveTextDefaults(settings, &error))
        || (!preset.isEmpty() && !saveTextPreset(preset, settings, &error))) {
        const QScopedValueRollback<bool> asking(askingUser, true);
        QMessageBox::warning(this, trText("Settings not saved"), error);
    }
    applyFormatOptions();
    // A compare still going is cancelled and followed by one with the new options; a new
    // compare asks first when a side has unsaved edits.
    if (compare.isRunning())
        compare.setRerunPending();
    applySettingsToView();
}

// The file types and encodings the options name. "Everything else" on both sides and automatic
// detection keep the tab's own detection; a named encoding becomes the pick for the file that the
// path field names, as a pick on the format bar would.
void TextCompareWidget::applyFormatOptions()
{
    const TextSessionSettings& settings = compare.settings();
    for (const Side side : kBothSides) {
        const bool left = side == Side::Left;
        const QString encoding = canonicalFileTypeName(left ? settings.leftEncoding : settings.rightEncoding);
        // The dialog's path, which the path field takes next, else the field's own.
        QString path = left ? settings.leftPath : settings.rightPath;
        if (path.isEmpty())
            path = pathEditOf(side)->text().trimmed();
        for (const EncodingChoice& choice : encodingChoices()) {
            if (choice.text != encoding || choice.id == QLatin1String("auto"))
                continue;
            compare.chooseEncoding(path, choice.id);
            selectComboItem(formatBars[side].encoding, choice.id, QString());
        }
    }
    noteEncodingChoices();

    const QString leftId = syntaxIdOfFileType(settings.leftFileType);
    const QString rightId = syntaxIdOfFileType(settings.rightFileType);
    if (leftId.isEmpty() && rightId.isEmpty()) {
        formatAuto = true;
    } else if (leftId == rightId) {
        formatAuto = false;
        applyChosenFormat(leftId);
    } else {
        formatAuto = true;
        panes->setLanguage(Side::Left, leftId.isEmpty() ? QStringLiteral("txt") : leftId);
        panes->setLanguage(Side::Right, rightId.isEmpty() ? QStringLiteral("txt") : rightId);
    }
    refreshFormatMenu();
}

void TextCompareWidget::applySettingsToView()
{
    showSettings();
    if (!fieldText(leftPathEdit).isEmpty() || !fieldText(rightPathEdit).isEmpty())
        onCompare();
}

void TextCompareWidget::showSettings()
{
    TextSessionSettings& settings = compare.settings();
    settings.deriveIgnoreFlags();
    if (!settings.leftPath.isEmpty())
        leftPathEdit->setText(settings.leftPath);
    if (!settings.rightPath.isEmpty())
        rightPathEdit->setText(settings.rightPath);
    leftPathEdit->setReadOnly(settings.leftReadOnly);
    rightPathEdit->setReadOnly(settings.rightReadOnly);
    applyEditLock();
    syncMinorButton();
    // The format bars stay as they are: presets and reopened sessions never change a side's file
    // type, encoding or line ending, and the settings dialog sets them itself (applyFormatOptions).
}
