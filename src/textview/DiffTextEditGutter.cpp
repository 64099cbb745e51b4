// The gutter of a DiffTextEdit as the view sees it: the width it needs and the view it sits in.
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

void DiffTextEdit::resizeEvent(QResizeEvent* event)
{
    QResizeEvent passed = resizeForLayout(*this, *event);
    QPlainTextEdit::resizeEvent(&passed);
    lineNumberArea->place(lineNumberAreaWidth());
    highlights.queueFollowView();
}
