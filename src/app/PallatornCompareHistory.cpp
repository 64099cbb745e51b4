// The session history of the main window: every recorded run, kept in the shell store.

#include "app/PallatornCompare.h"

#include "app/TabSession.h"
#include "session/SessionHistory.h"

void PallatornCompare::addSessionHistory(const QString& type, const QString& name, const QString& left,
                                         const QString& right, const QString& base, QWidget* widget)
{
    // The tab always carries the paths of its latest run, also when the entry is a repeat.
    setTabSessionProperties(widget, type, left, right, base);
    if (!appendToSessionHistory(&sessionHistory, type, name, left, right, base, QDateTime::currentDateTime()))
        return;
    saveSessionHistory();
    rebuildSessionTree();
    updateRecentSessionRow();
}

void PallatornCompare::saveSessionHistory()
{
    storeSessionHistory(sessionHistory);
}

void PallatornCompare::loadSessionHistory()
{
    sessionHistory = storedSessionHistory();
}
