#include "app/TabSession.h"

#include "app/ToolKinds.h"
#include "kit/ToolTab.h"

#include <QWidget>

TabSessionTag& TabSessions::tagFor(QWidget* tab)
{
    const auto found = tags.find(tab);
    if (found != tags.end())
        return *found;
    // A closed tab's address may be taken by the next tab; its tag must not outlive it.
    connect(tab, &QObject::destroyed, this, [this, tab] { tags.remove(tab); });
    return tags[tab];
}

void TabSessions::tag(QWidget* tab, const QString& type, const QString& left, const QString& right,
                      const QString& base)
{
    if (!tab)
        return;
    TabSessionTag& tagged = tagFor(tab);
    tagged.type = type;
    tagged.paths = {{left, right}, base};
}

void TabSessions::setReopenedRun(QWidget* tab, bool reopened)
{
    if (tab)
        tagFor(tab).reopenedRun = reopened;
}

void TabSessions::keepTitle(QWidget* tab, const QString& title)
{
    if (tab)
        tagFor(tab).keptTitle = title;
}

TabSessionTag TabSessions::tagOf(const QWidget* tab) const
{
    return tags.value(tab);
}

bool TabSessions::capture(QWidget* tab, const QString& name, SessionTabEntry* out) const
{
    if (!tab || !out)
        return false;
    const TabSessionTag tagged = tagOf(tab);
    out->name = name;
    out->type = tagged.type;

    SessionCapture capture;
    const ToolTab* tool = toolTabOf(tab);
    const bool captured = tool && tool->captureSession(&capture);
    if (out->type.isEmpty()) {
        if (!captured)
            return false;
        out->type = tool->toolKind();
    }
    // The live fields win; a tool showing no path at all, or saying nothing of its session, falls
    // back to its latest recorded run.
    out->paths = capture.paths.isEmpty() ? tagged.paths : capture.paths;
    if (!capture.options.isEmpty())
        out->options = capture.options;
    return true;
}
