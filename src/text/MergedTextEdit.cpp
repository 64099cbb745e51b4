#include "text/MergedTextEdit.h"

#include "diff/TextLines.h"
#include "textview/DiffTextEdit.h"
#include "textview/RowMarks.h"
#include "textview/UnwrappedResize.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cmath>

MergedTextEdit::MergedTextEdit(QWidget* parent)
    : PlainTextPane(parent)
{
    // Wrapped, a million lines were all laid out again at every change of the pane's width (a
    // window or splitter resized): 2.4 s and a third of a gigabyte of text layouts.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(document(), &QTextDocument::contentsChange, this, &MergedTextEdit::onContentsChange);
}

void MergedTextEdit::setLines(QStringList lines)
{
    fillTurns.stop();
    wholeLines.clear();
    const auto tooLong = [](const QString& line) { return line.size() > kMaxEditableLineChars; };
    if (std::any_of(lines.cbegin(), lines.cend(), tooLong)) {
        wholeLines = lines;
        for (QString& line : lines) {
            if (tooLong(line))
                line = DiffTextEdit::shownText(line);
        }
    }
    const int first = int(qMin<qsizetype>(lines.size(), SliceTimer::kPieceLines));
    {
        const QScopedValueRollback<bool> quiet(puttingIn, true);
        setPlainText(lines.mid(0, first).join(QLatin1Char('\n')));
    }
    filledLines = first;
    pendingLines = first < lines.size() ? std::move(lines) : QStringList();
    knownBlockCount = document()->blockCount();
    // The pieces are no edit: nothing to undo. Undo stays off until the last is in rather than
    // going off for each piece, which clears the stacks and tells every listener each time.
    document()->setUndoRedoEnabled(!isFilling());
    // Typing while the rest is going in would be typed into a text that is not all there.
    setReadOnly(isFilling() || isShownCut());
    if (isFilling())
        fillTurns.schedule();
}

void MergedTextEdit::appendLines(int count)
{
    if (pendingLines.isEmpty())
        return;
    const int end = int(qMin<qsizetype>(pendingLines.size(), qsizetype(filledLines) + count));
    QTextDocument* text = document();
    {
        const QScopedValueRollback<bool> quiet(puttingIn, true);
        QTextCursor cursor(text);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QLatin1Char('\n') + pendingLines.mid(filledLines, end - filledLines).join(QLatin1Char('\n')));
    }
    // The lines put in are the document's now: each piece lets go of its own, where dropping a
    // million at the end held the window for tens of milliseconds.
    for (int line = filledLines; line < end; ++line)
        pendingLines[line] = QString();
    filledLines = end;
    knownBlockCount = text->blockCount();
    if (filledLines < pendingLines.size())
        return;
    pendingLines.clear();
    text->setUndoRedoEnabled(true);
    setReadOnly(isShownCut());
    emit filled();
}

void MergedTextEdit::finishFill()
{
    fillTurns.stop();
    appendLines(INT_MAX);
}

QStringList MergedTextEdit::linesBetween(int first, int last) const
{
    if (!wholeLines.isEmpty())
        return wholeLines.mid(first, last - first + 1);
    // While the text goes in, the lines put in are read from the document and the rest from
    // those still to go.
    const int inDocument = isFilling() ? filledLines : INT_MAX;
    QStringList lines;
    int line = first;
    for (QTextBlock block = document()->findBlockByNumber(first); line <= last && line < inDocument && block.isValid();
         ++line, block = block.next())
        lines.append(block.text());
    for (; line <= last && line < pendingLines.size(); ++line)
        lines.append(pendingLines.at(line));
    return lines;
}

// Every change, the tab's own included, goes on as the lines it replaced: the rest of the text is
// neither read nor walked.
void MergedTextEdit::onContentsChange(int position, int, int added)
{
    if (puttingIn)
        return;
    const QTextDocument* text = document();
    const int count = text->blockCount();
    const int first = text->findBlock(position).blockNumber();
    QTextBlock end = text->findBlock(position + added);
    if (!end.isValid())
        end = text->lastBlock();
    const int last = qMax(first, end.blockNumber());
    const int removed = qMax(0, last - first + 1 - (count - knownBlockCount));
    knownBlockCount = count;
    emit linesReplaced(first, removed, linesBetween(first, last));
}

QTextCursor MergedTextEdit::replaceLines(int first, int last, const QStringList& lines)
{
    QTextDocument* text = document();
    const int count = text->blockCount();
    const int a = qBound(0, first, count - 1);
    QTextCursor cursor(text->findBlockByNumber(a));
    const QTextBlock end = text->findBlockByNumber(qMax(a, qMin(last, count - 1)));
    cursor.setPosition(end.position() + end.length() - 1, QTextCursor::KeepAnchor);
    if (!lines.isEmpty()) {
        cursor.insertText(lines.join(QLatin1Char('\n')));
        return cursor;
    }
    if (!cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor) && cursor.anchor() > 0) {
        const int stop = cursor.position();
        cursor.setPosition(cursor.anchor() - 1);
        cursor.setPosition(stop, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    return cursor;
}

void MergedTextEdit::goToLine(int line)
{
    setTextCursor(QTextCursor(document()->findBlockByNumber(qMax(0, line))));
    centerCursor();
}

void MergedTextEdit::setFramedLines(int first, int last)
{
    if (first == frameFirst && last == frameLast)
        return;
    frameFirst = first;
    frameLast = last;
    viewport()->update();
}

void MergedTextEdit::resizeEvent(QResizeEvent* event)
{
    QResizeEvent passed = resizeForLayout(*this, *event);
    PlainTextPane::resizeEvent(&passed);
}

void MergedTextEdit::paintEvent(QPaintEvent* event)
{
    PlainTextPane::paintEvent(event);
    if (frameFirst < 0 || frameLast < frameFirst)
        return;
    QPainter painter(viewport());
    const int height = viewport()->height();
    // A block that begins above the view or goes on below it has no edge there in view.
    const int outside = 2 * kBlockFramePenWidth;
    int top = -1;
    int bottom = height + outside;
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && block.blockNumber() <= frameLast;
         block = block.next()) {
        const QRectF geometry = blockBoundingGeometry(block).translated(contentOffset());
        if (geometry.top() > height)
            break;
        if (block.blockNumber() < frameFirst)
            continue;
        if (top < 0)
            top = block.blockNumber() == frameFirst ? int(std::lround(geometry.top())) : -outside;
        if (block.blockNumber() == frameLast)
            bottom = int(std::lround(geometry.bottom()));
    }
    if (top < 0)
        return;
    paintBlockFrame(painter, top, bottom, viewport()->width());
}
