/*
 * Edits a private copy of a folder compare's session settings, `edited`, on a set of tabs. The
 * constructor builds the pages, which fill their controls from that copy. collectSettings reads
 * the controls back into it on accept, whenever the caller asks for the settings, and before a
 * built-in preset is laid over them; after the preset the controls it concerns are filled again.
 * The caller fetches the result with settings() and the place to keep it with scope(). Adding a
 * named preset saves it at once, whether or not the dialog is accepted later.
 */
#include "foldercompare/FolderSessionSettingsDialog.h"

#include "core/PresetIds.h"
#include "core/Translate.h"
#include "kit/SettingsDialogParts.h"
#include "session/FolderSettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

// Between the two masks of an alignment entry.
const QString kAlignSeparator = QStringLiteral("  <->  ");
// Upper end of the tolerance box. QSpinBox clamps, so a stored 7200 shows as 3600 and is collected
// as 3600.
constexpr int kMaxToleranceSec = 3600;

// The entry texts of a list, trimmed, blank ones left out.
QStringList listWidgetTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text().trimmed();
        // Blank entries do occur: a double click on the empty area adds one before the user has
        // typed anything.
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

// List items are not editable by default; without the flag neither the edit triggers nor editItem
// would open an editor. Constructing the item with the list appends it there and makes the list
// its owner.
void addEditableEntry(QListWidget* list, const QString& text)
{
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
}

// An empty string in a stored list stands for every name.
void fillFilterList(QListWidget* list, const QStringList& masks)
{
    // Replaces the old entries, because a preset refills lists that already hold some. The "*"
    // shown for an empty mask is also what listWidgetTexts collects later, where an empty text
    // would be dropped.
    list->clear();
    for (const QString& mask : masks)
        addEditableEntry(list, mask.isEmpty() ? QStringLiteral("*") : mask);
}

// A row of "+" (runs `add`) and "-" (deletes the selected entries of `list`) below a list.
void addPlusMinusRow(QBoxLayout* layout, const QString& addTip, const QString& removeTip, std::function<void()> add,
                     QListWidget* list)
{
    auto* buttons = new QHBoxLayout;
    for (const auto& [text, tip] : {std::pair{QStringLiteral("+"), addTip}, std::pair{QStringLiteral("-"), removeTip}}) {
        auto* button = new QPushButton(text);
        button->setFixedSize(26, 22);
        button->setToolTip(tip);
        buttons->addWidget(button);
        // The list is the context object of both connections, so they end with it. Deleting a
        // QListWidgetItem takes it out of its widget, and selectedItems() hands back a separate
        // list, so the deletion does not disturb what it walks over.
        if (text == QLatin1String("+"))
            QObject::connect(button, &QPushButton::clicked, list, [add] { add(); });
        else
            QObject::connect(button, &QPushButton::clicked, list, [list] { qDeleteAll(list->selectedItems()); });
    }
    buttons->addStretch();
    layout->addLayout(buttons);
}

// A double click on the empty area of a list starts a new entry there.
class NewEntryOnDoubleClick : public QObject
{
public:
    // The list is also the parent, so the filter lives exactly as long as the pointer it keeps is
    // needed.
    explicit NewEntryOnDoubleClick(QListWidget* list) : QObject(list), list(list) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false passes the event on to the list's normal handling.
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        // The filter sits on the viewport, so the event position is already in the coordinates
        // itemAt expects. A double click on an existing entry goes through to the list, whose own
        // edit trigger opens it.
        if (list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            return false;
        addEditableEntry(list, QString());
        // The new entry was appended, so it is the last one. It has to be in the list before
        // editItem can open an editor on it.
        QListWidgetItem* item = list->item(list->count() - 1);
        list->setCurrentItem(item);
        list->editItem(item);
        return true;
    }

private:
    QListWidget* list;
};

} // namespace

