// The session history of the main window: every recorded run, kept in the shell store.

#include "app/PallatornCompare.h"

#include "app/RecentSessionRow.h"
#include "app/TabSession.h"
#include "app/ToolKinds.h"
#include "session/SessionHistory.h"

#include <QDir>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>

namespace {

constexpr int kHistoryFailureMs = 8000;

} // namespace

void PallatornCompare::addSessionHistory(const QString& type, const QString& name, const QString& left,
                                         const QString& right, const QString& base, QWidget* widget)
{
    // The tab always carries the paths of its latest run, also when the entry is a repeat.
    tabTags.tag(widget, type, left, right, base);
    // The first run of a tab reopened from a session or workspace file is the one the file
    // brought into the history: it is recorded once, wherever the history holds it.
    if (widget && tabTags.tagOf(widget).reopenedRun) {
        tabTags.setReopenedRun(widget, false);
        if (std::any_of(sessionHistory.cbegin(), sessionHistory.cend(),
                        [&](const SessionTabEntry& entry) { return isSameRun(entry, type, left, right, base); }))
            return;
    }
    if (!appendToSessionHistory(&sessionHistory, type, name, left, right, base, QDateTime::currentDateTime()))
        return;
    saveSessionHistory();
    rebuildSessionTree();
    recentSessionRow->showNewest(sessionHistory);
}

void PallatornCompare::replaceSessionHistory(const QList<SessionTabEntry>& history)
{
    sessionHistory = history;
    saveSessionHistory();
    rebuildSessionTree();
    recentSessionRow->showNewest(sessionHistory);
}

// Another window of this account (one started where the channel could not be had) may have
// recorded runs since this one last read or wrote the store: they are kept, not written over.
void PallatornCompare::saveSessionHistory()
{
    bool othersAdded = false;
    sessionHistory = mergedSessionHistory(sessionHistory, historyAsStored, storedSessionHistory(), &othersAdded);
    QString error;
    if (!storeSessionHistory(sessionHistory, &error))
        statusBar()->showMessage(error, kHistoryFailureMs);
    else
        historyAsStored = sessionHistory;
    if (othersAdded)
        rebuildSessionTree();
}

// A damaged store was kept aside and reported at start, before anything wrote to it; what it
// holds is read entry by entry, and the next write puts it right.
void PallatornCompare::loadSessionHistory()
{
    sessionHistory = storedSessionHistory();
    historyAsStored = sessionHistory;
}

void PallatornCompare::onFolderPairRunStarted(QString leftPath, QString rightPath)
{
    auto* widget = qobject_cast<QWidget*>(sender());
    const ToolTab* tool = toolTabOf(widget);
    if (!tool)
        return;
    // The name of a drive or file-system root is empty.
    const QString title = QStringLiteral("%1 <--> %2").arg(QDir(leftPath).dirName(), QDir(rightPath).dirName());
    retitleTab(widget, title);
    addSessionHistory(tool->toolKind(), title, leftPath, rightPath, QString(), widget);
}
