// Reopening a recorded session: the tool its type names, in a new tab titled after the record,
// wired like a New tab of its kind, filled with the record's paths and started.

#include "app/PallatornCompare.h"

#include "app/RecentSessionRow.h"
#include "app/TabSession.h"
#include "app/ToolKinds.h"
#include "core/Translate.h"
#include "kit/ToolTab.h"

namespace {

// The tool of the record's type, when the record holds what that tool needs.
const ToolKind* restoreKindFor(const SessionTabEntry& record)
{
    const ToolKind* kind = toolKindOf(record.type);
    return kind && recordSuitsKind(*kind, record) ? kind : nullptr;
}

} // namespace

bool isRestorableSessionType(const QString& type)
{
    return toolKindOf(type) != nullptr;
}

bool sessionRecordOpensATab(const SessionTabEntry& record)
{
    return restoreKindFor(record) != nullptr;
}

void PallatornCompare::openSessionRecord(const SessionTabEntry& entry)
{
    openRecordTab(entry, false);
}

QWidget* PallatornCompare::openSessionRecordFromFile(const SessionTabEntry& entry)
{
    return openRecordTab(entry, true);
}

QWidget* PallatornCompare::openRecordTab(const SessionTabEntry& entry, bool fromFile)
{
    QWidget* widget = nullptr;
    if (const ToolKind* kind = restoreKindFor(entry)) {
        const QString title = entry.name.isEmpty() && kind->unnamedTitle ? trText(kind->unnamedTitle) : entry.name;
        widget = openToolTab(kind->keyword, title);
        tagToolTab(*kind, this, widget, entry.paths.path[Side::Left], entry.paths.path[Side::Right]);
        ToolTab* tool = toolTabOf(widget);
        tabTags.setReopenedRun(widget, fromFile);
        if (fromFile)
            tabTags.keepTitle(widget, entry.name);
        if (fromFile && tool->fillWithoutStarting(entry)) {
            // Running git, ssh or an archive program on a file's say-so is left to the user.
            if (tool->startButtonText())
                tool->showStatus(trText("Filled in from the session file, not started. Press %1 to run it.")
                                     .arg(trText(tool->startButtonText())));
        } else {
            tool->restoreSession(entry);
        }
    }
    if (!entry.paths.path[Side::Left].isEmpty())
        recentSessionRow->showSession(entry);
    return widget;
}
