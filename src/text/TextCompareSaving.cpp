// Saving a side of the text compare tab, and the questions that keep the user's text from being
// lost: before a new compare replaces unsaved edits, before a save would write something other
// than what the user sees and edited, and before it would overwrite changes made on disk.

#include "text/TextCompareWidget.h"

#include "text/TextCompareFormats.h"
#include "text/TextCompareLiveEdit.h"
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

void TextCompareWidget::onSave(Side side)
{
    if (saveSide(side) == SaveResult::Reloaded)
        compareReloading();
}

void TextCompareWidget::saveEditedSides()
{
    for (const Side side : kBothSides) {
        if (compare.side(side).dirty)
            onSave(side);
    }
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
    if (isComparing() || isSideReadOnly(compare.settings(), side))
        return SaveResult::NotSaved;
    liveEdit->flush();
    const bool left = side == Side::Left;
    // A side is saved to the file it was compared from, whatever the path field says by now. A
    // side that came from no file (nothing compared yet, or clipboard text) asks for a file name.
    QString target = compare.side(side).comparedPath;
    if (target.isEmpty() || isClipboardPlaceholder(target))
        target = questions.savePath(side, QString(), chooseSaveFile);
    if (target.isEmpty())
        return SaveResult::NotSaved;

    const QString fileName = QFileInfo(target).fileName();
    const SideSaveBytes save =
        sideSaveBytes(compare.side(side), liveEdit->sideLines(side), formats->chosenEnding(side), fileName);
    const QByteArray& bytes = save.bytes;
    const QStringList& losses = save.losses;
    if (!questions.saveAnyway(side, losses))
        return SaveResult::NotSaved;
    // Another program may have written the file since it was read.
    if (compare.fileChangedSinceRead(side, target)) {
        switch (questions.overwriteChanged(target)) {
        case QMessageBox::Save:
            break;
        case QMessageBox::Discard:
            // The user has seen the change and wants it: the compare that follows reads it
            // without asking about it again.
            compare.markClean(side);
            compare.recordFileStamp(side, target);
            return SaveResult::Reloaded;
        default:
            return SaveResult::NotSaved;
        }
    }

    // A file that cannot be written (a full disk, one the user may not write) stays as it is; the
    // edits may go to another file instead.
    QString path = target;
    for (QString reason; !writeFileSafely(path, bytes, &reason);) {
        const auto asking = questions.holdOpen();
        if (!offerSaveAsAfterFailure(this, path, reason))
            return SaveResult::NotSaved;
        path = questions.savePath(side, path, chooseSaveFile);
        if (path.isEmpty())
            return SaveResult::NotSaved;
    }

    const bool elsewhere = compare.side(side).comparedPath != path;
    compare.noteSaved(side, path, bytes);
    if (elsewhere)
        frame.pathEdit(side)->setText(path);
    statusLabel->setText(left ? trText("Left file saved: %1").arg(path)
                              : trText("Right file saved: %1").arg(path));
    return SaveResult::Saved;
}

bool TextCompareWidget::confirmDiscardEdits()
{
    if (!compare.hasUnsavedChanges())
        return true;
    const QMessageBox::StandardButton answer =
        questions.unsavedEdits({compare.side(Side::Left).dirty, compare.side(Side::Right).dirty});
    if (answer == QMessageBox::Save)
        return saveUnsavedChanges();
    if (answer == QMessageBox::Discard) {
        compare.markClean(Side::Left);
        compare.markClean(Side::Right);
        return true;
    }
    return false;
}
