#pragma once

#include "folder/FolderSessionSettings.h"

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
// basis, name masks, exclusion rules, panels), edited on a copy. The caller reads `settings` and
// `scopeCombo` after an accepted dialog and carries the scope out; the dialog itself stores
// nothing except a preset the user adds by name.
class FolderSessionSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    FolderSessionSettingsDialog(const FolderSessionSettings& settings, QWidget* parent);
    ~FolderSessionSettingsDialog() override;

    void accept() override;
    // Every control into `settings`.
    void collectSettings();

    FolderSessionSettings settings;
    QComboBox* leftPathCombo = nullptr;
    QComboBox* rightPathCombo = nullptr;
    QCheckBox* leftReadOnlyCheck = nullptr;
    QCheckBox* rightReadOnlyCheck = nullptr;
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
    // 0 this view only, 1 the defaults, from 2 on the stored preset named by the item data.
    QComboBox* scopeCombo = nullptr;
    // Pages: 0 Spec, 1 Compare, 2 Handling, 3 Name filters, 4 Other filters, 5 Misc.
    QTabWidget* tabs = nullptr;
    // The built-in preset chooser of the Handling page.
    QComboBox* presetCombo = nullptr;

    void addAlignmentOverride();
    void addExclusionRule();
    void applyPresetFromCombo(int index);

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
    // The five mask lists and the system-file check into `target`.
    void collectFilters(FolderSessionSettings* target) const;
    void fillFormatTable();
    void fillBasis();
    QListWidget* makeFilterList(const QStringList& masks);
};
