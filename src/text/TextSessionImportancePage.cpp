// The Importance page of the text session settings dialog: which parts of a line count, the
// unimportant-text rules, the built-in presets, and importance rule files.

#include "text/TextSessionSettingsDialog.h"

#include "core/PresetIds.h"
#include "core/SafeFileWriter.h"
#include "core/SettingsStores.h"
#include "core/SystemError.h"
#include "core/Translate.h"
#include "core/WholeFile.h"
#include "session/JsonObjectText.h"
#include "session/OptionsJson.h"
#include "session/TextOptionsStore.h"

#include <cerrno>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

QPushButton* smallButton(const QString& text, const QString& tip = QString())
{
    auto* button = new QPushButton(text);
    button->setFixedSize(26, 22);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

QPushButton* tippedButton(const QString& text, const QString& tip)
{
    auto* button = new QPushButton(text);
    button->setToolTip(tip);
    return button;
}

// Two filters parted by ";;", Qt's separator for file dialogs. Import and export share it.
QString importanceFileFilter()
{
    return trText("Text importance rules (*.json);;All files (*.*)");
}

} // namespace

// Creates the page's controls and keeps in members those that are read or written later. The check
// boxes get no state here: applyImportanceToControls() sets them at the end, the same way it does
// after a preset or an import.
QWidget* TextSessionSettingsDialog::buildImportancePage()
{
    auto* layout = new QVBoxLayout;
    QWidget* page = pageWith(layout, 8);

    auto* presets = new QComboBox;
    presets->setToolTip(trText("Load a built-in text comparison preset"));
    // A prompt rather than a preset: its empty id is what applyPresetEntry() tests for, and the
    // box returns to it after each use.
    presets->addItem(trText("Apply comparison preset…"), QString());
    for (const BuiltinPreset& preset : kBuiltinTextPresets)
        presets->addItem(trText(preset.label), QString(preset.id));
    // activated() comes from the user's choice and not from setCurrentIndex(), so the return to
    // the prompt does not call the handler again.
    connect(presets, qOverload<int>(&QComboBox::activated), this,
            [this, presets](int index) { applyPresetEntry(presets, index); });
    layout->addWidget(presets);

    layout->addWidget(new QLabel(trText("Unimportant text:")));
    unimportantList = new QListWidget;
    unimportantList->setMinimumHeight(100);
    // Several rules can be selected for removal, while editing works on the current item alone.
    unimportantList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    unimportantList->addItems(edited.unimportantText);
    layout->addWidget(unimportantList, 1);

    auto* listButtons = new QHBoxLayout;
    QPushButton* add = smallButton(QStringLiteral("+"));
    QPushButton* remove = smallButton(QStringLiteral("-"));
    QPushButton* edit = smallButton(QStringLiteral("…"), trText("Edit selected unimportant text rule"));
    QPushButton* share = smallButton(
        QStringLiteral("⇄"), trText("Copy unimportant text list to clipboard / paste from clipboard"));
    for (QPushButton* button : {add, remove, edit, share})
        listButtons->addWidget(button);
    listButtons->addStretch();
    layout->addLayout(listButtons);
    connect(add, &QPushButton::clicked, this, &TextSessionSettingsDialog::onAddUnimportantText);
    connect(remove, &QPushButton::clicked, this, &TextSessionSettingsDialog::onRemoveUnimportantText);
    connect(edit, &QPushButton::clicked, this, &TextSessionSettingsDialog::onEditUnimportantText);
    connect(share, &QPushButton::clicked, this, &TextSessionSettingsDialog::onShareUnimportantText);

    auto* fileButtons = new QHBoxLayout;
    QPushButton* import = tippedButton(trText("Import from file..."),
                                       trText("Load grammar and unimportant-text rules from a JSON file"));
    QPushButton* exportFile = tippedButton(trText("Export to file..."),
                                           trText("Save grammar and unimportant-text rules to a JSON file"));
    fileButtons->addWidget(import);
    fileButtons->addWidget(exportFile);
    fileButtons->addStretch();
    layout->addLayout(fileButtons);
    connect(import, &QPushButton::clicked, this, &TextSessionSettingsDialog::onImportImportanceRules);
    connect(exportFile, &QPushButton::clicked, this, &TextSessionSettingsDialog::onExportImportanceRules);

    layout->addWidget(new QLabel(trText("Mark grammar elements that are important to the comparison:")));
    auto* grammar = new QHBoxLayout;
    auto* elements = new QVBoxLayout;
    leadingWhitespaceCheck = new QCheckBox(trText("Leading whitespace"));
    embeddedWhitespaceCheck = new QCheckBox(trText("Embedded whitespace"));
    trailingWhitespaceCheck = new QCheckBox(trText("Trailing whitespace"));
    everythingElseCheck = new QCheckBox(trText("Everything else"));
    characterCaseCheck = new QCheckBox(trText("Character case"));
    for (QCheckBox* check : {leadingWhitespaceCheck, embeddedWhitespaceCheck, trailingWhitespaceCheck,
                             everythingElseCheck, characterCaseCheck})
        elements->addWidget(check);
    grammar->addLayout(elements, 1);
    auto* grammarSide = new QVBoxLayout;
    grammarSide->addWidget(new QLabel(trText("Everything Else")));
    QPushButton* editGrammar = tippedButton(trText("Edit Grammar..."), trText("Open grammar importance editor"));
    connect(editGrammar, &QPushButton::clicked, this, &TextSessionSettingsDialog::onEditGrammar);
    grammarSide->addWidget(editGrammar);
    grammarSide->addStretch();
    grammar->addLayout(grammarSide);
    layout->addLayout(grammar);

    orphanLinesCheck = new QCheckBox(trText("Orphan lines are always important"));
    compareLineEndingsCheck = new QCheckBox(trText("Compare line endings (PC/Mac/Unix)"));
    ignoreBlankLinesCheck = new QCheckBox(trText("Ignore blank lines"));
    ignoreBlankLinesCheck->setToolTip(trText("Skip lines that are entirely blank"));
    for (QCheckBox* check : {orphanLinesCheck, compareLineEndingsCheck, ignoreBlankLinesCheck})
        layout->addWidget(check);

    // Needs every check box above to exist, since it passes over null ones. It also refills the
    // list, clearing it first, so the texts added earlier are not doubled.
    applyImportanceToControls();
    return page;
}

