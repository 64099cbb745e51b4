/*
 * Builds the view of the single-file editor and turns its buttons, menus and dropped files into
 * calls on the pane and the controller. Changes in the document come to onDocumentChanged, which
 * compares the text with the saved mark and tells the controller whether they differ. In the other
 * direction, the controller's signals refresh the status line, the syntax display and the pane's
 * contents. Colouring also makes the document report changes, so setHighlighterLanguage and
 * onDocumentChanged share a flag that keeps those from counting as edits.
 */
#include "text/TextEditWidget.h"

#include "core/Translate.h"
#include "kit/ClosingWidget.h"
#include "kit/Icons.h"
#include "kit/ToolBarButtons.h"
#include "text/TextLineNumberEdit.h"
#include "text/engine/TextCompareController.h"
#include "text/engine/TextEditController.h"
#include "textview/EncodingCombo.h"
#include "textview/SyntaxHighlighter.h"
#include "textview/SyntaxNames.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kPaneFontPoints = 10;
constexpr int kEncodingComboMinimumWidth = 110;

// The first dropped URL that names an existing local regular file; empty when there is none.
QString firstDroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl& url : data->urls()) {
        // Web links and folders are passed over rather than ending the search: a folder dropped
        // together with a.txt gives a.txt.
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

} // namespace

// The controller is made before the body runs because buildEncodingRow already hands it an
// encoding.
TextEditWidget::TextEditWidget(QWidget* parent) : QWidget(parent), controller(new TextEditController(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order of building matters: buildPane connects to the undo and redo buttons made here,
    // and buildSyntaxMenu hangs its menu on the syntax button.
    buildToolBar();
    layout->addWidget(toolBar);
    buildPathRow(layout);
    buildEncodingRow(layout);
    buildPane(layout);
    statusLabel = new QLabel;
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setContentsMargins(6, 2, 6, 4);
    layout->addWidget(statusLabel);

    // Ctrl+S saves from anywhere in the tab: the pane, the path bar or the encoding row.
    auto* save = new QShortcut(QKeySequence::Save, this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, &TextEditWidget::onSave);

    // Drops over the pane and the path bar reach the widget.
    setAcceptDrops(true);
    buildSyntaxMenu();
    // Comes after the widgets are built, since it connects straight to statusLabel and its
    // handlers use the pane, the path field and the encoding box.
    connectController();
    // showSyntax needs the menu entries, the label and the highlighter, so it can run only now. It
    // gives the menu its first texts and check marks.
    showSyntax();
    emit tabTitleChanged(controller->title());
    updateStatus();
}

TextEditWidget::~TextEditWidget()
{
    // The child widgets are destroyed by the base class, after savedText and the other members
    // here are gone. A signal from the document at that point would run onDocumentChanged on
    // members that no longer exist.
    disconnectDescendants(this);
}

void TextEditWidget::buildToolBar()
{
    toolBar = new QToolBar;
    // Returns the button so that the caller can add an icon, a tooltip or a starting state.
    const auto addButton = [this](const QString& text, void (TextEditWidget::*slot)()) {
        QToolButton* button = makeUnderIconButton(text, false);
        connect(button, &QToolButton::clicked, this, slot);
        toolBar->addWidget(button);
        return button;
    };
    undoButton = addButton(trText("Undo"), &TextEditWidget::onUndo);
    undoButton->setIcon(themedIcon(QStringLiteral("edit.png")));
    // Undo and Redo start disabled because a fresh document has no history; the pane's
    // undoAvailable and redoAvailable signals switch them from then on.
    undoButton->setEnabled(false);
    redoButton = addButton(trText("Redo"), &TextEditWidget::onRedo);
    redoButton->setEnabled(false);
    toolBar->addSeparator();
    addButton(trText("Cut"), &TextEditWidget::onCut);
    addButton(trText("Copy"), &TextEditWidget::onCopy);
    addButton(trText("Paste"), &TextEditWidget::onPaste);
    addButton(trText("Delete"), &TextEditWidget::onDelete);
    toolBar->addSeparator();
    syntaxButton = makeUnderIconButton(trText("Syntax"), false);
    syntaxButton->setObjectName(QStringLiteral("textSyntaxMenuBtn"));
    syntaxButton->setIcon(themedIcon(QStringLiteral("text/format.png")));
    // The button has no action of its own, so a press opens the menu at once. buildSyntaxMenu
    // attaches that menu later.
    syntaxButton->setPopupMode(QToolButton::InstantPopup);
    toolBar->addWidget(syntaxButton);
    toolBar->addSeparator();
    addButton(trText("Font"), &TextEditWidget::onFont)->setToolTip(trText("Editor font..."));
    setupUnderIconToolBar(toolBar);
    keepUnderIconToolBarFitted(toolBar, this);
}

void TextEditWidget::buildPathRow(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(4);
    pathEdit = new QLineEdit;
    pathEdit->setObjectName(QStringLiteral("pathEdit"));
    pathEdit->setPlaceholderText(trText("Enter filename here"));
    // A line edit would take the drop as text to insert. With drops off the event goes up to this
    // widget, which opens the file; the pane is set the same way.
    pathEdit->setAcceptDrops(false);
    connect(pathEdit, &QLineEdit::returnPressed, this, &TextEditWidget::onPathEditReturn);
    row->addWidget(pathEdit, 1);
    auto* openButton = new QToolButton;
    openButton->setIcon(QIcon(QStringLiteral(":/icons/open.png")));
    openButton->setToolTip(trText("Open file"));
    connect(openButton, &QToolButton::clicked, this, &TextEditWidget::onOpen);
    row->addWidget(openButton);
    saveButton = new QToolButton;
    saveButton->setIcon(themedIcon(QStringLiteral("save.png")));
    saveButton->setToolTip(trText("Save file"));
    connect(saveButton, &QToolButton::clicked, this, &TextEditWidget::onSave);
    row->addWidget(saveButton);
    layout->addLayout(row);
}

void TextEditWidget::buildEncodingRow(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 2, 8, 2);
    syntaxLabel = new QLabel;
    row->addWidget(syntaxLabel);
    row->addStretch();
    encodingCombo = new QComboBox;
    encodingCombo->setMinimumWidth(kEncodingComboMinimumWidth);
    fillEncodingCombo(encodingCombo);
    // A new document is written in the chooser's first encoding until the user picks another.
    controller->chooseEncoding(encodingCombo->currentData().toString());
    // Connected only after the list is filled, because the first entry added to an empty box
    // becomes current and would run the slot.
    connect(encodingCombo, &QComboBox::currentIndexChanged, this, &TextEditWidget::onEncodingChanged);
    row->addWidget(encodingCombo);
    layout->addLayout(row);
}

