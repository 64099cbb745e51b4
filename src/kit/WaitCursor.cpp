/*
 * Pushes at most one cursor per object onto Qt's override stack, so each restore matches one push.
 */
#include "kit/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

void WaitCursor::show()
{
    if (m_shown)
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_shown = true;
}

void WaitCursor::hide()
{
    if (!m_shown)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_shown = false;
}
