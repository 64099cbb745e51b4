// Stand-ins for the session history and tab tagging until the session work is merged.

#include "app/PallatornCompare.h"
#include "app/TabSession.h"

#include <QDateTime>
#include <QWidget>

// A null tab is allowed: openReadSessionFile records a session without naming a widget.
void setTabSessionProperties(QWidget* tab, const QString& type, const QString& left, const QString& right,
                             const QString& base)
{
    if (!tab)
        return;
    tab->setProperty("sq_session_type", type);
    tab->setProperty("sq_left", left);
    tab->setProperty("sq_right", right);
    tab->setProperty("sq_base", base);
}

void PallatornCompare::addSessionHistory(const QString& type, const QString& name, const QString& left,
                                         const QString& right, const QString& base, QWidget* widget)
{
    setTabSessionProperties(widget, type, left, right, base);
    // Appended at the end, because the session tree and onEditRecentSession take the last entry
    // for the newest. The time is that of this call, not one the caller's record holds.
    sessionHistory.append({name, type, left, right, base, {}, QDateTime::currentDateTime()});
}
