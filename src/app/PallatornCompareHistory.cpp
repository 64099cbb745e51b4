// The runs the window's tools finish or start, recorded in the session history.

#include "app/PallatornCompare.h"

#include "app/SessionHistoryPanel.h"
#include "app/TabSession.h"
#include "app/ToolKinds.h"
#include "session/SessionHistory.h"

#include <QDir>
#include <QTabWidget>

#include <algorithm>

void PallatornCompare::addSessionHistory(const QString& type, const QString& name, const QString& left,
                                         const QString& right, const QString& base, QWidget* widget)
{
    // The tab always carries the paths of its latest run, also when the entry is a repeat.
    tabTags.tag(widget, type, left, right, base);
    // The first run of a tab reopened from a session or workspace file is the one the file
    // brought into the history: it is recorded once, wherever the history holds it.
    if (widget && tabTags.tagOf(widget).reopenedRun) {
        tabTags.setReopenedRun(widget, false);
        const QList<SessionTabEntry>& entries = history->entries();
        if (std::any_of(entries.cbegin(), entries.cend(),
                        [&](const SessionTabEntry& entry) { return isSameRun(entry, type, left, right, base); }))
            return;
    }
    history->append(type, name, left, right, base);
}

const QList<SessionTabEntry>& PallatornCompare::sessionHistoryEntries() const
{
    return history->entries();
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
