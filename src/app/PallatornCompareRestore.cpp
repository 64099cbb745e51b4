// Reopening a recorded session: the tool its type names, in a new tab titled after the record,
// wired like a New tab of its kind, filled with the record's paths and started.

#include "app/PallatornCompare.h"

#include "app/TabSession.h"
#include "app/ToolKinds.h"
#include "content/BinaryCompareWidget.h"
#include "content/ImageCompareWidget.h"
#include "content/Mp3CompareWidget.h"
#include "content/TableCompareWidget.h"
#include "content/VersionCompareWidget.h"
#include "core/Translate.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldertools/ArchiveBrowseWidget.h"
#include "foldertools/ArchiveCompareWidget.h"
#include "foldertools/ChecksumWidget.h"
#include "foldertools/DiskUsageWidget.h"
#include "foldertools/DropLineEdit.h"
#include "foldertools/DuplicateFinderWidget.h"
#include "foldertools/FolderMergeWidget.h"
#include "foldertools/FolderSnapshotWidget.h"
#include "foldertools/FolderSyncWidget.h"
#include "foldertools/GitCompareWidget.h"
#include "foldertools/SftpCompareWidget.h"
#include "session/SessionTypes.h"
#include "system/EnvSnapshotWidget.h"
#include "system/RegistryCompareWidget.h"
#include "system/ServiceSnapshotWidget.h"
#include "system/StartupSnapshotWidget.h"
#include "text/TextCompareWidget.h"
#include "text/TextEditWidget.h"
#include "text/ThreeWayMergeWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// What a record must hold besides its type for its tool to open.
enum class Needs { Nothing, LeftPath, BasePath };

enum class Tagging {
    Register,
    // Tagged with the record's paths at once, since no finished run of these tools tags them.
    RecordPaths,
    // Registered, and tagged with the archive at once, since the browser opens it at once.
    RegisterWithArchive,
};

struct RestoreRow {
    const char* keyword;
    Needs needs;
    // The title when the record has no name (translated); null: the record's name, even empty.
    const char* unnamedTitle;
    Tagging tagging;
    void (*fillAndStart)(QWidget* tool, const SessionTabEntry& record);
    // For the tools whose start runs an outside program or reads the live system: fills the tab
    // without starting it, for records that come from a file. Null: starting is harmless.
    void (*fillOnly)(QWidget* tool, const SessionTabEntry& record) = nullptr;
    // The button that runs a tab filled without starting it, named in the tab's status so that
    // the user knows the tab waits for it (translated). Null: the tab says nothing.
    const char* startButton = nullptr;
};

void fillPaths(QLineEdit* left, QLineEdit* right, const SessionTabEntry& record)
{
    left->setText(record.leftPath);
    right->setText(record.rightPath);
}

// Fills the two path fields of a tool of that class and starts it with `start`.
template <class Tool>
void fillAndRun(QWidget* tool, const SessionTabEntry& record, void (Tool::*start)())
{
    auto* typed = static_cast<Tool*>(tool);
    fillPaths(typed->leftPathEdit, typed->rightPathEdit, record);
    (typed->*start)();
}

template <class Tool>
void fillTwoPaths(QWidget* tool, const SessionTabEntry& record)
{
    auto* typed = static_cast<Tool*>(tool);
    fillPaths(typed->leftPathEdit, typed->rightPathEdit, record);
}

// The snapshot tools open empty when the record names neither side.
template <class Tool>
void compareGivenSides(QWidget* tool, const SessionTabEntry& record)
{
    if (!record.leftPath.isEmpty() || !record.rightPath.isEmpty())
        static_cast<Tool*>(tool)->setPathsAndCompare(record.leftPath, record.rightPath);
}

void fillArchiveCompare(QWidget* tool, const SessionTabEntry& record)
{
    // The base holds the compare mode; one the combo does not offer leaves the tool's own.
    QComboBox* mode = static_cast<ArchiveCompareWidget*>(tool)->modeCombo;
    const int index = mode && !record.basePath.isEmpty() ? mode->findData(record.basePath) : -1;
    if (index >= 0)
        mode->setCurrentIndex(index);
    fillTwoPaths<ArchiveCompareWidget>(tool, record);
}

// Connecting is left to the user, whatever the record comes from: it may ask for a password.
void fillSftp(QWidget* tool, const SessionTabEntry& record)
{
    static_cast<SftpCompareWidget*>(tool)->setPaths(record.leftPath, record.rightPath);
}