void TextEditWidget::buildPane(QVBoxLayout* layout)
{
    editor = new TextLineNumberEdit;
    editor->viewport()->setCursor(Qt::IBeamCursor);
    editor->setAcceptDrops(false);
    // The editor takes pastes up to the size the text compare opens, and says so as it says why
    // a file does not open.
    editor->setSizeLimit(TextSizeLimit(kMaxCompareFileBytes, compareFileTooLargeText()));
    connect(editor, &PlainTextPane::pasteRefused, this,
            [this](const QString& message) { QMessageBox::warning(this, trText("Paste refused"), message); });
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(kPaneFontPoints);
    editor->setFont(font);
    // The gutter is sized again after each font change, here and in onFont, since the width of
    // line numbers depends on the font.
    editor->updateGutterWidth();
    // Must exist before contentsChanged is connected below: onDocumentChanged uses the mark
    // without checking that it is there.
    savedText.emplace(editor->document());
    highlighter = new SyntaxHighlighter(editor->document());
    connect(editor->document(), &QTextDocument::contentsChanged, this, &TextEditWidget::onDocumentChanged);
    // An undo back to the text as read or saved may tell this after the change itself.
    connect(editor->document(), &QTextDocument::modificationChanged, this, &TextEditWidget::onDocumentChanged);
    connect(editor, &QPlainTextEdit::undoAvailable, undoButton, &QWidget::setEnabled);
    connect(editor, &QPlainTextEdit::redoAvailable, redoButton, &QWidget::setEnabled);
    layout->addWidget(editor, 1);
}

void TextEditWidget::buildSyntaxMenu()
{
    syntaxMenu = new QMenu(this);
    // The text stays empty here; showSyntax writes it with the name of the detected language.
    detectedSyntaxAction = syntaxMenu->addAction(QString());
    detectedSyntaxAction->setCheckable(true);
    // This entry is not part of the group below, so showSyntax sets its check mark separately.
    connect(detectedSyntaxAction, &QAction::triggered, controller, &TextEditController::useDetectedSyntax);
    syntaxMenu->addSeparator();
    syntaxGroup = new QActionGroup(this);
    syntaxGroup->setExclusive(true);
    for (const SyntaxEntry& entry : syntaxTable) {
        QAction* action = syntaxMenu->addAction(trText(entry.label));
        action->setCheckable(true);
        // The id travels with the entry, so a choice does not depend on the translated label.
        action->setData(QLatin1String(entry.id));
        syntaxGroup->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, action]() { controller->chooseSyntax(action->data().toString()); });
    }
    syntaxButton->setMenu(syntaxMenu);
    // The menu changes the button's width (its arrow); style it again with the menu on.
    setupUnderIconToolBar(toolBar);
}

// Colouring a big document again takes long; it is done only when the language changes.
void TextEditWidget::setHighlighterLanguage(const QString& id)
{
    if (id == highlighterLanguage)
        return;
    highlighterLanguage = id;
    // The flag returns to its former value when the method ends, so only changes reported while
    // setLanguage runs are ignored.
    const QScopedValueRollback<bool> colouring(recolouring, true);
    highlighter->setLanguage(id);
}

