// Saving a side of the text compare tab, and the questions that keep the user's text from being
// lost: before a new compare replaces unsaved edits, and before a save would write something
// other than what the user sees and edited.

#include "text/TextCompareWidget.h"

#include "core/Translate.h"
#include "diff/TextEncoding.h"
#include "textview/DiffTextEdit.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScopedValueRollback>

namespace {

// Whether the bytes end with a line break, judged in the encoding they were detected as.
bool endsWithLineBreak(const QByteArray& bytes)
{
    if (resolveCodecName(QStringLiteral("auto"), bytes) == QLatin1String("UTF-16LE"))
        return bytes.endsWith(QByteArray("\n\0", 2)) || bytes.endsWith(QByteArray("\r\0", 2));
    return bytes.endsWith('\n') || bytes.endsWith('\r');
}

} // namespace

void TextCompareWidget::onSaveLeft()
{
    saveSide(Side::Left);
}

void TextCompareWidget::onSaveRight()
{
    saveSide(Side::Right);
}

bool TextCompareWidget::saveUnsavedChanges()
{
    return (!leftDirty || saveSide(Side::Left)) && (!rightDirty || saveSide(Side::Right));
}

// Writes the side's lines (the filler rows are no lines) in the side's chosen encoding and line
// ending to the file that was compared, through a temporary file that replaces it only after a
// complete write. Returns whether the file was written.
bool TextCompareWidget::saveSide(Side side)
{
    if (isComparing() || readOnlyOf(side))
        return false;
    flushPendingRediff();
    const bool left = side == Side::Left;
    const QString path = savePathFor(side);
    if (path.isEmpty())
        return false;

    QComboBox* encodingCombo = encodingComboOf(side);
    const QString encodingId =
        encodingCombo ? encodingCombo->currentData().toString() : QStringLiteral("auto");
    const QString eol = QString::fromLatin1(eolBytesForCombo(left ? leftEolCombo : rightEolCombo));
    const QByteArray& raw = left ? leftRaw : rightRaw;
    const QStringList lines = sideLines(side);
    QString text = lines.join(eol);
    // A file that ended with a line break keeps it; the other lines end where they did.
    if (!lines.isEmpty() && endsWithLineBreak(raw))
        text += eol;

    const QString fileName = QFileInfo(path).fileName();
    QStringList losses;
    const QString& decodedWith = left ? leftDecodedWith : rightDecodedWith;
    if (!decodedWith.isEmpty() && !raw.isEmpty()) {
        TextDecodeReport decoding;
        decodeText(raw, decodedWith, &decoding);
        if (decoding.bytesReplaced)
            losses << replacedBytesMessage(decoding, fileName);
    }
    TextEncodeReport encoding;
    const QByteArray bytes = encodeText(text, encodingId, raw, &encoding);
    if (!encoding.unrepresentable.isEmpty())
        losses << unrepresentableMessage(encoding, fileName);
    if (const int hidden = left ? leftHiddenLines : rightHiddenLines)
        losses << trText("%1 blank lines of %2 are not shown while blank lines are ignored; the "
                         "saved file would lose them.")
                      .arg(hidden)
                      .arg(fileName);
    if (!confirmLossySave(side, losses))
        return false;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QScopedValueRollback<bool> asking(askingUser, true);
        QMessageBox::warning(this, trText("Save failed"), trText("Cannot write file: %1").arg(path),
                             QMessageBox::Ok);
        return false;
    }

    markClean(side);
    // The file now holds what the pane holds: nothing of it is lost by the next save.
    (left ? leftDecodedWith : rightDecodedWith).clear();
    (left ? leftHiddenLines : rightHiddenLines) = 0;
    QString& compared = left ? comparedLeftPath : comparedRightPath;
    if (compared != path) {
        compared = path;
        (left ? leftPathEdit : rightPathEdit)->setText(path);
    }
    recordFileStamp(side, path);
    statusLabel->setText(left ? trText("Left file saved: %1").arg(path)
                              : trText("Right file saved: %1").arg(path));
    return true;
}

// A side is saved to the file it was compared from, whatever the path field says by now. A side
// that came from no file (nothing compared yet, or clipboard text) asks for a file name.
QString TextCompareWidget::savePathFor(Side side)
{
    const bool left = side == Side::Left;
    const QString& compared = left ? comparedLeftPath : comparedRightPath;
    if (!compared.isEmpty() && !isClipboardPlaceholder(compared))
        return compared;
    const QScopedValueRollback<bool> asking(askingUser, true);
    return QFileDialog::getSaveFileName(
        this, left ? trText("Save left file as") : trText("Save right file as"));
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

QMessageBox::StandardButton TextCompareWidget::askUser(const QString& title, const QString& text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton preferred)
{
    const QScopedValueRollback<bool> asking(askingUser, true);
    return QMessageBox::question(this, title, text, buttons, preferred);
}

void TextCompareWidget::markClean(Side side)
{
    dirtyOf(side) = false;
    if (QPushButton* save = side == Side::Left ? saveLeftButton : saveRightButton)
        save->setEnabled(false);
}

QByteArray TextCompareWidget::eolBytesForCombo(QComboBox* combo) const
{
    const QString id = combo ? combo->currentData().toString() : QString();
    if (id == QLatin1String("CRLF"))
        return QByteArrayLiteral("\r\n");
    if (id == QLatin1String("CR"))
        return QByteArrayLiteral("\r");
    return QByteArrayLiteral("\n");
}
