#include "textview/PaneInputHold.h"

#include <QAbstractScrollArea>
#include <QEvent>

PaneInputHold::PaneInputHold(QAbstractScrollArea* pane)
    : pane(pane)
{
}

void PaneInputHold::hold(bool held)
{
    if (held) {
        pane->installEventFilter(this);
        pane->viewport()->installEventFilter(this);
    } else {
        pane->removeEventFilter(this);
        pane->viewport()->removeEventFilter(this);
    }
}

bool PaneInputHold::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken here, a key reaches the pane (and goes no further) rather than a shortcut, such as
        // a save of the text half made.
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
