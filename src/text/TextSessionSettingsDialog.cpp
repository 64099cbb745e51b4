// The frame of the text session settings dialog, its Specs, Format and Alignment pages and the
// collection of every page into the edited copy.

#include "text/TextSessionSettingsDialog.h"

#include "core/PresetIds.h"
#include "core/Translate.h"
#include "diff/TextFormatChoices.h"
#include "kit/FieldText.h"
#include "kit/SettingsDialogParts.h"
#include "session/TextOptionsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Must equal the number of addTab() calls in the constructor, where it bounds the tab to open.
constexpr int kPageCount = 5;
// The skew tolerance the spin box allows; larger stored values are shown and kept as this.
constexpr int kMaxSkewTolerance = 100000;
// Used when there is no spin box to read. The label beside the spin box spells out the same number
// separately, so the two have to be changed together.
constexpr int kDefaultSkewTolerance = 2000;

// alignAlgorithm values.
constexpr int kStandardAlignment = 0;
constexpr int kMyersAlignment = 1;
constexpr int kPatienceAlignment = 2;
constexpr int kUnaligned = 3;

// The first item whose text is `text` exactly, else the first item.
void selectItemText(QComboBox* combo, const QString& text)
{
    // findText() returns -1 for a text that is not in the list, and max() turns that into 0, the
    // first item.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(std::max(0, index));
}

QString fieldText(const QComboBox* combo)
{
    return combo ? combo->currentText().trimmed() : QString();
}

bool isChecked(const QCheckBox* check)
{
    return check && check->isChecked();
}

} // namespace

// Works on a copy of the options, which the caller's object never sees. The copy is initialised
// before the body runs, because each page builder fills its controls from it.
TextSessionSettingsDialog::TextSessionSettingsDialog(const TextSessionSettings& options, QWidget* parent,
                                                     int initialTab)
    : QDialog(parent), edited(options)
{
    // The path rows and the importance page's import and export all call this member at the moment
    // they need a file, so one assignment decides the chooser for all of them.
    chooseFile = [this](const QString& title, const QString& start, const QString& filter,
                        bool forSaving) {
        return defaultChooseFile(title, start, filter, forSaving);
    };
    setWindowTitle(trText("Session Settings - Text Compare"));
    resize(680, 580);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    tabs = new QTabWidget;
    tabs->addTab(buildSpecsPage(), trText("Specs"));
    tabs->addTab(buildFormatPage(), trText("Format"));
    tabs->addTab(buildImportancePage(), trText("Importance"));
    tabs->addTab(buildAlignmentPage(), trText("Alignment"));
    tabs->addTab(buildReplacementsPage(), trText("Replacements"));
    // An index out of range opens the nearest page: -1 gives the first tab, 0, and 7 gives the
    // last one, 4.
    tabs->setCurrentIndex(std::clamp(initialTab, 0, kPageCount - 1));
    layout->addWidget(tabs, 1);

    auto* bottom = new QHBoxLayout;
    scopeCombo = settingsScopeCombo(trText("Use for this view only"), listTextPresets());
    bottom->addWidget(scopeCombo);
    auto* addPreset = new QPushButton(QStringLiteral("+"));
    addPreset->setFixedSize(26, 22);
    addPreset->setToolTip(trText("Add to preset"));
    connect(addPreset, &QPushButton::clicked, this, &TextSessionSettingsDialog::onAddPreset);
    bottom->addWidget(addPreset);
    bottom->addStretch();
    addOkCancel(this, bottom);
    layout->addLayout(bottom);
}

TextSessionSettingsDialog::~TextSessionSettingsDialog() = default;

// Collects before the base class closes the dialog and reports the result, so that whoever reacts
// to the acceptance finds the edited copy up to date.
void TextSessionSettingsDialog::accept()
{
    collectSettings();
    QDialog::accept();
}

// Reads the controls again on each call, which is why it is not const. It returns what they show
// even after a cancel, so a caller must check the dialog's result before using it.
TextSessionSettings TextSessionSettingsDialog::settings()
{
    collectSettings();
    return edited;
}

