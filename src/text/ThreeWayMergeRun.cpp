// The merge run of the three-way merge tab: the controller reads and merges the files away from
// the window, and the result is shown here.
#include "text/ThreeWayMergeWidget.h"

#include "core/Translate.h"
#include "kit/FieldText.h"
#include "text/MergedTextEdit.h"
#include "textview/DiffRowsView.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

bool ThreeWayMergeWidget::isMerging() const
{
    return merge.isRunning() || mergedEdit->isFilling();
}

ThreeWayMergePaths ThreeWayMergeWidget::typedPaths() const
{
    return {fieldText(basePathEdit), {fieldText(frame.pathEdit(Side::Left)), fieldText(frame.pathEdit(Side::Right))}};
}

void ThreeWayMergeWidget::onMerge()
{
    const ThreeWayMergePaths paths = typedPaths();
    if (!paths.isComplete()) {
        QMessageBox::warning(this, trText("Missing files"), trText("Select base, left, and right files first."));
        return;
    }
    // A new merge replaces the merged text: the user's work there is saved or given up first.
    if (!merge.isRunning() && !confirmDiscardMerged())
        return;

    // Typing into the text a running merge is about to replace would be lost without a word.
    mergedEdit->setReadOnly(true);
    frame.statusLabel()->setText(trText("Merging..."));
    merge.start(paths);
}

void ThreeWayMergeWidget::showMergeFailure(const QString& message)
{
    frame.statusLabel()->setText(trText("Ready"));
    mergedEdit->setReadOnly(mergedEdit->isShownCut());
    QMessageBox::critical(this, trText("Read failed"), message);
}

void ThreeWayMergeWidget::showMerge(const ThreeWayMergePaths& paths, const ThreeWayMergeOutcome& outcome)
{
    frame.statusLabel()->setText(trText("Ready"));
    for (const Side side : kBothSides)
        branchPanes[side]->setRows(outcome.rows[side], Side::Right);
    replaceMergedText(outcome.mergedLines);
    if (!merge.parseError().isEmpty())
        frame.statusLabel()->setText(merge.parseError());
    else if (mergedEdit->isShownCut())
        frame.statusLabel()->setText(longLinesStatus());

    const QFileInfo rightInfo(paths.branches[Side::Right]);
    emit tabTitleChanged(QStringLiteral("%1  ⇔  %2").arg(QFileInfo(paths.branches[Side::Left]).fileName(),
                                                         rightInfo.fileName()));
    emit comparisonFinished(paths.base, paths.branches[Side::Left], paths.branches[Side::Right]);
}
