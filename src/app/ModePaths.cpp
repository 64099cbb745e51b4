/*
 * Checks the paths of a command-line mode against its tool's entry, first their number and then
 * the kind of each one that exists. The first mismatch decides the message.
 */
#include "app/ModePaths.h"

#include "app/CommandLineRequest.h"
#include "app/ToolKinds.h"
#include "core/Translate.h"
#include "folder/FolderListing.h"

#include <QDir>

namespace {

// Needs a kind with a flag; modeRefusal returns before calling this when the flag is null.
QString flagOf(const ToolKind& kind)
{
    return QStringLiteral("--") + QLatin1String(kind.flag);
}

// What the mode takes, as the refusal says it.
QString takenCount(const ToolKind& kind)
{
    return kind.mostPaths == 1 ? trText("one path") : trText("one or two paths");
}

} // namespace

QString modeRefusal(const CommandLineRequest& request)
{
    if (!request.tool || !request.sessionFile.isEmpty() || !request.workspaceFile.isEmpty())
        return QString();
    const ToolKind* kind = toolKindOf(QLatin1String(toolEntry(*request.tool).keyword));
    if (!kind || !kind->flag || request.paths.isEmpty())
        return QString();
    const qsizetype given = request.paths.size();
    // With mostPaths 1, two paths are refused here, before the disk is looked at.
    if (given > kind->mostPaths)
        return trText("%1 opens %2; given: %3").arg(flagOf(*kind), takenCount(*kind)).arg(given);
    for (const QString& path : request.paths) {
        ListedEntry entry;
        // Nothing listed at the path leaves entry unfilled, so its kind must not be tested.
        if (!listedEntryAt(path, &entry))
            continue;
        if (kind->pathKind == ModePathKind::Folders && !entry.isDir)
            return trText("%1 opens folders: %2 is a file").arg(flagOf(*kind), QDir::toNativeSeparators(path));
        if (kind->pathKind == ModePathKind::Files && entry.isDir)
            return trText("%1 opens files: %2 is a folder").arg(flagOf(*kind), QDir::toNativeSeparators(path));
    }
    return QString();
}
