// Saving a side of the text compare tab, and the questions that keep the user's text from being
// lost: before a new compare replaces unsaved edits, before a save would write something other
// than what the user sees and edited, and before it would overwrite changes made on disk.

#include "text/TextCompareWidget.h"

#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "diff/TextEncoding.h"
#include "kit/SaveFailed.h"
#include "textview/DiffTextEdit.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>

void TextCompareWidget::onSaveLeft()
{
    if (saveSide(Side::Left) == SaveResult::Reloaded)
        compareReloading();
}

void TextCompareWidget::onSaveRight()
{
    if (saveSide(Side::Right) == SaveResult::Reloaded)
        compareReloading();
}

bool TextCompareWidget::saveUnsavedChanges()
{
    // A side given up for the file on disk is read again by the compare that follows.
    if (leftDirty && saveSide(Side::Left) == SaveResult::NotSaved)
        return false;
    return !rightDirty || saveSide(Side::Right) != SaveResult::NotSaved;
}

// Writes the side's lines to the file that was compared, in the encoding they were read in. The
// lines the user did not touch are written as they were read, each with its own line break;
// only a line ending the user picked replaces them all. The old file is replaced only by a
// complete new one.
TextCompareWidget::SaveResult TextCompareWidget::saveSide(Side side)
{
    if (isComparing() || readOnlyOf(side))
        return SaveResult::NotSaved;
    flushPendingRediff();
    const bool left = side == Side::Left;
    const QString target = savePathFor(side);
    if (target.isEmpty())
        return SaveResult::NotSaved;

    const SideFile& file = fileOf(side);
    TextLines lines = sideLines(side);
    if (file.endingChosen)
        lines.endings.fill(lineEndingOfCombo(left ? leftEolCombo : rightEolCombo));
    const QString text = joinTextLines(lines, file.usualEnding, file.finalBreak);
    SourceBytesFacts& source = bytesOf(side);

    const QString fileName = QFileInfo(target).fileName();
    QStringList losses;
    if (source.decodeReport.bytesReplaced)
        losses << replacedBytesMessage(source.decodeReport, fileName);
    TextEncodeReport encoding;
    const QByteArray bytes =
        encodeText(text, file.codecName, byteOrderMarkSource(source.utf8ByteOrderMark), &encoding);
    if (!encoding.unrepresentable.isEmpty())
        losses << unrepresentableMessage(encoding, fileName);
    if (const int hidden = left ? leftHiddenLines : rightHiddenLines)
        losses << trText("%1 blank lines of %2 are not shown while blank lines are ignored; the "
                         "saved file would lose them.")
                      .arg(hidden)
                      .arg(fileName);
    if (!confirmLossySave(side, losses))
        return SaveResult::NotSaved;
    switch (confirmOverwriteChanged(side, target)) {
    case ChangedFileAnswer::Cancel:
        return SaveResult::NotSaved;
    case ChangedFileAnswer::Reload:
        // The user has seen the change and wants it: the compare that follows reads it without
        // asking about it again.
        markClean(side);
        recordFileStamp(side, target);
        return SaveResult::Reloaded;
    case ChangedFileAnswer::Overwrite:
        break;
    }

    // A file that cannot be written (a full disk, one the user may not write) stays as it is; the
    // edits may go to another file instead.
    QString path = target;
    for (QString reason; !writeFileSafely(path, bytes, &reason);) {
        const QScopedValueRollback<bool> asking(askingUser, true);
        if (!offerSaveAsAfterFailure(this, path, reason))
            return SaveResult::NotSaved;
        path = chooseSavePath(side, path);
        if (path.isEmpty())
            return SaveResult::NotSaved;
    }

    markClean(side);
    // The file now holds what the pane holds: nothing of it is lost by the next save.
    source.decodeReport = TextDecodeReport();
    (left ? leftHiddenLines : rightHiddenLines) = 0;
    QString& compared = left ? comparedLeftPath : comparedRightPath;
    if (compared != path) {
        compared = path;
        (left ? leftPathEdit : rightPathEdit)->setText(path);
    }
    recordFileStamp(side, path);
    statusLabel->setText(left ? trText("Left file saved: %1").arg(path)
                              : trText("Right file saved: %1").arg(path));
    return SaveResult::Saved;
}

// Another program may have written the file since it was read: a save would throw that away
// without a word. The user decides.
TextCompareWidget::ChangedFileAnswer TextCompareWidget::confirmOverwriteChanged(Side side,
                                                                             const QString& path)
{
    if (!fileChangedSinceRead(side, path))
        return ChangedFileAnswer::Overwrite;
    const QMessageBox::StandardButton answer = askUser(
        trText("File changed on disk"),
        trText("%1 has been changed on disk since it was compared.\nOverwrite it with the edited "
               "text, reload it from disk (the edits are lost), or cancel?")
            .arg(path),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel,
        {{QMessageBox::Save, trText("Overwrite")}, {QMessageBox::Discard, trText("Reload")}});
    if (answer == QMessageBox::Save)
        return ChangedFileAnswer::Overwrite;
    return answer == QMessageBox::Discard ? ChangedFileAnswer::Reload : ChangedFileAnswer::Cancel;
}

