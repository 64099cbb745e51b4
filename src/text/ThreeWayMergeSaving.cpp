// Saving the merged text of the three-way merge tab, after the questions (MergeSaveQuestions)
// that keep it from being lost or written in a form the user did not expect.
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
        questions.ask(trText("Unsaved changes"),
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
        && questions.ask(trText("Unresolved conflicts"),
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
        && questions.ask(trText("%1 unresolved conflict(s)").arg(conflicts.size()),
               trText("%1 conflict(s) are unresolved (their <<<<<<< / ======= / >>>>>>> markers are written "
                      "too).\nSave anyway?")
                   .arg(conflicts.size()),
               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel)
            != QMessageBox::Yes)
        return;
    if (!confirmMarkersWritten(true) || !questions.overwriteTarget(path, inputPaths))
        return;
    if (saveTo(path) != SaveOutcome::Saved)
        return;
    const QFileInfo info(path);
    saveDir = info.absolutePath();
    saveName = info.fileName();
    saveTargetConfirmed = true;
    statusLabel->setText(trText("Saved: %1").arg(nativePath(path)));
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
    return questions.ask(forcedSave ? trText("Save merge as") : trText("Save merge"), text,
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
    if (!questions.saveDespiteLosses(encoded, QFileInfo(path).fileName(), {&baseInput, &leftInput, &rightInput},
                                      inputPaths))
        return false;
    return writeFileSafely(path, bytes, error);
}
