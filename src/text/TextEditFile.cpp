// Opening, re-decoding and saving of the single-file editor.
#include "text/TextEditWidget.h"

#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "kit/SaveFailed.h"
#include "text/engine/TextEditContent.h"
#include "text/TextLineNumberEdit.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace {

// Up to this size a file is read, decoded and shown at once: that takes no longer than a moment.
// A bigger one is read and decoded on a worker and reaches the pane in pieces, so that the
// window keeps answering however big the file is.
constexpr qint64 kInstantLoadBytes = 4 * 1024 * 1024;
// Characters handed to the pane per turn of the event loop: the layout and the colouring of
// one piece take a few hundredths of a second.
constexpr qsizetype kFillPieceChars = 64 * 1024;

} // namespace

bool TextEditWidget::loadFile(const QString& path)
{
    const QFileInfo info(path);
    // A device or a pipe could block the read for ever; only regular files are opened.
    QFile probe(path);
    if (!info.isFile() || !probe.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, trText("Open failed"), trText("Cannot open file: %1").arg(path));
        return false;
    }
    probe.close();
    stopLoading();
    const QString absolute = info.absoluteFilePath();
    if (info.size() <= kInstantLoadBytes) {
        EditorContent content = readForEditor(absolute);
        if (!content.error.isEmpty()) {
            QMessageBox::warning(this, trText("Open failed"), trText("Cannot open file: %1").arg(path));
            return false;
        }
        filePath = absolute;
        fileStamp = content.stamp;
        showContent(std::move(content), false);
        return true;
    }
    statusLabel->setText(trText("Loading %1...").arg(info.fileName()));
    lockPane(true);
    loadRun.start(
        this, [absolute](const CancelFlag&) { return readForEditor(absolute); },
        [this, absolute](EditorContent content) {
            if (!content.error.isEmpty()) {
                lockPane(false);
                updateStatus();
                QMessageBox::warning(this, trText("Open failed"),
                                     trText("Cannot open file: %1").arg(absolute));
                return;
            }
            filePath = absolute;
            fileStamp = content.stamp;
            showContent(std::move(content), true);
        });
    return true;
}

void TextEditWidget::lockPane(bool locked)
{
    editor->setReadOnly(locked);
    encodingCombo->setEnabled(!locked);
    saveButton->setEnabled(!locked);
}

// Replaces the document with the content, at once or piece by piece; the editor is clean after.
void TextEditWidget::showContent(EditorContent content, bool inPieces)
{
    selectEncoding(content.encodingId);
    fileBytes = std::move(content.bytes);
    fileLines = std::move(content.lines);
    decodeReport = content.decodeReport;
    pendingText = std::move(content.shown);
    pendingDone = 0;
    fillInPieces = inPieces;

    loading = true;
    lockPane(true);
    // No undo steps for text the user did not type; switching undo back on clears the stacks.
    editor->document()->setUndoRedoEnabled(false);
    editor->setPlainText(QString());
    pathEdit->setText(filePath);
    syntaxAuto = true;
    applySuffixSyntax();
    modified = false;
    updateTitle();
    fillNextPiece();
}

