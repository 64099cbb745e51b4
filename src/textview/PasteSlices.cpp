#include "textview/PasteSlices.h"

#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace {

// Where a slice of `text` from `start` ends: after the last line break within kSliceChars, so
// that a line goes in whole where it can, else at kSliceChars, but never inside a surrogate pair
// or a CR LF, whose halves the document would take for two characters or two breaks.
qsizetype sliceEnd(const QString& text, qsizetype start)
{
    const qsizetype limit = qMin(text.size(), start + PasteSlices::kSliceChars);
    if (limit == text.size())
        return limit;
    const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'), limit - 1);
    if (lastBreak >= start)
        return lastBreak + 1;
    const QChar before = text.at(limit - 1);
    return before.isHighSurrogate() || before == QLatin1Char('\r') ? limit - 1 : limit;
}

} // namespace

PasteSlices::PasteSlices(QPlainTextEdit* pane)
    : pane(pane)
    , input(pane)
    , turns([this] { return putPiece(); })
{
    connect(pane->document(), &QTextDocument::contentsChange, this, [this] { onContentsChange(); });
    connect(pane->document(), &QTextDocument::undoCommandAdded, this, [this] { onUndoCommandAdded(); });
}

void PasteSlices::paste(const QTextCursor& at, const QString& text)
{
    finishNow();
    cursor = at;
    if (text.size() <= kSliceChars) {
        putIn(text);
        pane->setTextCursor(cursor);
        pane->ensureCursorVisible();
        return;
    }
    pending = text;
    putUpTo = 0;
    pasteBefore = pane->document()->availableUndoSteps();
    input.hold(true);
    putSlice();
    turns.schedule();
}

void PasteSlices::finishNow()
{
    turns.stop();
    while (putPiece()) { }
}

bool PasteSlices::pasteIsNext(bool redo) const
{
    const int now = pane->document()->availableUndoSteps();
    return std::any_of(pastes.cbegin(), pastes.cend(),
                       [&](const PastedSteps& steps) { return (redo ? steps.before : steps.after) == now; });
}

bool PasteSlices::putPiece()
{
    if (!pending.isEmpty())
        return putSlice();
    if (walkTo >= 0)
        return walkSlice();
    return false;
}

bool PasteSlices::putSlice()
{
    const qsizetype end = sliceEnd(pending, putUpTo);
    const QString slice = pending.sliced(putUpTo, end - putUpTo);
    const bool last = end == pending.size();
    putUpTo = end;
    // The last slice goes in with the paste over, so that what waits for its end (the colours of
    // the rows on screen) sees the change that ends it.
    if (last)
        stopPasting();
    {
        const QScopedValueRollback<bool> ours(putting, true);
        putIn(slice);
    }
    seenSteps = pane->document()->availableUndoSteps();
    if (!last)
        return true;
    notePaste(pasteBefore, seenSteps);
    pane->setTextCursor(cursor);
    pane->ensureCursorVisible();
    return false;
}

// In an edit block of its own, as Qt's own paste puts a text in, so that typing next to the paste
// joins the steps that it would join after a paste in one go.
void PasteSlices::putIn(const QString& text)
{
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
}

bool PasteSlices::walkSlice()
{
    QTextDocument* document = pane->document();
    const int from = document->availableUndoSteps();
    const bool undoing = from > walkTo;
    {
        const QScopedValueRollback<bool> ours(putting, true);
        if (undoing)
            document->undo(&cursor);
        else
            document->redo(&cursor);
    }
    seenSteps = document->availableUndoSteps();
    const bool arrived = undoing ? seenSteps <= walkTo : seenSteps >= walkTo;
    // A history that did not move has nothing more to give.
    if (!arrived && seenSteps != from)
        return true;
    stopWalking();
    pane->setTextCursor(cursor);
    pane->ensureCursorVisible();
    if (!undoing && afterRedo)
        afterRedo();
    return false;
}

void PasteSlices::stopPasting()
{
    turns.stop();
    pending.clear();
    putUpTo = 0;
    input.hold(false);
}

void PasteSlices::stopWalking()
{
    turns.stop();
    walkTo = -1;
    input.hold(false);
}

void PasteSlices::notePaste(int before, int after)
{
    if (after - before > 1)
        pastes.append({before, after});
}

void PasteSlices::onContentsChange()
{
    if (putting)
        return;
    const int now = pane->document()->availableUndoSteps();
    if (!pending.isEmpty()) {
        notePaste(pasteBefore, seenSteps);
        stopPasting();
    }
    // A change that made or undid no step of the history (colours, say) leaves an undo or a redo
    // of a paste to go on its way.
    if (now == seenSteps)
        return;
    if (walkTo >= 0)
        stopWalking();
    const bool undone = now < seenSteps;
    seenSteps = now;
    for (const PastedSteps& steps : std::as_const(pastes)) {
        if (steps.before < now && now < steps.after) {
            walkTo = undone ? steps.before : steps.after;
            cursor = pane->textCursor();
            input.hold(true);
            turns.schedule();
            return;
        }
    }
}

// A new step drops every step after it, and with them the pastes they were part of.
void PasteSlices::onUndoCommandAdded()
{
    const int now = pane->document()->availableUndoSteps();
    pastes.removeIf([now](const PastedSteps& steps) { return steps.after >= now; });
}
