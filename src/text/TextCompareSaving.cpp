// Saving a side of the text compare tab, and the questions that keep the user's text from being
// lost: before a new compare replaces unsaved edits, before a save would write something other
// than what the user sees and edited, and before it would overwrite changes made on disk.

#include "text/TextCompareWidget.h"

#include "text/TextCompareFormats.h"
#include "text/TextComparePanes.h"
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
    for (const Side side : kBothSides) {
        if (compare.side(side).dirty && saveSide(side) == SaveResult::NotSaved)
            return false;
    }
    return true;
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

    const QString fileName = QFileInfo(target).fileName();
    const TextCompareController::SaveBytes save =
        compare.saveBytes(side, sideLines(side), formats->chosenEnding(side), fileName);
    const QByteArray& bytes = save.bytes;
    const QStringList& losses = save.losses;
    if (!confirmLossySave(side, losses))
        return SaveResult::NotSaved;
    switch (confirmOverwriteChanged(side, target)) {
    case ChangedFileAnswer::Cancel:
        return SaveResult::NotSaved;
    case ChangedFileAnswer::Reload:
        // The user has seen the change and wants it: the compare that follows reads it without
        // asking about it again.
        compare.markClean(side);
        compare.recordFileStamp(side, target);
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

    const bool elsewhere = compare.side(side).comparedPath != path;
    compare.noteSaved(side, path);
    if (elsewhere)
        pathEditOf(side)->setText(path);
    statusLabel->setText(left ? trText("Left file saved: %1").arg(path)
                              : trText("Right file saved: %1").arg(path));
    return SaveResult::Saved;
}

// Another program may have written the file since it was read: a save would throw that away
// without a word. The user decides.
TextCompareWidget::ChangedFileAnswer TextCompareWidget::confirmOverwriteChanged(Side side,
                                                                             const QString& path)
{
    if (!compare.fileChangedSinceRead(side, path))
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

// A side is saved to the file it was compared from, whatever the path field says by now. A side
// that came from no file (nothing compared yet, or clipboard text) asks for a file name.
QString TextCompareWidget::savePathFor(Side side)
{
    const QString& compared = compare.side(side).comparedPath;
    if (!compared.isEmpty() && !TextCompareController::isClipboardPlaceholder(compared))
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
    const bool leftDirty = compare.side(Side::Left).dirty;
    const bool rightDirty = compare.side(Side::Right).dirty;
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
        compare.markClean(Side::Left);
        compare.markClean(Side::Right);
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

void TextCompareWidget::showClean(Side side)
{
    if (QPushButton* save = saveButtons[side]) {
        // Reached from the keyboard, the button would pass the focus on along the tab chain to
        // the next path field, its text selected; the side's saved text takes it instead.
        if (save->hasFocus())
            panes->pane(side)->setFocus(Qt::OtherFocusReason);
        save->setEnabled(false);
    }
}
