#pragma once

#include <QResizeEvent>

class QPlainTextEdit;

// The resize event a text view passes on to QPlainTextEdit. Qt lays the whole document out afresh
// whenever the viewport's width changes (a scroll bar showing up, the gutter widening, a splitter
// drag), and that gives every block a text layout of its own, about 340 bytes each: for a pane of
// a million lines, a third of a gigabyte that nothing paints. A view that does not wrap breaks no
// line anew at another width, so its event keeps the old width, and only painted blocks get layouts.
QResizeEvent resizeForLayout(const QPlainTextEdit& view, const QResizeEvent& event);