SettingsScope TextSessionSettingsDialog::scope() const
{
    return settingsScopeOf(scopeCombo);
}

// Returns an empty string when the user cancels, which the import and the export take as a request
// to stop.
QString TextSessionSettingsDialog::defaultChooseFile(const QString& title, const QString& start,
                                                     const QString& filter, bool forSaving)
{
    return forSaving ? QFileDialog::getSaveFileName(this, title, start, filter)
                     : QFileDialog::getOpenFileName(this, title, start, filter);
}

QWidget* TextSessionSettingsDialog::pageWith(QBoxLayout* layout, int spacing)
{
    return settingsPage(layout, spacing);
}

// Builds the block of paths, read-only boxes and description through a shared helper. The controls
// it returns are kept in members, since collectSettings() reads them from there.
QWidget* TextSessionSettingsDialog::buildSpecsPage()
{
    auto* layout = new QVBoxLayout;
    QWidget* page = pageWith(layout, 6);

    const PathPairControls c = addPathPairBlock(
        layout,
        {{trText("Left file:"), trText("Right file:")},
         {trText("Disable editing"), trText("Disable editing")},
         trText("Description:"),
         100},
        [this](QComboBox** combo, Side side) {
            return buildPathRow(combo, edited.path[side]);
        });
    pathCombos = c.paths;
    readOnlyChecks = c.readOnly;
    descriptionEdit = c.description;
    lastModifiedLabel = c.lastModified;
    readOnlyChecks[Side::Left]->setChecked(edited.readOnly[Side::Left]);
    readOnlyChecks[Side::Right]->setChecked(edited.readOnly[Side::Right]);
    descriptionEdit->setPlainText(edited.description);
    return page;
}

// Hands the new combo box back through the pointer, next to the row widget it returns. The chooser
// passed along runs later, when a file is asked for, and opens an existing file with no filter.
QWidget* TextSessionSettingsDialog::buildPathRow(QComboBox** combo, const QString& path)
{
    return pathComboRow(combo, path, loadRecentTextFiles(), 380, [this](const QString& start) {
        return chooseFile(trText("Select file"), start, QString(), false);
    });
}

QWidget* TextSessionSettingsDialog::buildFormatPage()
{
    auto* layout = new QVBoxLayout;
    QWidget* page = pageWith(layout, 10);

    const QStringList fileTypes = fileTypeItems();
    // The loop variable is a reference to the pointer, so each new box is stored in the member
    // itself; a plain pointer would leave the member unset.
    for (QComboBox*& combo : fileTypeCombos) {
        combo = new QComboBox;
        combo->addItems(fileTypes);
    }
    selectItemText(fileTypeCombos[Side::Left], fileTypeComboText(edited.fileType[Side::Left]));
    selectItemText(fileTypeCombos[Side::Right], fileTypeComboText(edited.fileType[Side::Right]));
    sameAsLeftCheck = new QCheckBox(trText("Same as left file format"));
    sameAsLeftCheck->setChecked(edited.sameAsLeftFileFormat);

    auto* types = new QFormLayout;
    types->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    types->addRow(trText("Left file format:"), fileTypeCombos[Side::Left]);
    auto* rightType = new QWidget;
    auto* rightTypeLayout = new QVBoxLayout(rightType);
    rightTypeLayout->setContentsMargins(0, 0, 0, 0);
    rightTypeLayout->setSpacing(4);
    rightTypeLayout->addWidget(fileTypeCombos[Side::Right]);
    rightTypeLayout->addWidget(sameAsLeftCheck);
    types->addRow(trText("Right file format:"), rightType);
    layout->addLayout(types);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    const QStringList encodings = encodingOverrideItems();
    for (QComboBox*& combo : encodingCombos) {
        combo = new QComboBox;
        combo->addItems(encodings);
    }
    // The stored name is converted in two steps to the wording the list uses, because the lookup
    // compares exactly. A wording the list lacks selects its first item.
    selectItemText(encodingCombos[Side::Left], encodingOverrideText(canonicalFileTypeName(edited.encoding[Side::Left])));
    selectItemText(encodingCombos[Side::Right],
                   encodingOverrideText(canonicalFileTypeName(edited.encoding[Side::Right])));
    auto* overrides = new QFormLayout;
    overrides->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    overrides->addRow(trText("Left encoding override:"), encodingCombos[Side::Left]);
    overrides->addRow(trText("Right encoding override:"), encodingCombos[Side::Right]);
    layout->addLayout(overrides);
    layout->addStretch();

    // While the right format follows the left one, it shows the left one's choice.
    const auto followLeft = [this]() {
        // The blocker holds back the right box's signals while it is set from code. Copying the
        // index instead of the text works because both boxes were filled from the same list in the
        // same order.
        const QSignalBlocker blocker(fileTypeCombos[Side::Right]);
        fileTypeCombos[Side::Right]->setCurrentIndex(fileTypeCombos[Side::Left]->currentIndex());
    };
    // Set by hand for the opening state: the box was checked before the connection below existed,
    // so no toggled() signal reaches it.
    fileTypeCombos[Side::Right]->setEnabled(!sameAsLeftCheck->isChecked());
    // Unchecking only enables the right box again; it keeps the left side's choice as its starting
    // point.
    connect(sameAsLeftCheck, &QCheckBox::toggled, this, [this, followLeft](bool checked) {
        fileTypeCombos[Side::Right]->setEnabled(!checked);
        if (checked)
            followLeft();
    });
    connect(fileTypeCombos[Side::Left], qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this, followLeft]() {
                if (sameAsLeftCheck->isChecked())
                    followLeft();
            });
    return page;
}

