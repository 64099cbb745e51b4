// Further tabs that tools ask for: the text or hex compare of one pair of files, a folder pair to
// compare or synchronise, the three-way merge of one file. Every request opens a new tab, even for
// paths already open; the paths are used as they come, and the tool opened reports what is wrong
// with them.

#include "app/PallatornCompare.h"

#include "app/ToolKinds.h"
#include "core/ComparePaths.h"
#include "core/PathNames.h"
#include "core/Translate.h"
#include "kit/ToolTab.h"
#include "session/SessionTypes.h"

#include <QFileInfo>
#include <QTabWidget>

namespace {

// A side of a text compare's title: the file's name, marked when the side is empty or names
// nothing that exists.
QString sideTitle(const QString& path)
{
    if (path.isEmpty())
        return trText("(none)");
    const QString name = fileNameOf(path);
    return QFileInfo::exists(path) ? name : name + trText(" (missing)");
}

// A side of a folder compare's title: the folder's own name.
QString folderSideTitle(const QString& path)
{
    return path.isEmpty() ? trText("(none)") : folderNameOf(path);
}

} // namespace

void PallatornCompare::onOpenTextCompare(const QString& leftPath, const QString& rightPath)
{
    openTextCompareTab(leftPath, rightPath, true);
}

void PallatornCompare::onOpenTextCompareInRun(const QString& leftPath, const QString& rightPath)
{
    openTextCompareTab(leftPath, rightPath, false);
}

void PallatornCompare::openTextCompareTab(const QString& leftPath, const QString& rightPath, bool recorded)
{
    const QString title = QStringLiteral("%1 <-> %2").arg(sideTitle(leftPath), sideTitle(rightPath));
    QWidget* tool = openToolTab(SessionType::Text, title);
    if (recorded)
        registerTab(tool, QLatin1String(SessionType::Text));
    toolTabOf(tool)->startWithPaths({{leftPath, rightPath}, QString()});
}

// An archive browser shows a member as hex with its one copy on both sides.
void PallatornCompare::onOpenBinaryCompare(const QString& leftPath, const QString& rightPath)
{
    QWidget* tool = openToolTab(SessionType::Binary, fileNameOf(leftPath));
    registerTab(tool, QLatin1String(SessionType::Binary));
    toolTabOf(tool)->startWithPaths({{leftPath, rightPath.isEmpty() ? leftPath : rightPath}, QString()});
}

void PallatornCompare::onOpenFolderCompare(const QString& leftPath, const QString& rightPath)
{
    const QString title = QStringLiteral("%1 <-> %2").arg(folderSideTitle(leftPath), folderSideTitle(rightPath));
    QWidget* tool = openToolTab(SessionType::Folder, title);
    tabTags.tag(tool, QLatin1String(SessionType::Folder), leftPath, rightPath, QString());
    // A folder with nothing beside it is compared with itself.
    toolTabOf(tool)->startWithPaths(
        {{leftPath.isEmpty() ? rightPath : leftPath, rightPath.isEmpty() ? leftPath : rightPath}, QString()});
}

void PallatornCompare::onOpenFolderSync(const QString& leftPath, const QString& rightPath)
{
    if (leftPath.isEmpty() || rightPath.isEmpty())
        return;
    // Titled as the sync mode of the command line titles its tab.
    const QString title = toolKindOf(QLatin1String(SessionType::Sync))->pairTitle(leftPath, rightPath);
    QWidget* tool = openToolTab(SessionType::Sync, title);
    registerTab(tool, QLatin1String(SessionType::Sync));
    toolTabOf(tool)->startWithPaths({{leftPath, rightPath}, QString()});
}

// The merge of one file of a folder merge is not a session of its own: it is neither tagged nor
// recorded.
void PallatornCompare::onOpenThreeWayMerge(const QString& basePath, const QString& leftPath,
                                           const QString& rightPath)
{
    QWidget* tool = openToolTab(SessionType::Merge, trText("Merge: %1").arg(fileNameOf(leftPath)));
    toolTabOf(tool)->startWithPaths({{leftPath, rightPath}, basePath});
}
