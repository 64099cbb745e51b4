// The merge run of the three-way merge tab: the files are read and merged away from the window,
// then shown.
#include "text/ThreeWayMergeWidget.h"

#include "core/Translate.h"
#include "diff/ThreeWayMergeJob.h"
#include "kit/FieldText.h"
#include "text/MergedTextEdit.h"
#include "textview/DiffTextEdit.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <utility>

void ThreeWayMergeWidget::onMerge()
{
    const QString base = fieldText(basePathEdit);
    const QString left = fieldText(leftPathEdit);
    const QString right = fieldText(rightPathEdit);
    if (base.isEmpty() || left.isEmpty() || right.isEmpty()) {
        QMessageBox::warning(this, trText("Missing files"), trText("Select base, left, and right files first."));
        return;
    }
    // A new merge replaces the merged text: the user's work there is saved or given up first.
    if (!mergeRun.isRunning() && !confirmDiscardMerged())
        return;

    // Typing into the text a running merge is about to replace would be lost without a word.
    mergedEdit->setReadOnly(true);
    statusLabel->setText(trText("Merging..."));
    mergeRun.start(
        this, [base, left, right](const CancelFlag&) { return runThreeWayMerge(base, left, right); },
        [this, base, left, right](ThreeWayMergeOutcome outcome) { showMerge(base, left, right, std::move(outcome)); });
}

void ThreeWayMergeWidget::showMerge(const QString& base, const QString& left, const QString& right,
                                    ThreeWayMergeOutcome outcome)
{
    statusLabel->setText(trText("Ready"));
    if (!outcome.readError.isEmpty()) {
        mergedEdit->setReadOnly(false);
        QMessageBox::critical(this, trText("Read failed"), trText("Error reading file: %1").arg(outcome.readError));
        return;
    }

    const QFileInfo rightInfo(right);
    saveDir = rightInfo.absolutePath();
    saveName = rightInfo.fileName().isEmpty() ? QStringLiteral("merged.txt") : rightInfo.fileName();
    // The proposed target is an input file: the first save asks before it overwrites it.
    saveTargetConfirmed = false;
    inputPaths = {QFileInfo(base).absoluteFilePath(), QFileInfo(left).absoluteFilePath(),
                  rightInfo.absoluteFilePath()};

    // The merged text is what the user works on: it goes in first, the branch panes' rows after
    // their first screen once it is all there.
    for (DiffTextEdit* pane : {leftPane, rightPane}) {
        pane->holdSlices(true);
        pane->setLines(pane == leftPane ? outcome.leftRows : outcome.rightRows, Side::Right);
    }
    baseInput = std::move(outcome.base);
    leftInput = std::move(outcome.left);
    rightInput = std::move(outcome.right);
    format = mergedFileFormat(baseInput, leftInput, rightInput);
    shownConflict = -1;
    shownConflictStart = -1;
    madeConflicts = std::move(outcome.conflicts);
    firstConflictToPlace = true;
    replaceMergedText(std::move(outcome.mergedLines));
    mergedModified = false;
    if (!parseError.isEmpty())
        statusLabel->setText(parseError);

    emit tabTitleChanged(QStringLiteral("%1  ⇔  %2").arg(QFileInfo(left).fileName(), rightInfo.fileName()));
    emit comparisonFinished(base, left, right);
}
