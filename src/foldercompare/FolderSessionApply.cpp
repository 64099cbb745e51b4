// How the folder compare takes over session options: from its settings dialog, with the scope
// the user chose, and from a reopened session's options.
#include "foldercompare/FolderCompareWidget.h"
#include "foldercompare/FolderTreePair.h"
#include "foldercompare/FolderTexts.h"

#include "core/Translate.h"
#include "foldercompare/FolderFilterBar.h"
#include "foldercompare/FolderSessionSettingsDialog.h"
#include "kit/FieldText.h"
#include "session/FolderSettingsStore.h"
#include "session/OptionsJson.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextEdit>

// Opens the dialog on the controller's settings with the paths now in the two fields, then stores
// the accepted result, keeps it as defaults or as a preset if asked, and brings the view in line.
void FolderCompareWidget::onSessionSettings(int initialTab)
{
    FolderSessionSettings settings = compareController.settings();
    settings.path[Side::Left] = QDir::toNativeSeparators(fieldText(pathEdit(Side::Left)));
    settings.path[Side::Right] = QDir::toNativeSeparators(fieldText(pathEdit(Side::Right)));
    // Stored before the dialog opens, so the typed paths stay in the controller even when the
    // dialog is cancelled.
    compareController.setSettings(settings);
    FolderSessionSettingsDialog dialog(settings, this, initialTab);
    if (dialog.exec() != QDialog::Accepted)
        return;
    settings = dialog.settings();
    compareController.setSettings(settings);
    addRecentFolderPath(settings.path[Side::Left].trimmed());
    addRecentFolderPath(settings.path[Side::Right].trimmed());
    const SettingsScope scope = dialog.scope();
    QString error;
    // The options still apply to this tab; only keeping them for later failed.
    if ((scope.keep == SettingsScope::Keep::AsDefaults && !saveFolderDefaults(settings, &error))
        || (scope.keep == SettingsScope::Keep::AsPreset && !saveFolderPreset(scope.preset, settings, &error)))
        QMessageBox::warning(this, trText("Settings not saved"), error);
    compareController.useSettingsMethod();
    applySessionSettingsToView();
    appendLog(QStringLiteral("%1 session settings applied").arg(folderLogTime()));
}

// Takes no settings itself but reads the controller's, so callers run setSettings first.
void FolderCompareWidget::applySessionSettingsToView()
{
    reportRefusedMasks(compareController.compileMasks());
    const FolderSessionSettings& settings = compareController.settings();

    const QString left = QDir::fromNativeSeparators(settings.path[Side::Left].trimmed());
    const QString right = QDir::fromNativeSeparators(settings.path[Side::Right].trimmed());
    // Both sides are compared in forward-slash form: on Windows C:\a from the settings equals C:/a
    // in the field, and no reload starts. One differing side is enough to set both fields and load
    // again.
    if (left != pathEdit(Side::Left)->text() || right != pathEdit(Side::Right)->text()) {
        pathEdit(Side::Left)->setText(left);
        pathEdit(Side::Right)->setText(right);
        applyPathsAndLoad();
    }
    pathEdit(Side::Left)->setReadOnly(settings.readOnly[Side::Left]);
    pathEdit(Side::Right)->setReadOnly(settings.readOnly[Side::Right]);
    if (filterBar)
        filterBar->setVisible(settings.showFilterBar);
    if (logPanel)
        logPanel->setVisible(settings.showLogPanel);
    trees->applyViewFilter();
    // New pairings show at once, not at the next Refresh.
    if (!compareController.isBusy() && settings.alignOverrides != compareController.overridesInView())
        onRefresh();
}

// Lays stored options over the tab's present settings. Empty options leave the tab as it is.
void FolderCompareWidget::applySessionJson(const QJsonObject& options)
{
    if (options.isEmpty())
        return;
    // The options carry no paths: the tab keeps the ones it shows.
    FolderSessionSettings settings = compareController.settings();
    settings.path[Side::Left] = QDir::toNativeSeparators(fieldText(pathEdit(Side::Left)));
    settings.path[Side::Right] = QDir::toNativeSeparators(fieldText(pathEdit(Side::Right)));
    QStringList excluded;
    QStringList ignored;
    folderSessionSettingsFromJson(options, &settings, &excluded, &ignored);
    compareController.setSettings(settings);
    // The lists become sets, so a name stored twice counts once. They are handed over before the
    // view filter is applied below.
    compareController.setViewNames(QSet<QString>(excluded.cbegin(), excluded.cend()),
                                   QSet<QString>(ignored.cbegin(), ignored.cend()));
    compareController.useSettingsMethod();
    applySessionSettingsToView();
    trees->applyViewFilter();
}

// Names the refused masks in the status label and the log, joined as in "a; b". With nothing
// refused, the label keeps its text and no line is logged.
void FolderCompareWidget::reportRefusedMasks(const QStringList& refused)
{
    if (refused.isEmpty())
        return;
    const QString text = trText("Masks not used: %1").arg(refused.join(QStringLiteral("; ")));
    statusLabel->setText(text);
    appendLog(QStringLiteral("%1 %2").arg(folderLogTime(), text));
}