void TextEditWidget::showSyntax()
{
    // Detection goes by the part after the last dot: archive.tar.gz is looked up as gz. A document
    // without a file is looked up with an empty suffix.
    const QString detected = syntaxIdForSuffix(QFileInfo(controller->filePath()).suffix());
    const bool automatic = controller->syntaxAuto();
    // With main.cpp open and another language picked by hand, the menu's first entry still names
    // the language found for cpp, while colouring, label and tooltip follow the pick.
    const QString inUse = automatic ? detected : controller->chosenSyntax();
    setHighlighterLanguage(inUse);
    {
        const QSignalBlocker blockDetected(detectedSyntaxAction);
        detectedSyntaxAction->setText(trText("Detected (%1)").arg(syntaxDisplayName(detected)));
        detectedSyntaxAction->setChecked(automatic);
    }
    // An exclusive group keeps one entry checked; automatic mode shows none.
    syntaxGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* action : syntaxGroup->actions()) {
        const QSignalBlocker blockEntry(action);
        // In automatic mode this is false for each entry; otherwise it is true only where the
        // entry's id is the one in use.
        action->setChecked(!automatic && action->data().toString() == inUse);
    }
    const QString name = syntaxDisplayName(inUse);
    syntaxLabel->setText(name);
    syntaxButton->setToolTip(trText("Syntax: %1").arg(name));
}

void TextEditWidget::updateStatus()
{
    // The lines of the file: a final line break ends the last line and starts none, though the
    // document shows an empty block after it.
    const bool endsWithBreak = editor->document()->lastBlock().text().isEmpty();
    // Two lines that both end in a break make three blocks, the last one empty, so 2 is shown.
    // Without the final break there are two blocks and nothing is taken off. An empty document has
    // one empty block and counts 0 lines.
    const int lines = editor->blockCount() - (endsWithBreak ? 1 : 0);
    statusLabel->setText(controller->statusText(lines));
}

void TextEditWidget::onDocumentChanged()
{
    // The controller is told whether the text differs from the saved one, not merely that it
    // changed, so undoing back to the saved text leaves nothing to save.
    if (!recolouring)
        controller->noteEdited(savedText->differs());
}

void TextEditWidget::onUndo()
{
    editor->undo();
}

void TextEditWidget::onRedo()
{
    editor->redo();
}

void TextEditWidget::onCut()
{
    editor->cut();
}

void TextEditWidget::onCopy()
{
    editor->copy();
}

void TextEditWidget::onPaste()
{
    editor->paste();
}

void TextEditWidget::onDelete()
{
    QTextCursor cursor = editor->textCursor();
    // A QTextCursor edits the document directly and does not heed the pane's read-only state, so a
    // pane locked by lockPane has to be checked for here.
    if (cursor.hasSelection() && !editor->isReadOnly()) {
        cursor.removeSelectedText();
        // textCursor() gave a copy; setting it back makes the pane's own cursor follow.
        editor->setTextCursor(cursor);
    }
}

void TextEditWidget::onFont()
{
    bool accepted = false;
    // On Cancel getFont still returns a font, the one it started with, so the flag is what tells
    // the two outcomes apart.
    const QFont chosen = QFontDialog::getFont(&accepted, editor->font(), this, trText("Editor font"));
    if (!accepted)
        return;
    editor->setFont(chosen);
    editor->updateGutterWidth();
}

void TextEditWidget::refreshTheme()
{
    // Themed icons are fetched once when set, so they are fetched again for the new theme. The
    // open button's icon comes from a fixed resource path and stays.
    undoButton->setIcon(themedIcon(QStringLiteral("edit.png")));
    syntaxButton->setIcon(themedIcon(QStringLiteral("text/format.png")));
    saveButton->setIcon(themedIcon(QStringLiteral("save.png")));
    setupUnderIconToolBar(toolBar);
    editor->viewport()->update();
    editor->updateGutterWidth();
}

void TextEditWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The styling calls during construction ran before the widget was on screen, so the bar is
    // styled again whenever the tab is shown.
    setupUnderIconToolBar(toolBar);
}

void TextEditWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Unless the drag is accepted here, no drop follows, so dragging only folders or web links has
    // no effect.
    if (!firstDroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TextEditWidget::dragMoveEvent(QDragMoveEvent* event)
{
    // Move events come in great numbers, so this looks only for URLs and does not go to the disk
    // again; the entry check has already found a file.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TextEditWidget::dropEvent(QDropEvent* event)
{
    // Nothing is kept from the drag's entry, so the file is looked up anew, and it may have
    // disappeared by now.
    const QString path = firstDroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // If the user cancels the question about unsaved edits, the drop changes nothing in the pane.
    if (maybeSave())
        loadFile(path);
}
