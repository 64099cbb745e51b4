// What the user does with a shown result: stepping through the diff blocks, filtering rows, the
// Minor toggle, the edit lock, copying a block across, swapping the sides and jumping to a row.

#include "text/TextCompareWidget.h"

#include "core/Translate.h"
#include "kit/FieldText.h"
#include "textview/DiffBlocks.h"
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

void TextCompareWidget::rebuildDiffBlockIndex(int preferred)
{
    blockStarts.clear();
    for (int row = 0; row < diffRows.size(); ++row) {
        if (isDiffBlockStart(diffRows, row))
            blockStarts.append(row);
    }
    const int count = int(blockStarts.size());
    if (count == 0)
        currentBlock = -1;
    else if (preferred < 0)
        currentBlock = std::min(currentBlock, count - 1);
    else
        currentBlock = std::clamp(preferred, 0, count - 1);
}

QPair<int, int> TextCompareWidget::blockRangeAt(int row) const
{
    if (row < 0 || row >= diffRows.size() || diffRows.kind(row) == Equal)
        return {-1, -1};
    return {diffBlockStart(diffRows, row), diffBlockEnd(diffRows, row)};
}

void TextCompareWidget::highlightBlockRange(int first, int last)
{
    shownPane(Side::Left)->setHighlightRange(first, last);
    shownPane(Side::Right)->setHighlightRange(first, last);
    diffMap->setHighlightRange(first, last);
}

void TextCompareWidget::selectBlockAt(int row)
{
    const QPair<int, int> range = blockRangeAt(row);
    highlightBlockRange(range.first, range.second);
    const int index = int(blockStarts.indexOf(range.first));
    if (range.first >= 0 && index >= 0)
        currentBlock = index;
}

void TextCompareWidget::goToBlock(int index)
{
    currentBlock = index;
    const int row = blockStarts[currentBlock];
    shownPane(Side::Left)->goToLine(row);
    shownPane(Side::Right)->goToLine(row);
    const QPair<int, int> range = blockRangeAt(row);
    highlightBlockRange(range.first, range.second);
    statusLabel->setText(trText("Diff %1/%2").arg(currentBlock + 1).arg(blockStarts.size()));
}

void TextCompareWidget::onNextDiff()
{
    if (blockStarts.isEmpty())
        return;
    goToBlock(std::min(currentBlock + 1, int(blockStarts.size()) - 1));
}

void TextCompareWidget::onPrevDiff()
{
    if (blockStarts.isEmpty())
        return;
    goToBlock(std::max(currentBlock - 1, 0));
}

void TextCompareWidget::onCopyLeftToRight()
{
    flushPendingRediff();
    if (currentBlock >= 0 && currentBlock < blockStarts.size())
        onArrowCopyLeftToRight(blockStarts[currentBlock]);
}

void TextCompareWidget::onCopyRightToLeft()
{
    flushPendingRediff();
    if (currentBlock >= 0 && currentBlock < blockStarts.size())
        onArrowCopyRightToLeft(blockStarts[currentBlock]);
}

void TextCompareWidget::onArrowCopyLeftToRight(int lineIndex)
{
    copyBlock(lineIndex, Side::Right);
}

void TextCompareWidget::onArrowCopyRightToLeft(int lineIndex)
{
    copyBlock(lineIndex, Side::Left);
}

// Makes the target side's lines of the block equal to the source side's lines: a source row with
// a line puts that line into the target, a source filler row (no line there) removes the
// target's line, so the target gains or loses lines exactly as the source has them. The target
// pane takes the whole copy as one undo step, its line markers included.
void TextCompareWidget::copyBlock(int row, Side target)
{
    if (!canEditSide(target))
        return;
    // Text typed since the last re-diff is not in the rows yet, and the copy brings both panes
    // to the rows: it would be lost. The rows then match the blocks the user clicked beside.
    flushPendingRediff();
    const QPair<int, int> range = blockRangeAt(row);
    if (range.first < 0)
        return;
    const Side source = otherSide(target);
    DiffTextEdit* pane = paneOf(target);
    QTextDocument* document = pane->document();

    // The target's lines are renumbered below; each keeps its line break, a line the copy
    // brings in takes that of a line it replaces, else its neighbours'.
    QList<LineEnding> endings = rowEndings(target);
    QList<int> oldNumbers;
    QStringList texts;
    // The breaks of the target's lines that the copy replaces, for the lines it brings in.
    QList<LineEnding> replacedEndings;
    for (int i = range.first; i <= range.second; ++i) {
        const DiffLine current = diffRows.at(i);
        oldNumbers.append(lineOf(current, target));
        texts.append(lineOf(current, source) >= 1 ? textOf(current, source) : QString());
        if (lineOf(current, target) >= 1 && lineOf(current, source) < 1)
            replacedEndings.append(endings[i]);
    }
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // All rows in one call: the pane works out its folds once, not once per row of the block.
    pane->setLineTexts(range.first, texts);
    for (int i = range.first; i <= range.second; ++i) {
        DiffLine current = diffRows.at(i);
        DiffTextEdit::setFillerMark(document->findBlockByNumber(i), lineOf(current, source) < 1);
        textOf(current, target) = texts[i - range.first];
        current.kind = Equal;
        diffRows.setRow(i, current);
    }
    cursor.endEditBlock();

    // Line numbers of the target side after the block move by the lines it gained or lost.
    int shift = 0;
    int lastNumber = 0;
    for (int i = 0; i < diffRows.size(); ++i) {
        DiffLine current = diffRows.at(i);
        int& number = lineOf(current, target);
        if (i >= range.first && i <= range.second) {
            const bool hadLine = oldNumbers[i - range.first] >= 1;
            const bool hasLine = lineOf(current, source) >= 1;
            if (hadLine && hasLine) {
                number = oldNumbers[i - range.first] + shift;
            } else if (hasLine) {
                endings[i] = replacedEndings.isEmpty() ? LineEnding::None
                                                       : replacedEndings.takeFirst();
                number = lastNumber + 1;
                ++shift;
            } else {
                number = -1;
                shift -= hadLine ? 1 : 0;
            }
        } else if (number >= 1) {
            number += shift;
        }
        if (number >= 1)
            lastNumber = number;
        diffRows.setLines(i, current.leftLine, current.rightLine);
    }

    takeLinesFromRows(target, endings);

    const QList<DiffLine> rows = diffRows.toList();
    leftPane->updateLines(rows);
    rightPane->updateLines(rows);
    highlightBlockRange(-1, -1);
    diffMap->setLines(diffRows);
    rebuildDiffBlockIndex(currentBlock);
    dirtyOf(target) = true;
    applyEditLock();
    // The copy leaves rows that are exact; a re-diff would only drop the rows that now have a
    // line on neither side, and with them the undo history of the target pane.
    rediffTimer->stop();
    updateCompareSummary();
}

