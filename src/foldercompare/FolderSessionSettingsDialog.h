#pragma once

#include "core/Side.h"
#include "folder/FolderSessionSettings.h"
#include "kit/SettingsDialogParts.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTextEdit;

// The options of one folder compare session on six pages (paths, alignment and formats, compare
// basis, name masks, exclusion rules, panels), edited on a copy. The caller gives the settings
// the dialog opens with and, after an accepted dialog, takes the settings and the scope back and
// carries the scope out; the dialog itself stores nothing except a preset the user adds by name.
class FolderSessionSettingsDialog : public QDialog
{
    Q_OBJECT
    friend class FolderSessionSettingsDialogTest;

public:
    // Pages: 0 Spec, 1 Compare, 2 Handling, 3 Name filters, 4 Other filters, 5 Misc; a page
    // outside them shows the first.
    FolderSessionSettingsDialog(const FolderSessionSettings& settings, QWidget* parent, int initialTab = 0);
    ~FolderSessionSettingsDialog() override;

    void accept() override;
    // The settings the dialog opened with, as its controls now hold them.
    FolderSessionSettings settings();
    // Where the settings are to be kept besides the tab.
    SettingsScope scope() const;

private slots:
    void onAddPreset();

private:
    QWidget* buildSpecPage();
    QWidget* buildPathRow(QComboBox** combo, const QString& path, const QStringList& recent);
    QWidget* buildComparePage();
    QWidget* buildHandlingPage();
    QWidget* buildNameFiltersPage();
    QWidget* buildOtherFiltersPage();
    QWidget* buildMiscPage();
    void addAlignmentOverride();
    void addExclusionRule();
    void applyPresetFromCombo(int index);
    // Every control into `edited`.
    void collectSettings();
    // The five mask lists and the system-file check into `target`.
    void collectFilters(FolderSessionSettings* target) const;
    void fillFormatTable();
    void fillBasis();
    QListWidget* makeFilterList(const QStringList& masks);

    FolderSessionSettings edited;
    QTabWidget* tabs = nullptr;
    PerSide<QComboBox*> pathCombos{};
    PerSide<QCheckBox*> readOnlyChecks{};
    QTextEdit* descriptionEdit = nullptr;
    QLabel* lastModifiedLabel = nullptr;
    QListWidget* alignList = nullptr;
    QTableWidget* formatTable = nullptr;
    QRadioButton* basisRulesRadio = nullptr;
    QRadioButton* basisCrcRadio = nullptr;
    QRadioButton* basisBinaryRadio = nullptr;
    QSpinBox* toleranceSpin = nullptr;
    QListWidget* includeFilesList = nullptr;
    QListWidget* excludeFilesList = nullptr;
    QListWidget* includeFoldersList = nullptr;
    QListWidget* excludeFoldersList = nullptr;
    QListWidget* otherExcludeList = nullptr;
    QCheckBox* excludeOsCheck = nullptr;
    QCheckBox* showLogPanelCheck = nullptr;
    QCheckBox* showFilterBarCheck = nullptr;
    QComboBox* scopeCombo = nullptr;
    // The built-in preset chooser of the Handling page.
    QComboBox* presetCombo = nullptr;
};