// The four radio buttons get the same parent widget through the layout, and Qt then keeps just one
// of them checked without a button group.
QWidget* TextSessionSettingsDialog::buildAlignmentPage()
{
    auto* layout = new QHBoxLayout;
    QWidget* page = pageWith(layout, 24);

    auto* algorithms = new QVBoxLayout;
    unalignedRadio = new QRadioButton(trText("Unaligned"));
    standardRadio = new QRadioButton(trText("Standard alignment"));
    myersRadio = new QRadioButton(trText("Myers O(ND) alignment"));
    patienceRadio = new QRadioButton(trText("Patience Diff alignment"));
    for (QRadioButton* radio : {unalignedRadio, standardRadio, myersRadio, patienceRadio})
        algorithms->addWidget(radio);
    algorithms->addStretch();
    // The default case takes the standard value and also any number not known here; such a number
    // is then stored as kStandardAlignment at the next collection.
    switch (edited.alignAlgorithm) {
    case kMyersAlignment:
        myersRadio->setChecked(true);
        break;
    case kPatienceAlignment:
        patienceRadio->setChecked(true);
        break;
    case kUnaligned:
        unalignedRadio->setChecked(true);
        break;
    default:
        standardRadio->setChecked(true);
        break;
    }
    layout->addLayout(algorithms, 1);

    auto* tuning = new QVBoxLayout;
    neverAlignCheck = new QCheckBox(trText("Never align differences"));
    neverAlignCheck->setChecked(edited.neverAlignDifferences);
    tuning->addWidget(neverAlignCheck);
    auto* skewRow = new QHBoxLayout;
    skewRow->addWidget(new QLabel(trText("Skew tolerance:")));
    skewToleranceSpin = new QSpinBox;
    // The range has to be set before the value. A spin box starts with a maximum of 99, so a
    // stored 2000 would be cut to 99 if the order were reversed.
    skewToleranceSpin->setRange(0, kMaxSkewTolerance);
    skewToleranceSpin->setValue(edited.curvatureTolerance);
    skewRow->addWidget(skewToleranceSpin);
    skewRow->addWidget(new QLabel(trText("lines (default 2000)")));
    skewRow->addStretch();
    tuning->addLayout(skewRow);
    closenessCheck = new QCheckBox(trText("Use closeness matching"));
    closenessCheck->setToolTip(trText("Prefer closer pairings within diff blocks"));
    closenessCheck->setChecked(edited.useNearbyMatches);
    tuning->addWidget(closenessCheck);
    tuning->addStretch();
    layout->addLayout(tuning, 1);
    return page;
}

