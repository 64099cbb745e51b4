/*
 * Without wrapping, a resize from 800x600 to 780x500 is passed on as one from 780x600.
 */
#include "textview/UnwrappedResize.h"

#include <QPlainTextEdit>

QResizeEvent resizeForLayout(const QPlainTextEdit& view, const QResizeEvent& event)
{
    if (view.lineWrapMode() != QPlainTextEdit::NoWrap)
        return QResizeEvent(event.size(), event.oldSize());
    return QResizeEvent(event.size(), QSize(event.size().width(), event.oldSize().height()));
}