void TextCompareWidget::setShowMode(int mode)
{
    showMode = mode;
    showAllButton->setChecked(mode == 0);
    showDiffButton->setChecked(mode == 1);
    showSameButton->setChecked(mode == 2);
    for (const Side side : {Side::Left, Side::Right})
        shownPane(side)->showRows(static_cast<DiffShowMode>(mode));
}

void TextCompareWidget::onShowAll()
{
    setShowMode(0);
}

void TextCompareWidget::onShowDifferences()
{
    setShowMode(1);
}

void TextCompareWidget::onShowIdentical()
{
    setShowMode(2);
}

void TextCompareWidget::syncMinorButton()
{
    const QSignalBlocker blocker(minorButton);
    minorButton->setChecked(settings.ignoreWhitespace && settings.ignoreCase
                            && settings.ignoreLineEndings && settings.ignoreBlankLines);
}

void TextCompareWidget::onIgnoreMinor()
{
    const bool ignore = minorButton->isChecked();
    const bool compareFollows = !leftPathEdit->text().isEmpty() && !rightPathEdit->text().isEmpty();
    // Asked before anything changes, so that a refusal leaves the button as it was.
    if (compareFollows && !isComparing() && !confirmDiscardEdits()) {
        syncMinorButton();
        return;
    }
    settings.ignoreWhitespace = settings.ignoreCase = ignore;
    settings.ignoreLineEndings = settings.ignoreBlankLines = ignore;
    settings.applyIgnoreFlags();
    if (compareFollows)
        onCompare();
}

void TextCompareWidget::onSwapSides()
{
    const bool compareFollows =
        !fieldText(leftPathEdit).isEmpty() && !fieldText(rightPathEdit).isEmpty();
    // Asked before the fields change, so that a refusal leaves the tab exactly as it was.
    if (compareFollows && !isComparing() && !confirmDiscardEdits())
        return;
    frame.swapPaths();
    if (!compareFollows)
        return;
    if (compareRun.isRunning()) {
        rerunPending = true;
        requestCancel();
        return;
    }
    onCompare();
}

void TextCompareWidget::onGotoLine()
{
    DiffRowsPane* pane = shownPane(shownPane(Side::Right)->paneWidget()->hasFocus() ? Side::Right : Side::Left);
    const int rows = pane->rowCount();
    bool accepted = false;
    int value = 0;
    {
        const QScopedValueRollback<bool> asking(askingUser, true);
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
    const DiffTextEdit* pane = paneOf(side);
    return editMode && !isComparing() && !readOnlyOf(side) && !rowsReadOnly && pane->allRowsShown()
        && !pane->hasCutRows();
}

void TextCompareWidget::onEditModeToggled(bool enabled)
{
    editMode = enabled;
    if (editButton)
        editButton->setToolTip(enabled ? trText("Editing enabled — click to lock text panes")
                                       : trText("Enable editing left and right text"));
    // Editing a result shown read-only is what its Edit button is for.
    if (enabled && rowsReadOnly)
        editLargeResult();
    applyEditLock();
}

void TextCompareWidget::applyEditLock()
{
    const bool leftEditable = canEditSide(Side::Left);
    const bool rightEditable = canEditSide(Side::Right);
    if (leftPane)
        leftPane->setReadOnly(!leftEditable);
    if (rightPane)
        rightPane->setReadOnly(!rightEditable);
    if (copyToRightButton)
        copyToRightButton->setEnabled(rightEditable);
    if (copyToLeftButton)
        copyToLeftButton->setEnabled(leftEditable);
    if (saveLeftButton)
        saveLeftButton->setEnabled(leftDirty && leftEditable);
    if (saveRightButton)
        saveRightButton->setEnabled(rightDirty && rightEditable);
}
