#include "text/TextCompareBlocks.h"

#include "core/Translate.h"
#include "text/TextCompareLiveEdit.h"
#include "text/TextComparePanes.h"
#include "text/engine/TextCompareController.h"
#include "textview/DiffMapWidget.h"
#include "textview/DiffTextEdit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

TextCompareBlocks::TextCompareBlocks(TextCompareController& controller, TextComparePanes& panes, DiffMapWidget& map,
                                     TextCompareLiveEdit& liveEdit, std::function<bool()> editing,
                                     std::function<bool(Side)> canEdit, QObject* parent)
    : QObject(parent),
      m_controller(controller),
      m_panes(panes),
      m_map(map),
      m_liveEdit(liveEdit),
      m_editing(std::move(editing)),
      m_canEdit(std::move(canEdit))
{
}

void TextCompareBlocks::highlightRange(const QPair<int, int>& range)
{
    m_panes.setHighlightRange(range.first, range.second);
    m_map.setHighlightRange(range.first, range.second);
}

void TextCompareBlocks::showCurrent()
{
    const int block = m_controller.currentBlock();
    const int count = int(m_controller.blockStarts().size());
    if (block < 0 || block >= count) {
        highlightRange({-1, -1});
        emit statusChanged(m_controller.summary());
        return;
    }
    highlightRange(m_controller.blockRangeAt(m_controller.blockStarts()[block]));
    emit statusChanged(trText("Diff %1/%2").arg(block + 1).arg(count));
}

void TextCompareBlocks::stepByKey(bool next)
{
    if (m_controller.blockStarts().isEmpty()) {
        emit statusChanged(m_controller.rows().isEmpty() ? trText("No result to step through: compare two files first")
                                                         : trText("No differences to go to"));
        return;
    }
    if (next)
        m_controller.onNextDiff();
    else
        m_controller.onPrevDiff();
}

QString TextCompareBlocks::copyRefusal(Side target) const
{
    if (!m_editing())
        return trText("Copying a block edits a side: turn on Edit first");
    if (m_controller.isRunning())
        return trText("A compare is running: copy once it has ended");
    if (isSideReadOnly(m_controller.settings(), target))
        return target == Side::Left ? trText("The left side is read-only in the session settings")
                                    : trText("The right side is read-only in the session settings");
    const DiffTextEdit* pane = m_panes.pane(target);
    if (!pane->allRowsShown())
        return trText("The rows are still being shown: copy once they are all in");
    if (pane->hasCutRows())
        return trText("A line of this side is too long to be shown whole, so the side cannot be edited");
    if (!m_canEdit(target))
        return trText("The result is shown read-only: click Edit above the panes to edit it");
    const int block = m_controller.currentBlock();
    if (m_controller.blockStarts().isEmpty())
        return trText("No differences to copy");
    if (block < 0 || block >= m_controller.blockStarts().size())
        return trText("No current difference: go to one with Next first");
    return QString();
}

void TextCompareBlocks::copyByKey(Side target)
{
    m_liveEdit.flush();
    const QString refusal = copyRefusal(target);
    if (!refusal.isEmpty()) {
        emit statusChanged(refusal);
        return;
    }
    copyCurrentInto(target);
}

void TextCompareBlocks::copyByArrow(int row, Side target)
{
    highlightRange(m_controller.selectBlockAt(row));
    copyByKey(target);
}

void TextCompareBlocks::copyCurrentInto(Side target)
{
    m_liveEdit.flush();
    const int block = m_controller.currentBlock();
    if (block >= 0 && block < m_controller.blockStarts().size())
        copyBlock(m_controller.blockStarts()[block], target);
}

// The controller makes the target side's lines of the block equal to the source side's; the
// target pane takes the whole copy as one undo step, its line markers included.
void TextCompareBlocks::copyBlock(int row, Side target)
{
    if (!m_canEdit(target))
        return;
    // Text typed since the last re-diff is not in the rows yet, and the copy brings both panes
    // to the rows: it would be lost. The rows then match the blocks the user clicked beside.
    m_liveEdit.flush();
    DiffTextEdit* pane = m_panes.pane(target);
    // The copy writes into the pane's blocks by row: the rest of an update goes in first.
    pane->showAllRows();
    const TextCompareController::BlockCopy copy = m_controller.copyBlock(row, target);
    if (copy.first < 0)
        return;
    QTextDocument* document = pane->document();
    // Undo puts the pane's cursor back where the edit block began: at the block, not at the top.
    QTextCursor cursor(document->findBlockByNumber(copy.first));
    cursor.beginEditBlock();
    // All rows in one call: the pane works out its folds once, not once per row of the block.
    pane->setLineTexts(copy.first, copy.texts);
    for (int i = copy.first; i <= copy.last; ++i)
        FillerBlocks::setMark(document->findBlockByNumber(i), copy.noLine[i - copy.first]);
    cursor.endEditBlock();

    const QList<DiffLine> rows = m_controller.rows().toList();
    for (const Side side : kBothSides)
        m_panes.pane(side)->updateLines(rows);
    m_map.setLines(m_controller.rows());
    emit copied();
    // The copy leaves rows that are exact; a re-diff would only drop the rows that now have a
    // line on neither side, and with them the undo history of the target pane.
    m_liveEdit.cancelPending();
    // The copied block is gone and the current number now names the block after it: framed, it
    // is the one the next copy takes and the one Next moves on from.
    showCurrent();
}
