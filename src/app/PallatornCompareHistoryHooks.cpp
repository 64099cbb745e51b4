// The history entries of finished tool runs: each tool's finish signal, turned into an entry's
// name and paths at the moment the run finishes (so in the UI language then in force). Names
// built of file names alone, and those of git and SFTP, read the same in every language.

#include "app/PallatornCompare.h"

#include "app/PathNames.h"
#include "content/BinaryCompareWidget.h"
#include "content/ImageCompareWidget.h"
#include "content/Mp3CompareWidget.h"
#include "content/TableCompareWidget.h"
#include "core/Translate.h"
#include "foldertools/ArchiveBrowseWidget.h"
#include "foldertools/ArchiveCompareWidget.h"
#include "foldertools/ChecksumWidget.h"
#include "foldertools/DiskUsageWidget.h"
#include "foldertools/DuplicateFinderWidget.h"
#include "foldertools/FolderMergeWidget.h"
#include "foldertools/FolderSnapshotWidget.h"
#include "foldertools/FolderSyncWidget.h"
#include "foldertools/GitCompareWidget.h"
#include "foldertools/SftpCompareWidget.h"
#include "session/SessionTypes.h"
#include "system/EnvSnapshotWidget.h"
#include "system/ServiceSnapshotWidget.h"
#include "system/StartupSnapshotWidget.h"
#include "text/TextCompareWidget.h"
#include "text/TextEditWidget.h"
#include "text/ThreeWayMergeWidget.h"

#include <QComboBox>

#include <type_traits>

namespace {

// What a finished run adds to the history besides its type.
struct FinishedRun {
    QString name;
    QString left;
    QString right;
    QString base;
};

// Turns the finish signal's arguments, in the signal's order, into the entry.
using RunRule = FinishedRun (*)(const QStringList& arguments, QWidget* tool);

FinishedRun filePair(const QStringList& a, QWidget*)
{
    return {QStringLiteral("%1 <-> %2").arg(fileNameOf(a[0]), fileNameOf(a[1])), a[0], a[1], QString()};
}

FinishedRun savedFile(const QStringList& a, QWidget*)
{
    return {fileNameOf(a[0]), a[0], QString(), QString()};
}

FinishedRun folderSync(const QStringList& a, QWidget*)
{
    return {trText("Sync %1 <-> %2").arg(folderNameOf(a[0]), folderNameOf(a[1])), a[0], a[1], QString()};
}

// Three-way runs signal the base first.
FinishedRun fileMerge(const QStringList& a, QWidget*)
{
    return {trText("Merge: %1").arg(fileNameOf(a[0])), a[1], a[2], a[0]};
}

FinishedRun folderMerge(const QStringList& a, QWidget*)
{
    return {trText("Folder merge: %1").arg(folderNameOf(a[0])), a[1], a[2], a[0]};
}

// The right side names the two refs, "left|right".
FinishedRun gitCompare(const QStringList& a, QWidget*)
{
    return {QStringLiteral("Git: %1").arg(folderNameOf(a[0])), a[0], a[1], QString()};
}

// The base records the compare mode, "manifest" or "full", so that a reopened session compares
// the same way.
FinishedRun archiveCompare(const QStringList& a, QWidget* tool)
{
    FinishedRun run = filePair(a, tool);
    if (const QComboBox* mode = static_cast<ArchiveCompareWidget*>(tool)->modeCombo)
        run.base = mode->currentData().toString();
    return run;
}

FinishedRun archiveBrowse(const QStringList& a, QWidget*)
{
    return {trText("Browse: %1").arg(fileNameOf(a[0])), a[0], QString(), QString()};
}

FinishedRun duplicateSearch(const QStringList& a, QWidget*)
{
    return {trText("Duplicates: %1").arg(folderNameOf(a[0])), a[0], QString(), QString()};
}

FinishedRun folderSnapshot(const QStringList& a, QWidget*)
{
    return {trText("Snapshot"), a[0], a[1], QString()};
}

// The right side names the remote folder, "user@host:folder".
FinishedRun sftpCompare(const QStringList& a, QWidget*)
{
    return {QStringLiteral("SFTP: %1").arg(a[1]), a[0], a[1], QString()};
}

FinishedRun environmentCompare(const QStringList& a, QWidget*)
{
    return {trText("Environment compare"), a[0], a[1], QString()};
}

FinishedRun servicesCompare(const QStringList& a, QWidget*)
{
    return {trText("Services"), a[0], a[1], QString()};
}

FinishedRun startupCompare(const QStringList& a, QWidget*)
{
    return {trText("Startup items compare"), a[0], a[1], QString()};
}

FinishedRun diskUsage(const QStringList& a, QWidget*)
{
    return {trText("Disk usage: %1").arg(folderNameOf(a[0])), a[0], QString(), QString()};
}

// Connects one tool's finish signal to the history, through the rule of its type.
class HistoryHook
{
public:
    HistoryHook(PallatornCompare* window, QWidget* tool, const QString& type)
        : window(window), tool(tool), type(type)
    {
    }