// Whether the file is not what was read (or last saved) any more: another size or time, gone,
// or there now when there was none. A file the side was not read from has nothing to compare.
bool TextCompareWidget::fileChangedSinceRead(Side side, const QString& path) const
{
    if (path != (side == Side::Left ? comparedLeftPath : comparedRightPath))
        return false;
    const FileStamp& stamp = side == Side::Left ? leftStamp : rightStamp;
    // With no file read, whatever is there now is a change.
    return FileStamp::of(path) != stamp || (stamp.size < 0 && QFileInfo::exists(path));
}

// A side is saved to the file it was compared from, whatever the path field says by now. A side
// that came from no file (nothing compared yet, or clipboard text) asks for a file name.
QString TextCompareWidget::savePathFor(Side side)
{
    const QString& compared = side == Side::Left ? comparedLeftPath : comparedRightPath;
    if (!compared.isEmpty() && !isClipboardPlaceholder(compared))
        return compared;
    return chooseSavePath(side, QString());
}

QString TextCompareWidget::chooseSavePath(Side side, const QString& proposed)
{
    const QScopedValueRollback<bool> asking(askingUser, true);
    const QString title = side == Side::Left ? trText("Save left file as") : trText("Save right file as");
    return chooseSaveFile ? chooseSaveFile(title, proposed, QString())
                          : QFileDialog::getSaveFileName(this, title, proposed);
}

// A save must not silently write other characters than the ones the user sees and edited: bytes
// that did not decode (shown as replacement characters), characters the chosen encoding cannot
// hold, and lines the rows leave out would all be lost. The user is told and asked.
bool TextCompareWidget::confirmLossySave(Side side, const QStringList& losses)
{
    if (losses.isEmpty())
        return true;
    return askUser(side == Side::Left ? trText("Save left file") : trText("Save right file"),
                   losses.join(QLatin1String("\n\n")) + QLatin1String("\n\n")
                       + trText("Save anyway?"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

// Before a new compare (or a new decoding) replaces both panes: unsaved edits are saved, given
// up, or the compare does not happen. Returns whether it may go on.
bool TextCompareWidget::confirmDiscardEdits()
{
    if (!leftDirty && !rightDirty)
        return true;
    QString text = leftDirty && rightDirty ? trText("Both sides have unsaved changes.")
        : leftDirty                        ? trText("The left side has unsaved changes.")
                                           : trText("The right side has unsaved changes.");
    text += QLatin1Char('\n')
        + trText("Comparing again replaces the edited text with the files on disk. Save the "
                 "changes first?");
    const QMessageBox::StandardButton answer =
        askUser(trText("Unsaved changes"), text,
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return saveUnsavedChanges();
    if (answer == QMessageBox::Discard) {
        markClean(Side::Left);
        markClean(Side::Right);
        return true;
    }
    return false;
}

QMessageBox::StandardButton
TextCompareWidget::askUser(const QString& title, const QString& text,
                           QMessageBox::StandardButtons buttons,
                           QMessageBox::StandardButton preferred,
                           const QList<QPair<QMessageBox::StandardButton, QString>>& names)
{
    const QScopedValueRollback<bool> asking(askingUser, true);
    QMessageBox box(QMessageBox::Question, title, text, buttons, this);
    box.setDefaultButton(preferred);
    for (const auto& [button, name] : names) {
        if (QAbstractButton* shown = box.button(button))
            shown->setText(name);
    }
    return QMessageBox::StandardButton(box.exec());
}

void TextCompareWidget::markClean(Side side)
{
    dirtyOf(side) = false;
    if (QPushButton* save = side == Side::Left ? saveLeftButton : saveRightButton) {
        // Reached from the keyboard, the button would pass the focus on along the tab chain to
        // the next path field, its text selected; the side's saved text takes it instead.
        if (save->hasFocus())
            paneOf(side)->setFocus(Qt::OtherFocusReason);
        save->setEnabled(false);
    }
}

LineEnding TextCompareWidget::lineEndingOfCombo(const QComboBox* combo)
{
    const QString id = combo ? combo->currentData().toString() : QString();
    if (id == QLatin1String("CRLF"))
        return LineEnding::CrLf;
    if (id == QLatin1String("CR"))
        return LineEnding::Cr;
    return LineEnding::Lf;
}
