// What the single-file editor's view does as a file comes in, and its saving.
#include "text/TextEditWidget.h"

#include "core/Translate.h"
#include "kit/SaveFailed.h"
#include "text/TextLineNumberEdit.h"
#include "text/engine/TextEditController.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

// The loading handlers work as a sequence: contentReplaced empties the pane with undo off,
// pieceReady appends to its end, and contentFilled turns undo on again and makes the text now
// shown the one that later edits are measured against.
void TextEditWidget::connectController()
{
    connect(controller, &TextEditController::openFailed, this,
            [this](const QString& message) { QMessageBox::warning(this, trText("Open failed"), message); });
    connect(controller, &TextEditController::loadProgress, statusLabel, &QLabel::setText);
    connect(controller, &TextEditController::paneLocked, this, &TextEditWidget::lockPane);
    connect(controller, &TextEditController::contentReplaced, this, [this]() {
        selectEncoding(controller->encodingId());
        // No undo steps for text the user did not type; switching undo back on clears the stacks.
        editor->document()->setUndoRedoEnabled(false);
        editor->setPlainText(QString());
        pathEdit->setText(controller->filePath());
    });
    // The cursor is a separate one on the document, so appending neither needs nor replaces a
    // selection in the pane.
    connect(controller, &TextEditController::pieceReady, this, [this](const QString& piece) {
        QTextCursor cursor(editor->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(piece);
    });
    connect(controller, &TextEditController::contentFilled, this, [this]() {
        editor->document()->setUndoRedoEnabled(true);
        // What the undo history comes back to when nothing is left to save.
        savedText->mark();
        // A text cursor that stands where text is inserted moves along with it, so without this a
        // file could open scrolled to its last line.
        editor->moveCursor(QTextCursor::Start);
    });
    connect(controller, &TextEditController::contentCleared, this, [this]() {
        editor->setPlainText(QString());
        pathEdit->clear();
    });
    connect(controller, &TextEditController::encodingRestored, this,
            [this]() { selectEncoding(controller->encodingId()); });
    connect(controller, &TextEditController::titleChanged, this, &TextEditWidget::tabTitleChanged);
    connect(controller, &TextEditController::statusChanged, this, &TextEditWidget::updateStatus);
    connect(controller, &TextEditController::syntaxChanged, this, &TextEditWidget::showSyntax);
    // A new name can bring a new suffix, and with it another detected syntax.
    connect(controller, &TextEditController::fileRenamed, this, [this]() {
        pathEdit->setText(controller->filePath());
        showSyntax();
    });
    // The mark is moved before the signal goes on, so a listener already finds the text counted as
    // saved.
    connect(controller, &TextEditController::fileSaved, this, [this](const QString& path) {
        savedText->mark();
        emit fileSaved(path);
    });
}

// Asks nothing about unsaved edits. Open, the path field and a drop therefore call maybeSave
// first.
bool TextEditWidget::loadFile(const QString& path)
{
    return controller->open(path);
}

bool TextEditWidget::hasUnsavedChanges() const
{
    return controller->isModified();
}

void TextEditWidget::lockPane(bool locked)
{
    editor->setReadOnly(locked);
    encodingCombo->setEnabled(!locked);
    saveButton->setEnabled(!locked);
}

void TextEditWidget::selectEncoding(const QString& id)
{
    // Without the blocker, setting the index would run onEncodingChanged, and the controller would
    // take its own encoding for a new choice of the user.
    const QSignalBlocker blocker(encodingCombo);
    int index = encodingCombo->findData(id);
    // An id the list does not hold is shown as "auto". If that is missing too, findData gives -1
    // and the box shows no entry.
    if (index < 0)
        index = encodingCombo->findData(QStringLiteral("auto"));
    encodingCombo->setCurrentIndex(index);
}

void TextEditWidget::onEncodingChanged(int /*index*/)
{
    controller->chooseEncoding(encodingCombo->currentData().toString());
}

bool TextEditWidget::saveToFile(const QString& path)
{
    // The path is empty when the user cancelled the chooser in the retry below. While a file is
    // still loading the pane may hold only its first pieces, and writing those would cut the file
    // short.
    if (path.isEmpty() || controller->isLoading())
        return false;
    // What is saved is the whole of what the user pasted.
    editor->finishPaste();
    // toRawText keeps characters that toPlainText converts, such as no-break spaces, which would
    // otherwise be written as ordinary spaces.
    const TextEditSave save = controller->prepareSave(path, editor->document()->toRawText());
    // Only a clear Yes goes on; No is the default.
    if (!save.lossQuestion.isEmpty()
        && QMessageBox::question(this, trText("Save file"), save.lossQuestion,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    if (save.changedOnDisk) {
        switch (confirmOverwriteChanged()) {
        case ChangedFileAnswer::Cancel:
            return false;
        case ChangedFileAnswer::Reload:
            // The user has seen the change and wants it instead of the edits.
            loadFile(controller->filePath());
            // Nothing was written, so the answer is false even though the user's wish was carried
            // out.
            return false;
        case ChangedFileAnswer::Overwrite:
            break;
        }
    }
    QString reason;
    if (!controller->writeSave(save, &reason)) {
        // The other path goes through the whole method again, with its own questions. A cancelled
        // chooser returns an empty path, which the first check turns into false, so the retries
        // end there.
        if (offerSaveAsAfterFailure(this, path, reason))
            return saveToFile(chooseSavePath(path));
        return false;
    }
    return true;
}

// The user decides, as in the text compare.
TextEditWidget::ChangedFileAnswer TextEditWidget::confirmOverwriteChanged()
{
    // The standard buttons keep their roles and only get other words: Save stands for Overwrite
    // and Discard for Reload, which is how the answer is read below.
    QMessageBox box(QMessageBox::Question, trText("File changed on disk"), controller->changedOnDiskQuestion(),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(trText("Overwrite"));
    box.button(QMessageBox::Discard)->setText(trText("Reload"));
    // Pressing Enter by reflex then costs neither the file on disk nor the edits.
    box.setDefaultButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer == QMessageBox::Save)
        return ChangedFileAnswer::Overwrite;
    return answer == QMessageBox::Discard ? ChangedFileAnswer::Reload : ChangedFileAnswer::Cancel;
}

void TextEditWidget::onSave()
{
    // A document that has no file yet cannot be saved in place, so it asks for a name.
    if (controller->filePath().isEmpty())
        onSaveAs();
    else
        saveToFile(controller->filePath());
}

void TextEditWidget::onSaveAs()
{
    // saveToFile would refuse during a load as well; checking here spares the user a file dialog
    // that leads to nothing.
    if (controller->isLoading())
        return;
    const QString path = chooseSavePath(controller->filePath());
    if (!path.isEmpty())
        saveToFile(path);
}

QString TextEditWidget::chooseSavePath(const QString& proposed)
{
    return QFileDialog::getSaveFileName(this, trText("Save file as"), proposed, trText("All files (*.*)"));
}

bool TextEditWidget::saveUnsavedChanges()
{
    if (!controller->isModified())
        return true;
    // onSave returns nothing, so the outcome is read from the controller: after a cancelled dialog
    // or a failed write the text still counts as modified, and the answer is false.
    onSave();
    return !controller->isModified();
}

// Returns whether the caller may replace the text. Discard only gives permission; the edits stay
// in the pane until something is loaded over them.
bool TextEditWidget::maybeSave()
{
    if (!controller->isModified())
        return true;
    QMessageBox box(QMessageBox::Question, trText("Save changes?"),
                    trText("Save changes before closing or opening another file?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::NoButton);
    const int answer = box.exec();
    // Save allows going on only if nothing is left unsaved afterwards, so a failed save keeps the
    // text.
    if (answer == QMessageBox::Save)
        return saveUnsavedChanges();
    return answer == QMessageBox::Discard;
}

void TextEditWidget::onOpen()
{
    if (!maybeSave())
        return;
    const QString& filePath = controller->filePath();
    const QString folder = filePath.isEmpty() ? QString() : QFileInfo(filePath).absolutePath();
    const QString path =
        QFileDialog::getOpenFileName(this, trText("Open file"), folder, trText("All files (*.*)"));
    // Cancelling the file dialog leaves the pane as it was, even after Discard was answered above.
    if (!path.isEmpty())
        loadFile(path);
}

void TextEditWidget::onPathEditReturn()
{
    const QString path = pathEdit->text().trimmed();
    // A path that names no existing regular file, such as a folder or a half-typed name, is passed
    // over before any question about unsaved edits.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (maybeSave())
        loadFile(path);
}