// Copies the page into the edited settings. Without a list widget the stored texts stay as they
// are, whereas a check box that does not exist is read as unchecked.
void TextSessionSettingsDialog::collectImportance()
{
    if (unimportantList) {
        edited.unimportantText.clear();
        for (int i = 0; i < unimportantList->count(); ++i)
            edited.unimportantText << unimportantList->item(i)->text();
    }
    const auto checked = [](const QCheckBox* check) { return check && check->isChecked(); };
    edited.importantLeadingWhitespace = checked(leadingWhitespaceCheck);
    edited.importantEmbeddedWhitespace = checked(embeddedWhitespaceCheck);
    edited.importantTrailingWhitespace = checked(trailingWhitespaceCheck);
    edited.importantEverythingElse = checked(everythingElseCheck);
    edited.importantCharacterCase = checked(characterCaseCheck);
    edited.orphanLinesAlwaysImportant = checked(orphanLinesCheck);
    edited.compareLineEndings = checked(compareLineEndingsCheck);
    edited.ignoreBlankLines = checked(ignoreBlankLinesCheck);
    // Has to come after the assignments above, so that it works from the values just collected and
    // not from the previous ones.
    edited.deriveIgnoreFlags();
}

// The opposite direction of collectImportance(): it overwrites whatever the page shows. Callers
// that run while the user is working collect first, or changes made since the last collection
// would be lost.
void TextSessionSettingsDialog::applyImportanceToControls()
{
    const auto set = [](QCheckBox* check, bool value) {
        if (check)
            check->setChecked(value);
    };
    set(leadingWhitespaceCheck, edited.importantLeadingWhitespace);
    set(embeddedWhitespaceCheck, edited.importantEmbeddedWhitespace);
    set(trailingWhitespaceCheck, edited.importantTrailingWhitespace);
    set(everythingElseCheck, edited.importantEverythingElse);
    set(characterCaseCheck, edited.importantCharacterCase);
    set(orphanLinesCheck, edited.orphanLinesAlwaysImportant);
    set(compareLineEndingsCheck, edited.compareLineEndings);
    set(ignoreBlankLinesCheck, edited.ignoreBlankLines);
    // Cleared first because addItems() appends; a second call would otherwise list each text
    // twice.
    if (unimportantList) {
        unimportantList->clear();
        unimportantList->addItems(edited.unimportantText);
    }
}

