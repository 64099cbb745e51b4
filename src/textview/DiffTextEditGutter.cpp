// The gutter of a DiffTextEdit: its width and its place beside the viewport.
#include "textview/DiffTextEdit.h"

#include "textview/LineNumberArea.h"
#include "textview/UnwrappedResize.h"

// Sized for every row from the start, also while the rows still come in slices: a gutter that
// widened with the last slice would lay the whole document out again at the next repaint.
int DiffTextEdit::lineNumberAreaWidth() const
{
    return lineNumberArea->widthFor(qMax(blockCount(), int(lines.size())));
}

LineNumberArea* DiffTextEdit::lineNumberWidget() const
{
    return lineNumberArea;
}

void DiffTextEdit::updateLineNumberAreaWidth(int /*newBlockCount*/)
{
    setGutterWidth(lineNumberAreaWidth());
}

void DiffTextEdit::setGutterWidth(int width)
{
    // A viewport of another width lays out every block of the document again.
    if (viewportMargins().left() != width)
        setViewportMargins(width, 0, 0, 0);
    // A new width must reach the gutter itself too, not only the viewport margin.
    placeLineNumberArea(width);
}

void DiffTextEdit::placeLineNumberArea(int width)
{
    const QRect contents = contentsRect();
    lineNumberArea->setGeometry(QRect(contents.left(), contents.top(), width, contents.height()));
}

void DiffTextEdit::updateLineNumberArea(const QRect& rect, int dy)
{
    if (followUpdateRequest(lineNumberArea, viewport()->rect(), rect, dy))
        updateLineNumberAreaWidth(0);
}

void DiffTextEdit::resizeEvent(QResizeEvent* event)
{
    QResizeEvent passed = resizeForLayout(*this, *event);
    QPlainTextEdit::resizeEvent(&passed);
    placeLineNumberArea(lineNumberAreaWidth());
    highlights.queueShading();
}

void DiffTextEdit::setCopyArrowsShown(bool shown)
{
    lineNumberArea->setCopyArrowsShown(shown);
}