// Brings every page into the edited copy. It runs on OK, on each settings() call and before a
// preset is applied or saved, so it must be repeatable: it overwrites values and rebuilds lists,
// and adds nothing to what was there. A control that does not exist gives a fixed fallback, except
// for the description, the unimportant texts and the replacement rules, which keep their stored
// values.
void TextSessionSettingsDialog::collectSettings()
{
    edited.path[Side::Left] = fieldText(pathCombos[Side::Left]);
    edited.path[Side::Right] = fieldText(pathCombos[Side::Right]);
    edited.readOnly[Side::Left] = isChecked(readOnlyChecks[Side::Left]);
    edited.readOnly[Side::Right] = isChecked(readOnlyChecks[Side::Right]);
    if (descriptionEdit)
        edited.description = descriptionEdit->toPlainText();
    edited.fileType[Side::Left] = fileTypeCombos[Side::Left]
        ? fileTypeFromComboText(fileTypeCombos[Side::Left]->currentText())
        : QStringLiteral("Everything else");
    edited.encoding[Side::Left] = encodingCombos[Side::Left]
        ? encodingFromOverrideText(encodingCombos[Side::Left]->currentText())
        : QStringLiteral("Auto detect");
    edited.sameAsLeftFileFormat = isChecked(sameAsLeftCheck);
    // Depends on the left type having been collected above. While the box is checked, the right
    // combo box is not consulted at all.
    if (edited.sameAsLeftFileFormat)
        edited.fileType[Side::Right] = edited.fileType[Side::Left];
    else
        edited.fileType[Side::Right] = fileTypeCombos[Side::Right]
            ? fileTypeFromComboText(fileTypeCombos[Side::Right]->currentText())
            : QStringLiteral("Everything else");
    edited.encoding[Side::Right] = encodingCombos[Side::Right]
        ? encodingFromOverrideText(encodingCombos[Side::Right]->currentText())
        : QStringLiteral("Auto detect");
    collectImportance();
    // Tried in turn, with the standard alignment as the result when no other button is checked or
    // the buttons do not exist.
    edited.alignAlgorithm = unalignedRadio && unalignedRadio->isChecked() ? kUnaligned
        : myersRadio && myersRadio->isChecked()                             ? kMyersAlignment
        : patienceRadio && patienceRadio->isChecked()                       ? kPatienceAlignment
                                                                            : kStandardAlignment;
    edited.neverAlignDifferences = isChecked(neverAlignCheck);
    edited.curvatureTolerance = skewToleranceSpin ? skewToleranceSpin->value() : kDefaultSkewTolerance;
    // Falls back to true when the box does not exist, unlike the other check boxes, which fall
    // back to false.
    edited.useNearbyMatches = closenessCheck ? closenessCheck->isChecked() : true;
    collectReplacements();
}

// Saves the dialog's present state under a name the user gives. The preset is written right here
// and not on OK, so cancelling the dialog later does not take it back.
void TextSessionSettingsDialog::onAddPreset()
{
    bool accepted = false;
    const QString name = QInputDialog::getText(this, trText("Add to preset"), trText("Preset name:"),
                                               QLineEdit::Normal, QString(), &accepted)
                             .trimmed();
    // A cancelled prompt, a blank name and a name starting with the prefix of the built-in presets
    // all end here without a message; the last keeps user presets apart from the built-in ids.
    if (!accepted || name.isEmpty() || name.startsWith(QLatin1String(kBuiltinPresetPrefix)))
        return;
    collectSettings();
    QString error;
    if (!saveTextPreset(name, edited, &error)) {
        QMessageBox::warning(this, trText("Settings not saved"), error);
        return;
    }
    // Reached only after a successful save, so a name that could not be stored is not offered as a
    // scope.
    addPresetToScopeCombo(scopeCombo, name);
}