// In the order in which a record's type is tested.
const RestoreRow kRestoreRows[] = {
    {SessionType::Folder, Needs::LeftPath, nullptr, Tagging::RecordPaths,
     [](QWidget* tool, const SessionTabEntry& record) {
         auto* folder = static_cast<FolderCompareWidget*>(tool);
         folder->applySessionJson(record.options);
         fillPaths(folder->leftPathEdit, folder->rightPathEdit, record);
         folder->applyPathsAndLoad();
     }},
    {SessionType::Text, Needs::LeftPath, nullptr, Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         // Before the compare starts, so that it runs under them.
         static_cast<TextCompareWidget*>(tool)->applySessionJson(record.options);
         fillAndRun(tool, record, &TextCompareWidget::onCompare);
     }},
    {SessionType::TextEdit, Needs::LeftPath, nullptr, Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         static_cast<TextEditWidget*>(tool)->loadFile(record.leftPath);
     }},
    {SessionType::Binary, Needs::LeftPath, nullptr, Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         fillAndRun(tool, record, &BinaryCompareWidget::onCompare);
     }},
    {SessionType::Merge, Needs::BasePath, nullptr, Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         static_cast<ThreeWayMergeWidget*>(tool)->basePathEdit->setText(record.basePath);
         fillAndRun(tool, record, &ThreeWayMergeWidget::onMerge);
     }},
    {SessionType::Sync, Needs::LeftPath, nullptr, Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         fillAndRun(tool, record, &FolderSyncWidget::onAnalyze);
     }},
    {SessionType::Table, Needs::LeftPath, nullptr, Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         static_cast<TableCompareWidget*>(tool)->setPathsAndCompare(record.leftPath, record.rightPath);
     }},
    {SessionType::Image, Needs::LeftPath, nullptr, Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         fillAndRun(tool, record, &ImageCompareWidget::onCompare);
     }},
    {SessionType::Registry, Needs::LeftPath, nullptr, Tagging::RecordPaths,
     [](QWidget* tool, const SessionTabEntry& record) {
         fillAndRun(tool, record, &RegistryCompareWidget::onCompare);
     }},
    {SessionType::FolderMerge, Needs::Nothing, QT_TRANSLATE_NOOP("Ombrelayne", "Folder merge"), Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         if (record.basePath.isEmpty() && record.leftPath.isEmpty())
             return;
         static_cast<FolderMergeWidget*>(tool)->basePathEdit->setText(record.basePath);
         fillAndRun(tool, record, &FolderMergeWidget::onCompare);
     }},
    {SessionType::Mp3, Needs::LeftPath, nullptr, Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         fillAndRun(tool, record, &Mp3CompareWidget::tryCompare);
     }},
    {SessionType::Git, Needs::LeftPath, QT_TRANSLATE_NOOP("Ombrelayne", "Git compare"), Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         static_cast<GitCompareWidget*>(tool)->setRepository(record.leftPath, record.rightPath);
     },
     [](QWidget* tool, const SessionTabEntry& record) {
         // The mode the refs name, so that Compare compares them.
         auto* git = static_cast<GitCompareWidget*>(tool);
         git->repoPathEdit->setText(record.leftPath);
         git->selectRefs(record.rightPath);
     },
     QT_TRANSLATE_NOOP("Ombrelayne", "Compare")},
    {SessionType::Archive, Needs::LeftPath, nullptr, Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         fillArchiveCompare(tool, record);
         static_cast<ArchiveCompareWidget*>(tool)->onCompare();
     },
     &fillArchiveCompare, QT_TRANSLATE_NOOP("Ombrelayne", "Compare archives")},
    {SessionType::Checksum, Needs::LeftPath, nullptr, Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         fillAndRun(tool, record, &ChecksumWidget::onCompute);
     }},
    {SessionType::Duplicate, Needs::LeftPath, QT_TRANSLATE_NOOP("Ombrelayne", "Duplicates"), Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         auto* finder = static_cast<DuplicateFinderWidget*>(tool);
         finder->folderEdit->setText(record.leftPath);
         finder->onScan();
     }},
    {SessionType::Snapshot, Needs::LeftPath, QT_TRANSLATE_NOOP("Ombrelayne", "Snapshot"), Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         fillAndRun(tool, record, &FolderSnapshotWidget::onCompare);
     }},
    {SessionType::Version, Needs::LeftPath, nullptr, Tagging::RecordPaths,
     [](QWidget* tool, const SessionTabEntry& record) {
         static_cast<VersionCompareWidget*>(tool)->setPathsAndCompare(record.leftPath, record.rightPath);
     }},
    {SessionType::Sftp, Needs::LeftPath, QT_TRANSLATE_NOOP("Ombrelayne", "SFTP compare"), Tagging::Register,
     &fillSftp, &fillSftp, QT_TRANSLATE_NOOP("Ombrelayne", "Compare")},
    {SessionType::Env, Needs::Nothing, QT_TRANSLATE_NOOP("Ombrelayne", "Environment"), Tagging::Register,
     &compareGivenSides<EnvSnapshotWidget>, &fillTwoPaths<EnvSnapshotWidget>},
    {SessionType::Service, Needs::Nothing, QT_TRANSLATE_NOOP("Ombrelayne", "Services"), Tagging::Register,
     &compareGivenSides<ServiceSnapshotWidget>, &fillTwoPaths<ServiceSnapshotWidget>},
    {SessionType::Startup, Needs::Nothing, QT_TRANSLATE_NOOP("Ombrelayne", "Startup"), Tagging::Register,
     &compareGivenSides<StartupSnapshotWidget>, &fillTwoPaths<StartupSnapshotWidget>},
    {SessionType::DiskUsage, Needs::LeftPath, QT_TRANSLATE_NOOP("Ombrelayne", "Disk usage"), Tagging::Register,
     [](QWidget* tool, const SessionTabEntry& record) {
         static_cast<DiskUsageWidget*>(tool)->setPath(record.leftPath);
     }},
    {SessionType::ArchiveBrowse, Needs::LeftPath, QT_TRANSLATE_NOOP("Ombrelayne", "Archive browse"),
     Tagging::RegisterWithArchive,
     [](QWidget* tool, const SessionTabEntry& record) {
         static_cast<ArchiveBrowseWidget*>(tool)->setArchive(record.leftPath);
     },
     [](QWidget* tool, const SessionTabEntry& record) {
         static_cast<ArchiveBrowseWidget*>(tool)->archivePathEdit->setText(record.leftPath);
     },
     QT_TRANSLATE_NOOP("Ombrelayne", "Refresh list")},
};