FolderSessionSettingsDialog::FolderSessionSettingsDialog(const FolderSessionSettings& options, QWidget* parent,
                                                         int initialTab)
    : QDialog(parent), edited(options)
{
    // Done before the pages are built, because buildComparePage fills its table from these
    // formats.
    if (edited.formats.isEmpty())
        edited.formats = defaultFileFormats();
    setWindowTitle(trText("Session settings — folder compare"));
    resize(680, 620);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    tabs = new QTabWidget;
    tabs->addTab(buildSpecPage(), trText("Spec"));
    tabs->addTab(buildComparePage(), trText("Compare"));
    tabs->addTab(buildHandlingPage(), trText("Handling"));
    tabs->addTab(buildNameFiltersPage(), trText("Name filters"));
    tabs->addTab(buildOtherFiltersPage(), trText("Other filters"));
    tabs->addTab(buildMiscPage(), trText("Misc"));
    // The index follows the order of the addTab calls above: 3 opens the name filters. Moving a
    // tab changes what callers' numbers open, and a number out of range leaves the first tab
    // showing.
    if (initialTab >= 0 && initialTab < tabs->count())
        tabs->setCurrentIndex(initialTab);
    layout->addWidget(tabs, 1);

    auto* bottom = new QHBoxLayout;
    scopeCombo = settingsScopeCombo(trText("Only for this view"), listFolderPresets());
    bottom->addWidget(scopeCombo);
    bottom->addStretch();
    addOkCancel(this, bottom);
    layout->addLayout(bottom);
}

FolderSessionSettingsDialog::~FolderSessionSettingsDialog() = default;

// Takes the controls' values into `edited` before the dialog closes.
void FolderSessionSettingsDialog::accept()
{
    collectSettings();
    QDialog::accept();
}

// Collects again on each call, so the answer matches the controls even without a prior accept().
// That is why it is not const, and why it must be called while the dialog still exists.
FolderSessionSettings FolderSessionSettingsDialog::settings()
{
    collectSettings();
    return edited;
}

SettingsScope FolderSessionSettingsDialog::scope() const
{
    return settingsScopeOf(scopeCombo);
}

QWidget* FolderSessionSettingsDialog::buildSpecPage()
{
    auto* layout = new QVBoxLayout;
    QWidget* page = settingsPage(layout, 8);
    // The row callback below holds this list by reference, so it may run only while this method
    // does.
    const QStringList recent = loadRecentFolderPaths();

    const PathPairControls c = addPathPairBlock(
        layout,
        {{trText("Left folder (L):"), trText("Right folder (R):")},
         {trText("Read-only (I)"), trText("Read-only (O)")},
         trText("Description (E):"),
         120},
        [this, &recent](QComboBox** combo, Side side) {
            return buildPathRow(combo, edited.path[side], recent);
        });
    // Kept as members because collectSettings reads the same controls back.
    pathCombos = c.paths;
    readOnlyChecks = c.readOnly;
    descriptionEdit = c.description;
    lastModifiedLabel = c.lastModified;
    readOnlyChecks[Side::Left]->setChecked(edited.readOnly[Side::Left]);
    readOnlyChecks[Side::Right]->setChecked(edited.readOnly[Side::Right]);
    descriptionEdit->setPlainText(edited.description);
    return page;
}

QWidget* FolderSessionSettingsDialog::buildPathRow(QComboBox** combo, const QString& path, const QStringList& recent)
{
    return pathComboRow(combo, path, recent, 340, [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, trText("Select folder"), start, QFileDialog::ShowDirsOnly);
    });
}

