// Saving the merged text of the three-way merge tab, and the questions that keep it from being
// lost or written in a form the user did not expect.
#include "text/ThreeWayMergeWidget.h"

#include "core/SafeFileWriter.h"
#include "core/Translate.h"
#include "kit/SaveFailed.h"
#include "text/MergedTextEdit.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

bool ThreeWayMergeWidget::hasUnsavedChanges() const
{
    return mergedModified;
}

bool ThreeWayMergeWidget::saveUnsavedChanges()
{
    if (mergedModified)
        onSave();
    return !mergedModified;
}

// Before the tab replaces the merged text (a new merge, a base preview): edits there are saved,
// given up, or the replacement does not happen.
bool ThreeWayMergeWidget::confirmDiscardMerged()
{
    if (!mergedModified)
        return true;
    const QMessageBox::StandardButton answer =
        ask(trText("Unsaved changes"),
            trText("The merged text has unsaved changes that this would replace. Save them first?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return saveUnsavedChanges();
    return answer == QMessageBox::Discard;
}

void ThreeWayMergeWidget::onSave()
{
    // The proposed target is an input of the merge: the first save lets the user choose.
    if (saveDir.isEmpty() || saveName.isEmpty() || !saveTargetConfirmed) {
        onSaveAs();
        return;
    }
    const QString target = saveDir + QLatin1Char('/') + saveName;
    if (!conflicts.isEmpty()
        && ask(trText("Unresolved conflicts"),
               trText("%1 conflict block(s) will be written into the file with their markers. Overwrite anyway?")
                   .arg(conflicts.size()),
               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel)
            != QMessageBox::Yes)
        return;
    if (!confirmMarkersWritten(false))
        return;
    if (saveTo(target) == SaveOutcome::Saved)
        statusLabel->setText(trText("Saved (overwrite): %1").arg(nativePath(target)));
}

void ThreeWayMergeWidget::onSaveAs()
{
    const QString name = saveName.isEmpty() ? QStringLiteral("merged.txt") : saveName;
    const QString folder = saveDir.isEmpty() ? QDir::homePath() : saveDir;
    // The tab asks about an existing target itself, naming an input file of the merge as such.
    const QString path = QFileDialog::getSaveFileName(
        this, trText("Save merge result as"), folder + QLatin1Char('/') + name,
        trText("Text files (%1)").arg(QStringLiteral("*.txt *.cpp *.h *.c *.cs *.py *.json *.xml *.md"))
            + QLatin1String(";;") + trText("All files (*)"),
        nullptr,
        QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    if (!conflicts.isEmpty()
        && ask(trText("%1 unresolved conflict(s)").arg(conflicts.size()),
               trText("%1 conflict(s) are unresolved (their <<<<<<< / ======= / >>>>>>> markers are written "
                      "too).\nSave anyway?")
                   .arg(conflicts.size()),
               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel)
            != QMessageBox::Yes)
        return;
    if (!confirmMarkersWritten(true) || !confirmSaveTarget(path))
        return;
    if (saveTo(path) != SaveOutcome::Saved)
        return;
    const QFileInfo info(path);
    saveDir = info.absolutePath();
    saveName = info.fileName();
    saveTargetConfirmed = true;
    statusLabel->setText(trText("Saved: %1").arg(nativePath(path)));
}

// An existing file is replaced only when the user says so; an input of the merge is named as
// such, since overwriting it loses that version.
bool ThreeWayMergeWidget::confirmSaveTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    const int input = int(inputPaths.indexOf(info.absoluteFilePath()));
    const QString text = input == 0 ? trText("%1 is the base file of this merge. Overwrite it with the merged text?")
        : input == 1 ? trText("%1 is the left branch file of this merge. Overwrite it with the merged text?")
        : input == 2 ? trText("%1 is the right branch file of this merge. Overwrite it with the merged text?")
                     : trText("%1 already exists. Replace it?");
    return ask(trText("Confirm overwrite"), text.arg(nativePath(path)), QMessageBox::Yes | QMessageBox::Cancel,
               QMessageBox::Cancel)
        == QMessageBox::Yes;
}

// Marker lines that no longer form blocks are not counted as conflicts, yet they are still in
// the text: the user decides whether they go into the file.
bool ThreeWayMergeWidget::confirmMarkersWritten(bool forcedSave)
{
    if (!conflicts.isEmpty() || parseError.isEmpty())
        return true;
    const QString text = trText("The merged text still holds conflict marker lines that do not form complete "
                                "blocks:\n%1\nWrite them into the file as they are?")
                             .arg(parseError);
    return ask(forcedSave ? trText("Save merge as") : trText("Save merge"), text,
               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Yes;
}

ThreeWayMergeWidget::SaveOutcome ThreeWayMergeWidget::saveTo(const QString& path)
{
    finishMergedFill();
    QString error;
    if (!writeMergedFile(path, mergedEdit->toPlainText(), &error)) {
        // Saved under another name, the merge is done with by that save.
        if (!error.isEmpty() && offerSaveAsAfterFailure(this, path, error))
            onSaveAs();
        return SaveOutcome::NotSaved;
    }
    mergedModified = false;
    // Bytes that did not decode are in the file now as the user saw them: nothing more is lost
    // by saving again.
    for (MergeInputFile* input : {&baseInput, &leftInput, &rightInput})
        input->decodeReport.bytesReplaced = false;
    return SaveOutcome::Saved;
}

// The merged text in the inputs' encoding and line breaks, through the one safe writer. A save
// the user declines after hearing what it would lose leaves `error` empty.
bool ThreeWayMergeWidget::writeMergedFile(const QString& path, const QString& text, QString* error)
{
    error->clear();
    TextEncodeReport encoded;
    const QByteArray bytes = encodeMergedText(text, format, &encoded);
    if (!confirmLossySave(encoded, QFileInfo(path).fileName()))
        return false;
    return writeFileSafely(path, bytes, error);
}

// Bytes of an input that did not decode are replacement characters in the merged text, and
// characters the encoding cannot hold would be replaced too: both change the file beyond the
// merge, so the user is told and asked.
bool ThreeWayMergeWidget::confirmLossySave(const TextEncodeReport& encoded, const QString& targetName)
{
    QStringList losses;
    const MergeInputFile* inputs[] = {&baseInput, &leftInput, &rightInput};
    for (int i = 0; i < 3; ++i) {
        if (inputs[i]->decodeReport.bytesReplaced)
            losses << replacedBytesMessage(inputs[i]->decodeReport, QFileInfo(inputPaths.value(i)).fileName());
    }
    if (encoded.firstUnrepresentable >= 0)
        losses << unrepresentableMessage(encoded, targetName);
    if (losses.isEmpty())
        return true;
    return ask(trText("Save merge"),
               losses.join(QLatin1String("\n\n")) + QLatin1String("\n\n") + trText("Save anyway?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

QMessageBox::StandardButton ThreeWayMergeWidget::ask(const QString& title, const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton preferred)
{
    QMessageBox box(QMessageBox::Question, title, text, buttons, this);
    box.setDefaultButton(preferred);
    return QMessageBox::StandardButton(box.exec());
}
