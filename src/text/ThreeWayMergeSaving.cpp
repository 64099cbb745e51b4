// Saving the merged text of the three-way merge tab: the controller's questions (which keep it
// from being lost or written in a form the user did not expect) asked in turn, then its bytes
// written.
#include "text/ThreeWayMergeWidget.h"

#include "core/Translate.h"
#include "kit/SaveFailed.h"
#include "text/MergeQuestionBox.h"
#include "text/MergedTextEdit.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>

bool ThreeWayMergeWidget::hasUnsavedChanges() const
{
    return merge.hasUnsavedChanges();
}

bool ThreeWayMergeWidget::saveUnsavedChanges()
{
    if (merge.hasUnsavedChanges())
        onSave();
    return !merge.hasUnsavedChanges();
}

// Before the tab replaces the merged text (a new merge, a base preview): edits there are saved,
// given up, or the replacement does not happen.
bool ThreeWayMergeWidget::confirmDiscardMerged()
{
    for (const MergeQuestion& question : merge.questionsBeforeReplace()) {
        const MergeAnswer answer = askMergeQuestion(this, question);
        if (answer == MergeAnswer::Save)
            return saveUnsavedChanges();
        if (answer != MergeAnswer::Discard)
            return false;
    }
    return true;
}

void ThreeWayMergeWidget::onSave()
{
    // The proposed target is an input of the merge: the first save lets the user choose.
    const QString target = merge.saveTarget();
    if (target.isEmpty()) {
        onSaveAs();
        return;
    }
    if (!askUntilRefused(this, merge.questionsBeforeSave(target, false)))
        return;
    if (saveTo(target))
        frame.statusLabel()->setText(trText("Saved (overwrite): %1").arg(QDir::toNativeSeparators(target)));
}

void ThreeWayMergeWidget::onSaveAs()
{
    // The tab asks about an existing target itself, naming an input file of the merge as such.
    const QString path = QFileDialog::getSaveFileName(
        this, trText("Save merge result as"), merge.proposedSavePath(),
        trText("Text files (%1)").arg(QStringLiteral("*.txt *.cpp *.h *.c *.cs *.py *.json *.xml *.md"))
            + QLatin1String(";;") + trText("All files (*)"),
        nullptr,
        QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    if (!askUntilRefused(this, merge.questionsBeforeSave(path, true)) || !saveTo(path))
        return;
    merge.confirmSaveTarget(path);
    frame.statusLabel()->setText(trText("Saved: %1").arg(QDir::toNativeSeparators(path)));
}

// A save the user declines after hearing what it would lose writes nothing and says no more.
bool ThreeWayMergeWidget::saveTo(const QString& path)
{
    mergedEdit->finishFill();
    mergedEdit->finishPaste();
    // The blocks' own texts: the plain text would turn no-break spaces into spaces and line
    // separators into breaks.
    const MergedSaveBytes save =
        merge.savedBytes(mergedEdit->linesBetween(0, mergedEdit->document()->blockCount() - 1), path);
    if (!askUntilRefused(this, save.questions) || !askUntilRefused(this, merge.questionsBeforeWrite(path)))
        return false;
    QString error;
    if (merge.write(path, save.bytes, &error)) {
        savedMerged->mark();
        return true;
    }
    // Saved under another name, the merge is done with by that save.
    if (!error.isEmpty() && offerSaveAsAfterFailure(this, path, error))
        onSaveAs();
    return false;
}