    // Nothing when the tool is not of the signal's class.
    template <class Tool, class... Args>
    void on(void (Tool::*finished)(Args...), RunRule rule) const
    {
        auto* source = qobject_cast<Tool*>(tool);
        if (!source)
            return;
        QObject::connect(source, finished, window,
                         [window = window, source, type = type, rule](const std::decay_t<Args>&... arguments) {
                             const FinishedRun run = rule(QStringList{arguments...}, source);
                             window->addSessionHistory(type, run.name, run.left, run.right, run.base, source);
                         });
    }

private:
    PallatornCompare* window;
    QWidget* tool;
    QString type;
};

} // namespace

// The folder, registry and version compares have no hook: the folder compare is recorded when it
// starts, the other two are not recorded.
void PallatornCompare::connectHistoryHook(QWidget* tool, const QString& type)
{
    const HistoryHook hook(this, tool, type);
    if (type == QLatin1String(SessionType::Text))
        hook.on(&TextCompareWidget::comparisonFinished, filePair);
    else if (type == QLatin1String(SessionType::TextEdit))
        hook.on(&TextEditWidget::fileSaved, savedFile);
    else if (type == QLatin1String(SessionType::Binary))
        hook.on(&BinaryCompareWidget::comparisonFinished, filePair);
    else if (type == QLatin1String(SessionType::Table))
        hook.on(&TableCompareWidget::comparisonFinished, filePair);
    else if (type == QLatin1String(SessionType::Image))
        hook.on(&ImageCompareWidget::comparisonFinished, filePair);
    else if (type == QLatin1String(SessionType::Sync))
        hook.on(&FolderSyncWidget::comparisonFinished, folderSync);
    else if (type == QLatin1String(SessionType::Merge))
        hook.on(&ThreeWayMergeWidget::comparisonFinished, fileMerge);
    else if (type == QLatin1String(SessionType::Mp3))
        hook.on(&Mp3CompareWidget::comparisonFinished, filePair);
    else if (type == QLatin1String(SessionType::FolderMerge))
        hook.on(&FolderMergeWidget::comparisonFinished, folderMerge);
    else if (type == QLatin1String(SessionType::Git))
        hook.on(&GitCompareWidget::comparisonFinished, gitCompare);
    else if (type == QLatin1String(SessionType::Archive))
        hook.on(&ArchiveCompareWidget::comparisonFinished, archiveCompare);
    else if (type == QLatin1String(SessionType::ArchiveBrowse))
        hook.on(&ArchiveBrowseWidget::comparisonFinished, archiveBrowse);
    else if (type == QLatin1String(SessionType::Checksum))
        hook.on(&ChecksumWidget::comparisonFinished, filePair);
    else if (type == QLatin1String(SessionType::Duplicate))
        hook.on(&DuplicateFinderWidget::comparisonFinished, duplicateSearch);
    else if (type == QLatin1String(SessionType::Snapshot))
        hook.on(&FolderSnapshotWidget::comparisonFinished, folderSnapshot);
    else if (type == QLatin1String(SessionType::Sftp))
        hook.on(&SftpCompareWidget::comparisonFinished, sftpCompare);
    else if (type == QLatin1String(SessionType::Env))
        hook.on(&EnvSnapshotWidget::comparisonFinished, environmentCompare);
    else if (type == QLatin1String(SessionType::Service))
        hook.on(&ServiceSnapshotWidget::comparisonFinished, servicesCompare);
    else if (type == QLatin1String(SessionType::Startup))
        hook.on(&StartupSnapshotWidget::comparisonFinished, startupCompare);
    else if (type == QLatin1String(SessionType::DiskUsage))
        hook.on(&DiskUsageWidget::analysisFinished, diskUsage);
}
