#include "textview/PaneRebuild.h"

#include "textview/BookkeepingEdit.h"
#include "textview/DiffTextEdit.h"
#include "textview/FillerBlocks.h"
#include "textview/LineNumberArea.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <climits>

namespace {

// The update of an ordinary edit goes in at once within this time, for each of the two panes.
constexpr qint64 kFirstTurnMs = 10;
// A piece puts in or looks at this many blocks at most, all within as many blocks of the first:
// a few milliseconds of work, and the pane's copy of its blocks reads no more than these again.
constexpr int kPieceBlocks = 1000;

void insertBlockAt(QTextDocument* doc, int number, const QString& text)
{
    if (number < doc->blockCount()) {
        QTextCursor cursor(doc->findBlockByNumber(number));
        cursor.insertText(text);
        cursor.insertBlock();
    } else {
        QTextCursor cursor(doc);
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        cursor.insertText(text);
    }
}

// Up to `limit` of a run of the update's edits from `first` that each put a block in right after
// the one before: a re-compare after a large paste puts in a filler block for every line pasted.
// One cursor goes on from block to block, and each block comes with its filler mark, so that
// neither a block looked up by number nor a mark set afterwards costs a step per block. Returns
// the edit after those put in.
qsizetype insertRun(QTextDocument* doc, const PaneUpdate& update, qsizetype first, int limit)
{
    const QList<PaneUpdate::BlockEdit>& edits = update.edits;
    const int start = edits[first].block;
    // A block put in at the top has no block before it to go on from.
    if (start == 0) {
        insertBlockAt(doc, 0, edits[first].text);
        return first + 1;
    }
    QTextCursor cursor(doc->findBlockByNumber(start - 1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    QTextBlockFormat format = cursor.blockFormat();
    // Read once: the cursor would read it again for every block, and each block leaves it as it
    // was.
    const QTextCharFormat charFormat = cursor.charFormat();
    qsizetype i = first;
    // Edits come in the order of their blocks, so an inserted block's number is its number after
    // all the edits, where its mark is read.
    for (; i < edits.size() && i - first < limit && edits[i].kind == PaneUpdate::EditKind::Insert
           && edits[i].block == start + (i - first);
         ++i) {
        if (update.fillerMarks.value(edits[i].block))
            format.setProperty(FillerBlocks::kProperty, true);
        else
            format.clearProperty(FillerBlocks::kProperty);
        cursor.insertBlock(format, charFormat);
        // A filler block has no text to put in.
        if (!edits[i].text.isEmpty())
            cursor.insertText(edits[i].text);
    }
    return i;
}

// Up to `limit` of a run of the update's edits from `first` that each take out the block at the
// same number, as one removal. Returns the edit after those taken out.
qsizetype removeRun(QTextDocument* doc, const QList<PaneUpdate::BlockEdit>& edits, qsizetype first, int limit)
{
    const int number = edits[first].block;
    qsizetype end = first + 1;
    while (end < edits.size() && end - first < limit && edits[end].kind == PaneUpdate::EditKind::Remove
           && edits[end].block == number)
        ++end;
    const QTextBlock block = doc->findBlockByNumber(number);
    const QTextBlock after = doc->findBlockByNumber(number + int(end - first));
    QTextCursor cursor(doc);
    if (after.isValid()) {
        cursor.setPosition(block.position());
        cursor.setPosition(after.position(), QTextCursor::KeepAnchor);
    } else {
        // The last block goes with the line break before it.
        cursor.setPosition(block.position() - 1);
        cursor.setPosition(doc->characterCount() - 1, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    return end;
}

void replaceBlockText(QTextDocument* doc, int number, const QString& text)
{
    QTextCursor cursor(doc->findBlockByNumber(number));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

} // namespace

PaneRebuild::PaneRebuild(DiffTextEdit* view)
    : view(view)
    , input(view)
    , turns([this] { return putPiece(); })
{
}

void PaneRebuild::start(const PaneUpdate& newUpdate)
{
    drop();
    update = newUpdate;
    nextEdit = 0;
    nextMark = 0;
    stepMade = false;

    const QTextDocument* doc = view->document();
    const QTextCursor viewCursor = view->textCursor();
    const QTextBlock anchorBlock = doc->findBlock(viewCursor.anchor());
    const QTextBlock positionBlock = doc->findBlock(viewCursor.position());
    place.anchorRow = anchorBlock.blockNumber();
    place.positionRow = positionBlock.blockNumber();
    place.anchorColumn = viewCursor.anchor() - anchorBlock.position();
    place.positionColumn = viewCursor.position() - positionBlock.position();
    const QTextBlock top = view->firstVisibleBlock();
    place.topRow = qBound(0, top.blockNumber(), update.oldCount - 1);
    place.topLineOffset = qMax(0, view->verticalScrollBar()->value() - top.firstLineNumber());

    running = true;
    noteDocument();
    QElapsedTimer firstTurn;
    firstTurn.start();
    while (firstTurn.elapsed() < kFirstTurnMs && putPiece()) { }
    if (!running)
        return;
    input.hold(true);
    turns.schedule();
}

void PaneRebuild::finishNow()
{
    turns.stop();
    while (putPiece()) { }
}

void PaneRebuild::drop()
{
    if (!running)
        return;
    end();
    update = PaneUpdate();
}

bool PaneRebuild::putPiece()
{
    if (!running)
        return false;
    if (isStale()) {
        drop();
        return false;
    }
    QTextDocument* doc = view->document();
    const QList<PaneUpdate::BlockEdit>& edits = update.edits;
    {
        const QSignalBlocker blocker(view);
        const QScopedValueRollback<bool> quiet(view->settingText, true);
        const BookkeepingEdit step(doc, stepMade ? BookkeepingEdit::Step::JoinLast : BookkeepingEdit::Step::New);
        const auto editBlock = [&] { return nextEdit < edits.size() ? edits[nextEdit].block : INT_MAX; };
        // A mark is final once the edits left lie past the block after it, which a removal
        // there would join.
        const auto markIsFinal = [&] {
            return nextMark < update.markBlocks.size() && qint64(update.markBlocks[nextMark]) + 1 < editBlock();
        };
        const int from = markIsFinal() ? update.markBlocks[nextMark] : editBlock();
        const int reach = int(qMin<qint64>(INT_MAX, qint64(from) + kPieceBlocks));
        int budget = kPieceBlocks;
        while (budget > 0) {
            const int block = editBlock();
            budget -= putMarks(doc, int(qMin<qint64>(qint64(block) - 1, reach)), budget);
            if (budget <= 0 || block >= reach)
                break;
            const PaneUpdate::BlockEdit& edit = edits[nextEdit];
            const qsizetype before = nextEdit;
            switch (edit.kind) {
            case PaneUpdate::EditKind::Replace:
                replaceBlockText(doc, edit.block, edit.text);
                ++nextEdit;
                break;
            case PaneUpdate::EditKind::Insert:
                nextEdit = insertRun(doc, update, nextEdit, budget);
                break;
            case PaneUpdate::EditKind::Remove:
                nextEdit = removeRun(doc, edits, nextEdit, budget);
                break;
            }
            budget -= int(nextEdit - before);
        }
    }
    stepMade = true;
    noteDocument();
    if (nextEdit < edits.size() || nextMark < update.markBlocks.size())
        return true;
    finish();
    return false;
}

int PaneRebuild::putMarks(QTextDocument* doc, int beforeBlock, int budget)
{
    int looked = 0;
    QTextBlock block;
    for (; looked < budget && nextMark < update.markBlocks.size() && update.markBlocks[nextMark] < beforeBlock;
         ++looked, ++nextMark) {
        const int number = update.markBlocks[nextMark];
        block = block.isValid() && block.blockNumber() + 1 == number ? block.next() : doc->findBlockByNumber(number);
        const bool filler = update.fillerMarks[number];
        if (block.blockFormat().boolProperty(FillerBlocks::kProperty) != filler)
            FillerBlocks::setMark(block, filler);
    }
    return looked;
}

bool PaneRebuild::isStale() const
{
    const QTextDocument* doc = view->document();
    return doc->characterCount() != characters || doc->blockCount() != blocks
        || doc->availableUndoSteps() != undoSteps || doc->availableRedoSteps() != redoSteps;
}

void PaneRebuild::noteDocument()
{
    const QTextDocument* doc = view->document();
    characters = doc->characterCount();
    blocks = doc->blockCount();
    undoSteps = doc->availableUndoSteps();
    redoSteps = doc->availableRedoSteps();
}

void PaneRebuild::finish()
{
    end();
    QTextDocument* doc = view->document();
    view->mirror.take(update.texts, update.fillerMarks);
    const bool moved = !update.edits.isEmpty();
    if (moved) {
        const auto positionIn = [&](int oldRow, int column) {
            const QTextBlock now = doc->findBlockByNumber(update.newIndexOf(qBound(0, oldRow, update.oldCount - 1)));
            return now.position() + qBound(0, column, now.length() - 1);
        };
        QTextCursor restored(doc);
        restored.setPosition(positionIn(place.anchorRow, place.anchorColumn));
        restored.setPosition(positionIn(place.positionRow, place.positionColumn), QTextCursor::KeepAnchor);
        const QSignalBlocker blocker(view);
        view->setTextCursor(restored);
    }
    view->highlights.forgetRows();
    view->folds.compute();
    view->folds.apply();
    if (moved) {
        const QTextBlock top = doc->findBlockByNumber(update.newIndexOf(place.topRow));
        view->verticalScrollBar()->setValue(top.firstLineNumber()
                                            + qMin(place.topLineOffset, qMax(0, top.lineCount() - 1)));
    }
    view->highlightDiffLines();
    view->lineNumberArea->fitWidth();
    update = PaneUpdate();
    emit view->rowsRebuilt();
}

void PaneRebuild::end()
{
    running = false;
    turns.stop();
    input.hold(false);
}
