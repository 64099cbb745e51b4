#pragma once

#include "diff/TextSessionSettings.h"

#include <QDialog>
#include <QString>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidgetItem;
class QTableWidget;
class QTextEdit;
class TextCompareWidget;

// The options of one text compare session on five pages (files, formats, what counts as a
// difference, alignment, replacement rules), edited on a copy. The caller reads `settings` and
// `scopeCombo` after an accepted dialog and carries the scope out; the dialog itself stores
// nothing in the settings store except a preset the user adds by name.
//
// The code is split by role: the frame and the Specs, Format and Alignment pages
// (TextSessionSettingsDialog.cpp), the Importance page (TextSessionImportancePage.cpp) and the
// Replacements page (TextSessionReplacementsPage.cpp).
class TextSessionSettingsDialog : public QDialog
{
    Q_OBJECT
    friend class TextSessionSettingsDialogTest;

public:
    // The page shown first is `initialTab` clamped to the five pages.
    TextSessionSettingsDialog(const TextSessionSettings& options, TextCompareWidget* parent,
                              int initialTab);
    ~TextSessionSettingsDialog() override;

    void accept() override;
    // Every control into `settings`.
    void collectSettings();

    // Asks for a file to read (`forSaving` false) or to write; empty when none was chosen. The
    // standard file dialogs unless a test puts its own.
    using FileChooser = std::function<QString(const QString& title, const QString& start,
                                              const QString& filter, bool forSaving)>;
    FileChooser chooseFile;

    TextSessionSettings settings;
    QComboBox* leftPathCombo = nullptr;
    QComboBox* rightPathCombo = nullptr;
    QCheckBox* leftReadOnlyCheck = nullptr;
    QCheckBox* rightReadOnlyCheck = nullptr;
    QTextEdit* descriptionEdit = nullptr;
    QLabel* lastModifiedLabel = nullptr;
    QComboBox* leftFileTypeCombo = nullptr;
    QComboBox* leftEncodingCombo = nullptr;
    QComboBox* rightFileTypeCombo = nullptr;
    QComboBox* rightEncodingCombo = nullptr;
    QCheckBox* sameAsLeftCheck = nullptr;
    QListWidget* unimportantList = nullptr;
    QCheckBox* leadingWhitespaceCheck = nullptr;
    QCheckBox* embeddedWhitespaceCheck = nullptr;
    QCheckBox* trailingWhitespaceCheck = nullptr;
    QCheckBox* everythingElseCheck = nullptr;
    QCheckBox* characterCaseCheck = nullptr;
    QCheckBox* orphanLinesCheck = nullptr;
    QCheckBox* compareLineEndingsCheck = nullptr;
    QCheckBox* ignoreBlankLinesCheck = nullptr;
    QRadioButton* unalignedRadio = nullptr;
    QRadioButton* standardRadio = nullptr;
    QRadioButton* myersRadio = nullptr;
    QRadioButton* patienceRadio = nullptr;
    QSpinBox* skewToleranceSpin = nullptr;
    QCheckBox* neverAlignCheck = nullptr;
    QCheckBox* closenessCheck = nullptr;
    QTableWidget* replacementTable = nullptr;
    // 0 this view only, 1 the defaults, from 2 on the stored preset named by the item data.
    QComboBox* scopeCombo = nullptr;

private slots:
    void onAddPreset();
    void onEditGrammar();
    void onEditUnimportantText();
    void onShareUnimportantText();
    void onImportImportanceRules();
    void onExportImportanceRules();

private:
    // The frame and the Specs, Format and Alignment pages (TextSessionSettingsDialog.cpp).
    // A new page laid out by `layout`, with the margins all pages share.
    static QWidget* pageWith(QBoxLayout* layout, int spacing);
    QWidget* buildSpecsPage();
    QWidget* buildPathRow(QComboBox** combo, const QString& path);
    QWidget* buildFormatPage();
    QWidget* buildAlignmentPage();
    QString defaultChooseFile(const QString& title, const QString& start, const QString& filter,
                              bool forSaving);

    // The Importance page (TextSessionImportancePage.cpp).
    QWidget* buildImportancePage();
    void collectImportance();
    void applyImportanceToControls();
    void applyPresetEntry(QComboBox* presets, int index);
    void onAddUnimportantText();
    void onRemoveUnimportantText();
    // The rule text asked for, trimmed; false when cancelled or blank.
    bool askUnimportantText(const QString& start, QString* text);
    void showImportFailure(const QString& text);

    // The Replacements page (TextSessionReplacementsPage.cpp).
    QWidget* buildReplacementsPage();
    void fillReplacementTable();
    void collectReplacements();
    void onAddReplacementRow();
    void onRemoveReplacementRows();
    void onEditReplacementRule();
    static void setRuleCell(QTableWidgetItem* item, const QString& find, const QString& with);

    QTabWidget* tabs = nullptr;
};
