// What the user does with a shown result in the views: copying a block across, swapping the
// sides, jumping to a row and the edit lock. Stepping through the blocks and filtering rows are
// the controller's commands.

#include "text/TextCompareWidget.h"

#include "text/TextCompareLiveEdit.h"
#include "text/TextComparePanes.h"
#include "core/Translate.h"
#include "kit/FieldText.h"
#include "textview/DiffMapWidget.h"
#include "textview/DiffTextEdit.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

void TextCompareWidget::highlightBlockRange(const QPair<int, int>& range)
{
    panes->setHighlightRange(range.first, range.second);
    diffMap->setHighlightRange(range.first, range.second);
}

void TextCompareWidget::showCurrentBlock()
{
    const int block = compare.currentBlock();
    const int count = int(compare.blockStarts().size());
    if (block < 0 || block >= count) {
        highlightBlockRange({-1, -1});
        statusLabel->setText(compare.summary());
        return;
    }
    highlightBlockRange(compare.blockRangeAt(compare.blockStarts()[block]));
    statusLabel->setText(trText("Diff %1/%2").arg(block + 1).arg(count));
}

void TextCompareWidget::stepByKey(bool next)
{
    if (compare.blockStarts().isEmpty()) {
        statusLabel->setText(compare.rows().isEmpty() ? trText("No result to step through: compare two files first")
                                                      : trText("No differences to go to"));
        return;
    }
    if (next)
        compare.onNextDiff();
    else
        compare.onPrevDiff();
}

QString TextCompareWidget::copyRefusal(Side target) const
{
    if (!editMode)
        return trText("Copying a block edits a side: turn on Edit first");
    if (isComparing())
        return trText("A compare is running: copy once it has ended");
    if (isSideReadOnly(compare.settings(), target))
        return target == Side::Left ? trText("The left side is read-only in the session settings")
                                    : trText("The right side is read-only in the session settings");
    const DiffTextEdit* pane = panes->pane(target);
    if (!pane->allRowsShown())
        return trText("The rows are still being shown: copy once they are all in");
    if (pane->hasCutRows())
        return trText("A line of this side is too long to be shown whole, so the side cannot be edited");
    if (!canEditSide(target))
        return trText("The result is shown read-only: click Edit above the panes to edit it");
    const int block = compare.currentBlock();
    if (compare.blockStarts().isEmpty())
        return trText("No differences to copy");
    if (block < 0 || block >= compare.blockStarts().size())
        return trText("No current difference: go to one with Next first");
    return QString();
}

void TextCompareWidget::copyByKey(Side target)
{
    liveEdit->flush();
    const QString refusal = copyRefusal(target);
    if (!refusal.isEmpty()) {
        statusLabel->setText(refusal);
        return;
    }
    onCopyInto(target);
}

void TextCompareWidget::onCopyInto(Side target)
{
    liveEdit->flush();
    const int block = compare.currentBlock();
    if (block >= 0 && block < compare.blockStarts().size())
        copyBlock(compare.blockStarts()[block], target);
}

// The controller makes the target side's lines of the block equal to the source side's; the
// target pane takes the whole copy as one undo step, its line markers included.
void TextCompareWidget::copyBlock(int row, Side target)
{
    if (!canEditSide(target))
        return;
    // Text typed since the last re-diff is not in the rows yet, and the copy brings both panes
    // to the rows: it would be lost. The rows then match the blocks the user clicked beside.
    liveEdit->flush();
    const TextCompareController::BlockCopy copy = compare.copyBlock(row, target);
    if (copy.first < 0)
        return;
    DiffTextEdit* pane = panes->pane(target);
    QTextDocument* document = pane->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // All rows in one call: the pane works out its folds once, not once per row of the block.
    pane->setLineTexts(copy.first, copy.texts);
    for (int i = copy.first; i <= copy.last; ++i)
        FillerBlocks::setMark(document->findBlockByNumber(i), copy.noLine[i - copy.first]);
    cursor.endEditBlock();

    const QList<DiffLine> rows = compare.rows().toList();
    leftPane->updateLines(rows);
    rightPane->updateLines(rows);
    diffMap->setLines(compare.rows());
    applyEditLock();
    // The copy leaves rows that are exact; a re-diff would only drop the rows that now have a
    // line on neither side, and with them the undo history of the target pane.
    liveEdit->cancelPending();
    // The copied block is gone and the current number now names the block after it: framed, it
    // is the one the next copy takes and the one Next moves on from.
    showCurrentBlock();
}

void TextCompareWidget::syncMinorButton()
{
    const QSignalBlocker blocker(minorButton);
    const TextSessionSettings& settings = compare.settings();
    minorButton->setChecked(settings.ignoreWhitespace && settings.ignoreCase
                            && settings.ignoreLineEndings && settings.ignoreBlankLines);
}

void TextCompareWidget::onSwapSides()
{
    const bool compareFollows =
        !fieldText(pathEdit(Side::Left)).isEmpty() && !fieldText(pathEdit(Side::Right)).isEmpty();
    // Asked before the fields change, so that a refusal leaves the tab exactly as it was.
    if (compareFollows && !isComparing() && !confirmDiscardEdits())
        return;
    frame.swapPaths();
    if (!compareFollows)
        return;
    if (compare.isRunning()) {
        compare.setRerunPending();
        compare.requestCancel();
        return;
    }
    onCompare();
}

void TextCompareWidget::onGotoLine()
{
    DiffRowsPane* pane = panes->shown(panes->shown(Side::Right)->paneWidget()->hasFocus() ? Side::Right : Side::Left);
    const int rows = pane->rowCount();
    bool accepted = false;
    int value = 0;
    {
        const auto asking = questions.holdOpen();
        value = QInputDialog::getInt(this, trText("Go to line"),
                                     trText("Line number (1 - %1):").arg(rows), 1, 1, rows, 1,
                                     &accepted);
    }
    if (!accepted)
        return;
    pane->goToLine(value - 1);
    pane->paneWidget()->setFocus();
}

bool TextCompareWidget::canEditSide(Side side) const
{
    // A side with a row shown cut cannot be edited: its text is no longer all of the row. Nor can
    // one whose rows are still being put into its pane, or a result shown read-only.
    const DiffTextEdit* pane = panes->pane(side);
    return editMode && !isComparing() && !isSideReadOnly(compare.settings(), side) && !panes->rowsReadOnly() && pane->allRowsShown()
        && !pane->hasCutRows();
}

void TextCompareWidget::onEditModeToggled(bool enabled)
{
    editMode = enabled;
    if (editButton)
        editButton->setToolTip(enabled ? trText("Editing enabled — click to lock text panes")
                                       : trText("Enable editing left and right text"));
    // Editing a result shown read-only is what its Edit button is for.
    if (enabled && panes->rowsReadOnly())
        editLargeResult();
    applyEditLock();
}

void TextCompareWidget::applyEditLock()
{
    for (const Side side : kBothSides) {
        const bool editable = canEditSide(side);
        if (panes->pane(side))
            panes->pane(side)->setReadOnly(!editable);
        if (copyButtons[side])
            copyButtons[side]->setEnabled(editable);
        if (saveButtons[side])
            saveButtons[side]->setEnabled(compare.side(side).dirty && editable);
    }
}