// The other pages are not refreshed: their controls keep what the user set and win at the next
// collection, which is why the whole dialog is collected first.
void TextSessionSettingsDialog::applyPresetEntry(QComboBox* presets, int index)
{
    const QString id = presets->itemData(index).toString();
    // The prompt entry was picked, so there is nothing to load.
    if (id.isEmpty())
        return;
    // The controls are rewritten from the edited settings below, so any field the preset leaves
    // alone must already hold what the page shows.
    collectSettings();
    if (applyTextPresetByName(id, &edited))
        applyImportanceToControls();
    // Going back to the prompt lets the same preset be picked again, and it happens whether or not
    // the preset was applied.
    presets->setCurrentIndex(0);
}

// Returns true only for a confirmed answer with something in it besides white space, and writes to
// text only then. An answer of "  foo " gives "foo", while one of blanks alone counts as a cancel.
bool TextSessionSettingsDialog::askUnimportantText(const QString& start, QString* text)
{
    bool accepted = false;
    const QString answer = QInputDialog::getText(this, trText("Unimportant text"),
                                                 trText("Text or regular expression:"),
                                                 QLineEdit::Normal, start, &accepted)
                               .trimmed();
    if (!accepted || answer.isEmpty())
        return false;
    *text = answer;
    return true;
}

void TextSessionSettingsDialog::onAddUnimportantText()
{
    QString text;
    // The text is appended without a look at the list, so a duplicate becomes a second entry.
    if (askUnimportantText(QString(), &text))
        unimportantList->addItem(text);
}

void TextSessionSettingsDialog::onRemoveUnimportantText()
{
    // Deleting a QListWidgetItem also takes it out of its list. selectedItems() returns a list of
    // its own, so the deletions do not disturb the loop over it.
    qDeleteAll(unimportantList->selectedItems());
}

void TextSessionSettingsDialog::onEditUnimportantText()
{
    // The current item is the one with the focus, which need not be the only one selected. It is
    // null when the list is empty.
    QListWidgetItem* item = unimportantList->currentItem();
    if (!item)
        return;
    QString text;
    if (askUnimportantText(item->text(), &text))
        item->setText(text);
}

