#pragma once

#include "core/Side.h"

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QTextEdit;
class QComboBox;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// What the session settings dialogs of the text and the folder compare share.

// A page laid out by `layout`, with the margins all pages share (12, 12, 12, 8).
QWidget* settingsPage(QBoxLayout* layout, int spacing);

// The two small path buttons: an arrow down onto a bar (copy one path to the other) and two
// opposite arrows (swap the paths); 30 x 26 with a 20 x 20 icon and no text.
QIcon copyPathIcon();
QIcon swapPathsIcon();
QPushButton* pathIconButton(const QIcon& icon, const QString& toolTip);

// "Last modified: %1" with the latest modification time of the trimmed paths that exist, or
// "Last modified:" when none does.
QString lastModifiedText(const QStringList& paths);

// The choice of where a dialog's settings apply: this view only (`thisViewText`), the default
// settings, or one of the `presets`, each with its name as the item's data.
QComboBox* settingsScopeCombo(const QString& thisViewText, const QStringList& presets);

// Where an accepted dialog's settings are kept besides the tab that opened it.
struct SettingsScope {
    enum class Keep { ThisViewOnly, AsDefaults, AsPreset };
    Keep keep = Keep::ThisViewOnly;
    // The stored preset's name when `keep` is AsPreset.
    QString preset;
};
// The choice a combo made by settingsScopeCombo shows.
SettingsScope settingsScopeOf(const QComboBox* combo);
// Adds the stored preset `name` to such a combo unless it is there already.
void addPresetToScopeCombo(QComboBox* combo, const QString& name);

// Appends "OK" (the default button, accepting `dialog`) and "Cancel" (rejecting it) to `row`.
void addOkCancel(QDialog* dialog, QHBoxLayout* row);

// An editable path combo (typed text not added to its items, `items` offered, `path` shown in
// native separators, at least `minimumWidth` wide) with a "..." button beside it that asks
// `choose` for a path starting at the combo's text; a chosen path replaces the text.
QWidget* pathComboRow(QComboBox** combo, const QString& path, const QStringList& items, int minimumWidth,
                      std::function<QString(const QString& start)> choose);

// The paths block that opens both Spec pages: the left path row, its read-only check with the
// copy (left to right) and swap buttons, the right path row and its check, the description and
// the "Last modified:" line, which follows every change of either path.
struct PathPairTexts {
    PerSide<QString> labels;
    // One per side: the two boxes share a page, where a letter names one control.
    PerSide<QString> readOnly;
    QString descriptionLabel;
    int descriptionHeight = 100;
};
struct PathPairControls {
    PerSide<QComboBox*> paths{};
    PerSide<QCheckBox*> readOnly{};
    QTextEdit* description = nullptr;
    QLabel* lastModified = nullptr;
};
// `pathRow` builds the path row of `side` and sets the combo.
PathPairControls addPathPairBlock(QBoxLayout* layout, const PathPairTexts& texts,
                                  const std::function<QWidget*(QComboBox** combo, Side side)>& pathRow);