const RestoreRow* rowOfType(const QString& type)
{
    for (const RestoreRow& row : kRestoreRows) {
        if (type == QLatin1String(row.keyword))
            return &row;
    }
    return nullptr;
}

const RestoreRow* restoreRowFor(const SessionTabEntry& record)
{
    const RestoreRow* row = rowOfType(record.type);
    const bool held = row
        && (row->needs == Needs::Nothing
            || !(row->needs == Needs::LeftPath ? record.leftPath : record.basePath).isEmpty());
    return held ? row : nullptr;
}

} // namespace

bool isRestorableSessionType(const QString& type)
{
    return rowOfType(type) != nullptr;
}

bool sessionRecordOpensATab(const SessionTabEntry& record)
{
    return restoreRowFor(record) != nullptr;
}

void fillAndStartTool(QWidget* tool, const SessionTabEntry& record)
{
    if (const RestoreRow* row = rowOfType(record.type))
        row->fillAndStart(tool, record);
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
    QWidget* tool = nullptr;
    if (const RestoreRow* row = restoreRowFor(entry)) {
        const QString title =
            entry.name.isEmpty() && row->unnamedTitle ? trText(row->unnamedTitle) : entry.name;
        tool = openToolTab(row->keyword, title);
        switch (row->tagging) {
        case Tagging::Register:
            registerTab(tool, entry.type);
            break;
        case Tagging::RecordPaths:
            setTabSessionProperties(tool, entry.type, entry.leftPath, entry.rightPath, QString());
            break;
        case Tagging::RegisterWithArchive:
            registerTab(tool, entry.type);
            setTabSessionProperties(tool, entry.type, entry.leftPath, QString(), QString());
            break;
        }
        if (fromFile && row->fillOnly) {
            row->fillOnly(tool, entry);
            // Running git, ssh or an archive program on a file's say-so is left to the user.
            auto* status = tool->findChild<QLabel*>(QStringLiteral("statusLabel"));
            if (status && row->startButton)
                status->setText(trText("Filled in from the session file, not started. Press %1 to run it.")
                                    .arg(trText(row->startButton)));
        } else {
            row->fillAndStart(tool, entry);
        }
    }
    if (!entry.leftPath.isEmpty())
        showRecentSession(entry);
    return tool;
}