QWidget* FolderSessionSettingsDialog::buildComparePage()
{
    auto* layout = new QVBoxLayout;
    QWidget* page = settingsPage(layout, 6);
    layout->addWidget(new QLabel(trText("Alignment overrides (G):")));
    alignList = new QListWidget;
    alignList->setMinimumHeight(90);
    // Each pair becomes one line of text, such as "*.c  <->  *.cpp"; collectSettings splits it at
    // the separator again, so both places must use the same constant.
    for (const AlignOverride& pair : std::as_const(edited.alignOverrides))
        alignList->addItem(pair.mask[Side::Left] + kAlignSeparator + pair.mask[Side::Right]);
    layout->addWidget(alignList, 1);
    addPlusMinusRow(layout, QString(), QString(), [this] { addAlignmentOverride(); }, alignList);

    layout->addWidget(new QLabel(trText("Enabled file formats (F):")));
    formatTable = new QTableWidget(0, 2);
    formatTable->setHorizontalHeaderLabels({trText("Name"), trText("Mask")});
    formatTable->verticalHeader()->setVisible(false);
    formatTable->verticalHeader()->setDefaultSectionSize(22);
    formatTable->horizontalHeader()->setStretchLastSection(true);
    // Texts in the table cannot be edited; the user changes only the check mark in the name
    // column.
    formatTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    formatTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    formatTable->setShowGrid(false);
    fillFormatTable();
    layout->addWidget(formatTable, 2);
    return page;
}