void TextEditWidget::fillNextPiece()
{
    if (!loading)
        return;
    const qsizetype size = pendingText.size();
    qsizetype end = fillInPieces ? qMin(size, pendingDone + kFillPieceChars) : size;
    // A piece ends after a line feed, so that no line is coloured twice.
    if (end < size) {
        const qsizetype lineFeed = pendingText.indexOf(QLatin1Char('\n'), end);
        end = lineFeed < 0 ? size : lineFeed + 1;
    }
    QTextCursor cursor(editor->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(pendingText.sliced(pendingDone, end - pendingDone));
    pendingDone = end;
    if (pendingDone < size) {
        statusLabel->setText(trText("Loading %1... %2%")
                                 .arg(QFileInfo(filePath).fileName())
                                 .arg(int(pendingDone * 100 / size)));
        QTimer::singleShot(0, this, &TextEditWidget::fillNextPiece);
        return;
    }
    finishFill();
}

void TextEditWidget::finishFill()
{
    pendingText = QString();
    pendingDone = 0;
    editor->document()->setUndoRedoEnabled(true);
    editor->moveCursor(QTextCursor::Start);
    lockPane(false);
    loading = false;
    updateStatus();
}

// A new file or a new decoding replaces whatever is still on its way to the pane. A partly
// shown file must never be saved as if it were the whole file, so the editor starts empty.
void TextEditWidget::stopLoading()
{
    loadRun.cancel();
    if (!loading)
        return;
    filePath.clear();
    fileBytes.clear();
    fileLines = TextLines();
    decodeReport = TextDecodeReport();
    editor->setPlainText(QString());
    pathEdit->clear();
    finishFill();
    updateTitle();
}

void TextEditWidget::selectEncoding(const QString& id)
{
    const QSignalBlocker blocker(encodingCombo);
    int index = encodingCombo->findData(id);
    if (index < 0)
        index = encodingCombo->findData(QStringLiteral("auto"));
    encodingCombo->setCurrentIndex(index);
}

void TextEditWidget::onEncodingChanged(int /*index*/)
{
    // An edited text is not thrown away: the choice then only decides how the next save writes.
    if (isLoading() || fileBytes.isEmpty() || modified)
        return;
    const QString id = encodingId();
    if (fileBytes.size() <= kInstantLoadBytes) {
        showContent(decodeForEditor(fileBytes, id), false);
        return;
    }
    lockPane(true);
    loadRun.start(
        this, [bytes = fileBytes, id](const CancelFlag&) { return decodeForEditor(bytes, id); },
        [this](EditorContent content) { showContent(std::move(content), true); });
}

bool TextEditWidget::saveToFile(const QString& path)
{
    if (path.isEmpty() || isLoading())
        return false;
    const QString text =
        editedText(fileLines, editor->document()->toRawText(), LineEnding::Lf);
    TextEncodeReport encoded;
    const QByteArray bytes = encodeText(text, encodingId(), fileBytes, &encoded);
    if (!confirmLossySave(encoded))
        return false;
    switch (confirmOverwriteChanged(path)) {
    case ChangedFileAnswer::Cancel:
        return false;
    case ChangedFileAnswer::Reload:
        // The user has seen the change and wants it instead of the edits.
        loadFile(filePath);
        return false;
    case ChangedFileAnswer::Overwrite:
        break;
    }
    QString reason;
    if (!writeFileSafely(path, bytes, &reason)) {
        if (offerSaveAsAfterFailure(this, path, reason))
            return saveToFile(chooseSavePath(path));
        return false;
    }
    filePath = QFileInfo(path).absoluteFilePath();
    fileStamp = FileStamp::of(filePath);
    fileBytes = bytes;
    fileLines = splitTextLines(text);
    // What was replaced in decoding is in the file now; saving again loses nothing more.
    decodeReport = TextDecodeReport();
    pathEdit->setText(filePath);
    // A new name may bring a new suffix: the colouring follows it unless a syntax was chosen.
    if (syntaxAuto)
        applySuffixSyntax();
    else
        refreshSyntax();
    if (modified) {
        modified = false;
        updateTitle();
        updateStatus();
    }
    emit fileSaved(filePath);
    return true;
}

// Another program may have written the file since it was opened or saved here: a save would
// throw that away without a word. The user decides, as in the text compare.
TextEditWidget::ChangedFileAnswer TextEditWidget::confirmOverwriteChanged(const QString& path)
{
    if (filePath.isEmpty() || QFileInfo(path).absoluteFilePath() != filePath
        || FileStamp::of(filePath) == fileStamp)
        return ChangedFileAnswer::Overwrite;
    QMessageBox box(QMessageBox::Question, trText("File changed on disk"),
                    trText("%1 has been changed on disk since it was opened.\nOverwrite it with the "
                           "edited text, reload it from disk (the edits are lost), or cancel?")
                        .arg(filePath),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(trText("Overwrite"));
    box.button(QMessageBox::Discard)->setText(trText("Reload"));
    box.setDefaultButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer == QMessageBox::Save)
        return ChangedFileAnswer::Overwrite;
    return answer == QMessageBox::Discard ? ChangedFileAnswer::Reload : ChangedFileAnswer::Cancel;
}

// Bytes that did not decode and characters the chosen encoding cannot hold would be lost for
// good by the save; the user decides.
bool TextEditWidget::confirmLossySave(const TextEncodeReport& encoded)
{
    const QString name = filePath.isEmpty() ? trText("Text edit") : QFileInfo(filePath).fileName();
    QStringList losses;
    if (decodeReport.bytesReplaced)
        losses << replacedBytesMessage(decodeReport, name);
    if (encoded.firstUnrepresentable >= 0)
        losses << unrepresentableMessage(encoded, name);
    if (losses.isEmpty())
        return true;
    const QString text =
        losses.join(QLatin1String("\n\n")) + QLatin1String("\n\n") + trText("Save anyway?");
    return QMessageBox::question(this, trText("Save file"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

void TextEditWidget::onSave()
{
    if (filePath.isEmpty())
        onSaveAs();
    else
        saveToFile(filePath);
}

void TextEditWidget::onSaveAs()
{
    if (isLoading())
        return;
    const QString path = chooseSavePath(filePath);
    if (!path.isEmpty())
        saveToFile(path);
}

QString TextEditWidget::chooseSavePath(const QString& proposed)
{
    return QFileDialog::getSaveFileName(this, trText("Save file as"), proposed, trText("All files (*.*)"));
}

bool TextEditWidget::saveUnsavedChanges()
{
    if (!modified)
        return true;
    onSave();
    return !modified;
}

bool TextEditWidget::maybeSave()
{
    if (!modified)
        return true;
    QMessageBox box(QMessageBox::Question, trText("Save changes?"),
                    trText("Save changes before closing or opening another file?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::NoButton);
    const int answer = box.exec();
    if (answer == QMessageBox::Save)
        return saveUnsavedChanges();
    return answer == QMessageBox::Discard;
}

void TextEditWidget::onOpen()
{
    if (!maybeSave())
        return;
    const QString folder = filePath.isEmpty() ? QString() : QFileInfo(filePath).absolutePath();
    const QString path =
        QFileDialog::getOpenFileName(this, trText("Open file"), folder, trText("All files (*.*)"));
    if (!path.isEmpty())
        loadFile(path);
}

void TextEditWidget::onPathEditReturn()
{
    const QString path = pathEdit->text().trimmed();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (maybeSave())
        loadFile(path);
}
