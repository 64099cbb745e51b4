#pragma once

#include "core/Side.h"
#include "diff/TextSessionSettings.h"
#include "kit/SettingsDialogParts.h"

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

// The options of one text compare session on five pages (files, formats, what counts as a
// difference, alignment, replacement rules), edited on a copy. The caller gives the settings the
// dialog opens with and, after an accepted dialog, takes the settings and the scope back and
// carries the scope out; the dialog itself stores nothing in the settings store except a preset
// the user adds by name.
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
    TextSessionSettingsDialog(const TextSessionSettings& options, QWidget* parent, int initialTab);
    ~TextSessionSettingsDialog() override;

    void accept() override;
    // The settings the dialog opened with, as its controls now hold them.
    TextSessionSettings settings();
    // Where the settings are to be kept besides the tab.
    SettingsScope scope() const;

private slots:
    void onAddPreset();
    void onEditGrammar();
    void onEditUnimportantText();
    void onShareUnimportantText();
    void onImportImportanceRules();
    void onExportImportanceRules();

private:
    // Asks for a file to read (`forSaving` false) or to write; empty when none was chosen. The
    // standard file dialogs unless a test puts its own.
    using FileChooser = std::function<QString(const QString& title, const QString& start,
                                              const QString& filter, bool forSaving)>;

    // The frame and the Specs, Format and Alignment pages (TextSessionSettingsDialog.cpp).
    // A new page laid out by `layout`, with the margins all pages share.
    static QWidget* pageWith(QBoxLayout* layout, int spacing);
    QWidget* buildSpecsPage();
    QWidget* buildPathRow(QComboBox** combo, const QString& path);
    QWidget* buildFormatPage();
    QWidget* buildAlignmentPage();
    QString defaultChooseFile(const QString& title, const QString& start, const QString& filter,
                              bool forSaving);
    // Every control into `edited`.
    void collectSettings();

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

    FileChooser chooseFile;
    TextSessionSettings edited;
    QTabWidget* tabs = nullptr;
    PerSide<QComboBox*> pathCombos{};
    PerSide<QCheckBox*> readOnlyChecks{};
    QTextEdit* descriptionEdit = nullptr;
    QLabel* lastModifiedLabel = nullptr;
    PerSide<QComboBox*> fileTypeCombos{};
    PerSide<QComboBox*> encodingCombos{};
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
    QComboBox* scopeCombo = nullptr;
};