// Serves both the first fill and the refill after a preset. setRowCount drops surplus rows with
// their items and leaves new rows without any, so missing items are created and present ones are
// rewritten in place.
void FolderSessionSettingsDialog::fillFormatTable()
{
    formatTable->setRowCount(int(edited.formats.size()));
    for (int row = 0; row < edited.formats.size(); ++row) {
        const FileFormatEntry& format = edited.formats.at(row);
        QTableWidgetItem* name = formatTable->item(row, 0);
        if (!name) {
            name = new QTableWidgetItem;
            formatTable->setItem(row, 0, name);
        }
        name->setFlags((name->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        name->setText(format.name);
        name->setCheckState(format.on ? Qt::Checked : Qt::Unchecked);
        QTableWidgetItem* mask = formatTable->item(row, 1);
        if (!mask) {
            mask = new QTableWidgetItem;
            formatTable->setItem(row, 1, mask);
        }
        mask->setText(format.mask);
    }
}

// Asks for the two masks in turn and adds the pair only when both are given; a cancel or a blank
// answer at either prompt adds nothing. The entry therefore has text on both sides of the
// separator.
void FolderSessionSettingsDialog::addAlignmentOverride()
{
    bool accepted = false;
    const QString left = QInputDialog::getText(this, trText("Alignment override"), trText("Left file mask:"),
                                               QLineEdit::Normal, QString(), &accepted)
                             .trimmed();
    if (!accepted || left.isEmpty())
        return;
    // The left mask is the starting text, so a right mask that differs little needs only a small
    // edit.
    const QString right = QInputDialog::getText(this, trText("Alignment override"), trText("Right file mask:"),
                                                QLineEdit::Normal, left, &accepted)
                              .trimmed();
    if (!accepted || right.isEmpty())
        return;
    alignList->addItem(left + kAlignSeparator + right);
}

QWidget* FolderSessionSettingsDialog::buildHandlingPage()
{
    auto* layout = new QVBoxLayout;
    QWidget* page = settingsPage(layout, 10);
    presetCombo = new QComboBox;
    presetCombo->setToolTip(trText("Load a built-in folder compare preset"));
    // The empty id marks this entry as a prompt, which applyPresetFromCombo ignores.
    presetCombo->addItem(trText("Apply comparison preset…"), QString());
    for (const BuiltinPreset& preset : kBuiltinFolderPresets)
        presetCombo->addItem(trText(preset.label), QString(preset.id));
    // activated is sent for the user's choice only, so the setCurrentIndex(0) at the end of the
    // handler does not call it again.
    connect(presetCombo, &QComboBox::activated, this, &FolderSessionSettingsDialog::applyPresetFromCombo);
    layout->addWidget(presetCombo);

    auto* basis = new QGroupBox(trText("Compare basis (B):"));
    auto* basisLayout = new QVBoxLayout(basis);
    basisRulesRadio = new QRadioButton(trText("Modified date and size (D)"));
    basisCrcRadio = new QRadioButton(trText("CRC compare (C)"));
    basisBinaryRadio = new QRadioButton(trText("Binary compare (N)"));
    // Radio buttons under one parent exclude each other, so checking one in fillBasis clears the
    // others.
    for (QRadioButton* radio : {basisRulesRadio, basisCrcRadio, basisBinaryRadio})
        basisLayout->addWidget(radio);
    layout->addWidget(basis);

    auto* toleranceRow = new QHBoxLayout;
    toleranceRow->addWidget(new QLabel(trText("Time tolerance (T):")));
    toleranceSpin = new QSpinBox;
    // The range must be set before fillBasis sets the value: with QSpinBox's default maximum of
    // 99, a tolerance of 120 would be cut to 99.
    toleranceSpin->setRange(0, kMaxToleranceSec);
    toleranceSpin->setSuffix(trText(" sec"));
    toleranceSpin->setToolTip(trText("Treat modification times within this range as equal"));
    toleranceRow->addWidget(toleranceSpin);
    toleranceRow->addStretch();
    layout->addLayout(toleranceRow);
    layout->addStretch();
    // Comes last because it needs the radio buttons and the spin box to exist.
    fillBasis();
    return page;
}

// Shows basis 0 as date and size, 1 as CRC and every other number as binary; collectSettings maps
// the buttons back to 0, 1 and 2.
void FolderSessionSettingsDialog::fillBasis()
{
    (edited.compareBasis == 0 ? basisRulesRadio : edited.compareBasis == 1 ? basisCrcRadio : basisBinaryRadio)
        ->setChecked(true);
    toleranceSpin->setValue(edited.timeToleranceSec);
}

void FolderSessionSettingsDialog::applyPresetFromCombo(int index)
{
    const QString id = presetCombo->itemData(index).toString();
    if (id.isEmpty())
        return;
    // Brings edits still sitting in the controls into `edited`, so that `kept` holds the paths and
    // read-only marks as they are now and the preset is laid over current values.
    collectSettings();
    const FolderSessionSettings kept = edited;
    if (applyFolderPresetByName(id, &edited)) {
        // Paths and read-only marks outlive the preset. Controls not refilled below, such as the
        // description, keep what they show, and the next collectSettings writes that into `edited`
        // again.
        edited.path = kept.path;
        edited.readOnly = kept.readOnly;
        fillBasis();
        fillFilterList(includeFilesList, edited.includeFiles);
        fillFilterList(excludeFilesList, edited.excludeFiles);
        fillFilterList(includeFoldersList, edited.includeFolders);
        fillFilterList(excludeFoldersList, edited.excludeFolders);
        // Not done through fillFilterList, which would turn an empty rule into "*".
        otherExcludeList->clear();
        for (const QString& rule : std::as_const(edited.otherExclude))
            addEditableEntry(otherExcludeList, rule);
        excludeOsCheck->setChecked(edited.excludeOsFiles);
        fillFormatTable();
    }
    // Back to the prompt entry, so the box works like a menu and does not claim that a preset is
    // still in force after later edits.
    presetCombo->setCurrentIndex(0);
}

// These lists have no "+" and "-" row. An entry is added by a double click on the empty area, and
// one whose text is emptied is left out when listWidgetTexts collects the list.
QListWidget* FolderSessionSettingsDialog::makeFilterList(const QStringList& masks)
{
    auto* list = new QListWidget;
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Item views get their mouse events on the viewport, so a filter on the list itself would not
    // see the double click.
    list->viewport()->installEventFilter(new NewEntryOnDoubleClick(list));
    fillFilterList(list, masks);
    return list;
}

QWidget* FolderSessionSettingsDialog::buildNameFiltersPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(12, 12, 12, 8);
    grid->setSpacing(6);
    includeFilesList = makeFilterList(edited.includeFiles);
    excludeFilesList = makeFilterList(edited.excludeFiles);
    includeFoldersList = makeFilterList(edited.includeFolders);
    excludeFoldersList = makeFilterList(edited.excludeFolders);
    grid->addWidget(new QLabel(trText("Include files (I):")), 0, 0);
    grid->addWidget(new QLabel(trText("Exclude files (L):")), 0, 1);
    grid->addWidget(includeFilesList, 1, 0);
    grid->addWidget(excludeFilesList, 1, 1);
    grid->addWidget(new QLabel(trText("Include folders (O):")), 2, 0);
    grid->addWidget(new QLabel(trText("Exclude folders (E):")), 2, 1);
    grid->addWidget(includeFoldersList, 3, 0);
    grid->addWidget(excludeFoldersList, 3, 1);
    auto* buttons = new QHBoxLayout;
    auto* clear = new QPushButton(trText("Clear (C)"));
    clear->setToolTip(trText("Clear all filter lists (no restrictions)"));
    auto* addPreset = new QPushButton(trText("Add to preset (P)..."));
    buttons->addWidget(clear);
    buttons->addWidget(addPreset);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 3);
    grid->setRowStretch(3, 3);
    connect(clear, &QPushButton::clicked, this, [this] {
        // Clears only the lists of this page; the exclusion rules and the protected files option
        // on the other page stay as they are.
        for (QListWidget* list : {includeFilesList, excludeFilesList, includeFoldersList, excludeFoldersList})
            list->clear();
    });
    connect(addPreset, &QPushButton::clicked, this, &FolderSessionSettingsDialog::onAddPreset);
    return page;
}

