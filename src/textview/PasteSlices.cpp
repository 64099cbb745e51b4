#include "textview/PasteSlices.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextDocument>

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
    , turns([this] { return putSlice(); })
{
    connect(pane->document(), &QTextDocument::contentsChange, this, [this] { onContentsChange(); });
}

void PasteSlices::paste(const QTextCursor& at, const QString& text)
{
    finishNow();
    cursor = at;
    if (text.size() <= kSliceChars) {
        cursor.insertText(text);
        pane->setTextCursor(cursor);
        pane->ensureCursorVisible();
        return;
    }
    pending = text;
    putIn = 0;
    pane->installEventFilter(this);
    pane->viewport()->installEventFilter(this);
    const QScopedValueRollback<bool> ours(putting, true);
    cursor.beginEditBlock();
    const qsizetype end = sliceEnd(pending, 0);
    cursor.insertText(QStringView(pending).first(end).toString());
    cursor.endEditBlock();
    putIn = end;
    turns.schedule();
}

void PasteSlices::finishNow()
{
    turns.stop();
    while (putSlice()) { }
}

bool PasteSlices::putSlice()
{
    if (!isPasting())
        return false;
    const qsizetype end = sliceEnd(pending, putIn);
    const QString slice = pending.sliced(putIn, end - putIn);
    const bool last = end == pending.size();
    putIn = end;
    // The last slice goes in with the paste over, so that what waits for its end (the colours of
    // the rows on screen) sees the change that ends it.
    if (last)
        stopPasting();
    {
        const QScopedValueRollback<bool> ours(putting, true);
        cursor.joinPreviousEditBlock();
        cursor.insertText(slice);
        cursor.endEditBlock();
    }
    if (!last)
        return true;
    pane->setTextCursor(cursor);
    pane->ensureCursorVisible();
    return false;
}

void PasteSlices::stopPasting()
{
    turns.stop();
    pending.clear();
    putIn = 0;
    pane->removeEventFilter(this);
    pane->viewport()->removeEventFilter(this);
}

void PasteSlices::onContentsChange()
{
    if (isPasting() && !putting)
        stopPasting();
}

bool PasteSlices::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken here, a key reaches the pane (and goes no further) rather than a shortcut, such as
        // a save of the text half pasted.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