// One button serves both directions. If the clipboard holds text, the user is asked whether it
// should replace the list; after a No, or with a blank clipboard, the list is copied out and takes
// the place of the clipboard's content.
void TextSessionSettingsDialog::onShareUnimportantText()
{
    QClipboard* clipboard = QApplication::clipboard();
    const QString pasted = clipboard->text();
    if (!pasted.trimmed().isEmpty()
        && QMessageBox::question(this, trText("Unimportant text"),
                                 trText("Replace the list with text from the clipboard?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes) {
        unimportantList->clear();
        // A run of carriage returns and line feeds counts as one break, so "a\r\n\r\nb" gives the
        // two rules "a" and "b" whatever system the text came from.
        static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
        for (const QString& part : pasted.split(lineBreaks, Qt::SkipEmptyParts))
            unimportantList->addItem(part.trimmed());
        return;
    }
    // One rule per line, the form that the paste branch above splits again.
    QStringList texts;
    for (int i = 0; i < unimportantList->count(); ++i)
        texts << unimportantList->item(i)->text();
    clipboard->setText(texts.join(QLatin1Char('\n')));
}

// Shows the five grammar check boxes again in a modal dialog and works on copies of them. OK
// carries the copies back to the page's boxes; the edited settings change only at the next
// collection, and Cancel changes nothing.
void TextSessionSettingsDialog::onEditGrammar()
{
    QDialog dialog(this);
    dialog.setWindowTitle(trText("Edit Grammar"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(trText("Mark grammar elements that are important to the comparison:")));
    // Ties a check box of the page to its copy in the dialog. The label is kept untranslated, and
    // field is the stored value that stands in when the page's box does not exist.
    struct Element {
        QCheckBox* pageCheck;
        const char* label;
        bool field;
        QCheckBox* copy = nullptr;
    };
    // QT_TRANSLATE_NOOP only marks a literal for the translation tools and leaves it as it is;
    // trText() does the translating when the copies are made.
    Element elements[] = {
        {leadingWhitespaceCheck, QT_TRANSLATE_NOOP("Ombrelayne", "Leading whitespace"),
         edited.importantLeadingWhitespace},
        {embeddedWhitespaceCheck, QT_TRANSLATE_NOOP("Ombrelayne", "Embedded whitespace"),
         edited.importantEmbeddedWhitespace},
        {trailingWhitespaceCheck, QT_TRANSLATE_NOOP("Ombrelayne", "Trailing whitespace"),
         edited.importantTrailingWhitespace},
        {everythingElseCheck, QT_TRANSLATE_NOOP("Ombrelayne", "Everything else"),
         edited.importantEverythingElse},
        {characterCaseCheck, QT_TRANSLATE_NOOP("Ombrelayne", "Character case"),
         edited.importantCharacterCase},
    };
    // Taken by reference, because the copy stored here is read again after the dialog has closed.
    for (Element& element : elements) {
        element.copy = new QCheckBox(trText(element.label));
        element.copy->setChecked(element.pageCheck ? element.pageCheck->isChecked() : element.field);
        layout->addWidget(element.copy);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The dialog lives on the stack and owns the copies through its layout, so they can still be
    // read after exec() until this method returns.
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (const Element& element : elements) {
        if (element.pageCheck)
            element.pageCheck->setChecked(element.copy->isChecked());
    }
}

void TextSessionSettingsDialog::showImportFailure(const QString& text)
{
    QMessageBox::warning(this, trText("Import failed"), text);
}

// The file comes from anywhere: whatever is wrong with it is said, and neither the copy nor the
// page changes unless the whole file was taken.
void TextSessionSettingsDialog::onImportImportanceRules()
{
    // The last argument picks the kind of dialog: false opens an existing file, true, as in the
    // export, asks where to save.
    const QString path =
        chooseFile(trText("Import importance rules"), QString(), importanceFileFilter(), false);
    if (path.isEmpty())
        return;
    // Rules are a few lines of options, far below what a settings store may hold.
    QByteArray bytes;
    const FileRefusal refusal = readWholeFile(path, kSettingsStoreSizeLimit, &bytes);
    // The kind is tested and not just refuses(): a result that is neither None nor a refusal still
    // ends the import, and is reported with the system's text for ENOENT, "no such file".
    if (refusal.kind != FileRefusal::Kind::None) {
        const QString reason = refusal.refuses() ? fileRefusalText(refusal) : systemErrorText(ENOENT);
        showImportFailure(trText("Cannot read file: %1 (%2)").arg(path, reason));
        return;
    }
    QJsonObject object;
    QString error;
    if (!jsonObjectFromText(bytes, &object, &error)) {
        showImportFailure(trText("Invalid JSON: %1").arg(error));
        return;
    }
    // Collected first, so that the copy starts from what the page shows now. The rules are read
    // into the copy, and a failure halfway cannot leave the edited settings partly changed.
    collectImportance();
    TextSessionSettings imported = edited;
    if (!importanceRulesFromJson(object, &imported)) {
        showImportFailure(trText("Unrecognized importance rules file (expected schema %1).")
                              .arg(QLatin1String(kImportanceRulesSchema)));
        return;
    }
    // Only now are the imported rules taken over. They remain part of the dialog's edited copy
    // until the caller fetches the settings.
    edited = imported;
    applyImportanceToControls();
}

// Writes what the page shows at this moment, including changes not yet confirmed with OK. The file
// stays even if the dialog is cancelled afterwards.
void TextSessionSettingsDialog::onExportImportanceRules()
{
    collectImportance();
    const QString path = chooseFile(trText("Export importance rules"),
                                    QStringLiteral("text-importance.json"), importanceFileFilter(), true);
    if (path.isEmpty())
        return;
    const QByteArray bytes = QJsonDocument(importanceRulesToJson(edited)).toJson(QJsonDocument::Indented);
    QString reason;
    // On failure the warning names the path and puts the reason on a line of its own.
    if (!writeFileSafely(path, bytes, &reason))
        QMessageBox::warning(this, trText("Export failed"),
                             trText("Cannot write file: %1").arg(path) + QLatin1Char('\n') + reason);
}