QWidget* FolderSessionSettingsDialog::buildOtherFiltersPage()
{
    auto* layout = new QVBoxLayout;
    QWidget* page = settingsPage(layout, 6);
    otherExcludeList = new QListWidget;
    // With single selection the "-" button removes at most one rule per click.
    otherExcludeList->setSelectionMode(QAbstractItemView::SingleSelection);
    otherExcludeList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    for (const QString& rule : std::as_const(edited.otherExclude))
        addEditableEntry(otherExcludeList, rule);
    layout->addWidget(otherExcludeList, 1);
    addPlusMinusRow(layout, trText("Add exclusion rule"), trText("Delete selected rules"),
                    [this] { addExclusionRule(); }, otherExcludeList);
    excludeOsCheck = new QCheckBox(trText("Exclude protected OS files (recommended) (Y)"));
    excludeOsCheck->setChecked(edited.excludeOsFiles);
    layout->addWidget(excludeOsCheck);
    return page;
}

// Adds one entry for each mask in the answer; cancelling or a blank answer adds none.
void FolderSessionSettingsDialog::addExclusionRule()
{
    bool accepted = false;
    const QString answer =
        QInputDialog::getText(this, trText("Add exclusion rule"), trText("Wildcard masks (semicolon-separated):"),
                              QLineEdit::Normal, QString(), &accepted)
            .trimmed();
    if (!accepted || answer.isEmpty())
        return;
    // "*.tmp; *.bak;" gives the entries "*.tmp" and "*.bak". A part of spaces only is not empty to
    // split and becomes a blank entry, which listWidgetTexts leaves out later.
    for (const QString& part : answer.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        addEditableEntry(otherExcludeList, part.trimmed());
}

QWidget* FolderSessionSettingsDialog::buildMiscPage()
{
    auto* layout = new QVBoxLayout;
    QWidget* page = settingsPage(layout, 8);
    showLogPanelCheck = new QCheckBox(trText("Show action log panel (L)"));
    showLogPanelCheck->setChecked(edited.showLogPanel);
    showFilterBarCheck = new QCheckBox(trText("Show filter bar (F)"));
    showFilterBarCheck->setChecked(edited.showFilterBar);
    layout->addWidget(showLogPanelCheck);
    layout->addWidget(showFilterBarCheck);
    layout->addStretch();
    return page;
}

// Reads controls of every page, so it may run only after the constructor has built them all. Lists
// are rebuilt from nothing, so calling it again without edits in between gives the same result, as
// happens with accept() followed by settings().
void FolderSessionSettingsDialog::collectSettings()
{
    edited.path[Side::Left] = pathCombos[Side::Left]->currentText().trimmed();
    edited.path[Side::Right] = pathCombos[Side::Right]->currentText().trimmed();
    edited.readOnly[Side::Left] = readOnlyChecks[Side::Left]->isChecked();
    edited.readOnly[Side::Right] = readOnlyChecks[Side::Right]->isChecked();
    edited.description = descriptionEdit->toPlainText();
    edited.compareBasis = basisRulesRadio->isChecked() ? 0 : basisCrcRadio->isChecked() ? 1 : 2;
    edited.timeToleranceSec = toleranceSpin->value();
    collectFilters(&edited);
    edited.showLogPanel = showLogPanelCheck->isChecked();
    edited.showFilterBar = showFilterBarCheck->isChecked();
    edited.alignOverrides.clear();
    for (int i = 0; i < alignList->count(); ++i) {
        const QString text = alignList->item(i)->text();
        const qsizetype at = text.indexOf(kAlignSeparator);
        // Entries without the separator (-1) or with nothing before it (0) are skipped. In "a.txt
        // <->  b.txt" the separator starts at 5 and is 7 characters long, so the right mask is
        // read from 12.
        if (at > 0)
            edited.alignOverrides.append({text.left(at).trimmed(), text.mid(at + kAlignSeparator.size()).trimmed()});
    }
    edited.formats.clear();
    for (int row = 0; row < formatTable->rowCount(); ++row) {
        const QTableWidgetItem* name = formatTable->item(row, 0);
        const QTableWidgetItem* mask = formatTable->item(row, 1);
        // A row without a name is left out; a row without a mask item keeps its name with an empty
        // mask.
        if (name && !name->text().isEmpty())
            edited.formats.append({name->text(), mask ? mask->text() : QString(), name->checkState() == Qt::Checked});
    }
}

// Writes to a given target rather than to `edited`, so that onAddPreset can collect the filters
// into a record of its own.
void FolderSessionSettingsDialog::collectFilters(FolderSessionSettings* target) const
{
    target->includeFiles = listWidgetTexts(includeFilesList);
    target->excludeFiles = listWidgetTexts(excludeFilesList);
    target->includeFolders = listWidgetTexts(includeFoldersList);
    target->excludeFolders = listWidgetTexts(excludeFoldersList);
    target->otherExclude = listWidgetTexts(otherExcludeList);
    target->excludeOsFiles = excludeOsCheck->isChecked();
}

// Saves the filters now shown under a new name and offers that name as a scope. A cancel, a blank
// name or one with the built-in prefix ends it without a message.
void FolderSessionSettingsDialog::onAddPreset()
{
    bool accepted = false;
    const QString name = QInputDialog::getText(this, trText("Add to preset"), trText("Preset name:"),
                                               QLineEdit::Normal, QString(), &accepted)
                             .trimmed();
    // A built-in preset's name is refused by the store; offering it as a scope would promise a
    // preset that is never written.
    if (!accepted || name.isEmpty() || name.startsWith(QLatin1String(kBuiltinPresetPrefix)))
        return;
    // Works on a copy, so adding a preset leaves `edited` alone. Only the filter controls are read
    // afresh; the other fields are as last collected.
    FolderSessionSettings record = edited;
    collectFilters(&record);
    QString error;
    if (!saveFolderPreset(name, record, &error)) {
        QMessageBox::warning(this, trText("Settings not saved"), error);
        return;
    }
    // Reached only after a successful save, so the scope box gains no name for a preset that
    // failed to be written.
    addPresetToScopeCombo(scopeCombo, name);
}
