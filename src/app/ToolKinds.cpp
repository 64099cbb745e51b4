#include "app/ToolKinds.h"

#include "app/PallatornCompare.h"
#include "content/BinaryCompareWidget.h"
#include "content/ImageCompareWidget.h"
#include "content/Mp3CompareWidget.h"
#include "content/TableCompareWidget.h"
#include "content/VersionCompareWidget.h"
#include "foldercompare/FolderCompareWidget.h"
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
#include "system/RegistryCompareWidget.h"
#include "system/ServiceSnapshotWidget.h"
#include "system/StartupSnapshotWidget.h"
#include "text/TextCompareWidget.h"
#include "text/TextEditWidget.h"
#include "text/ThreeWayMergeWidget.h"

#include <QtGlobal>

namespace {

// How a tool is wired to the main window besides its tagging.
enum Wiring : unsigned {
    TitleHook = 1u << 0,
    OpensText = 1u << 1,
    OpensBinary = 1u << 2,
    OpensFolder = 1u << 3,
    OpensMerge = 1u << 4,
};

template <class Tool>
QWidget* create()
{
    return new Tool;
}

// Checked at compile time: a row that asks for a connection its tool has no signal for does not
// build.
template <class Tool, unsigned Wires>
void wire(QWidget* widget, PallatornCompare* window)
{
    auto* tool = qobject_cast<Tool*>(widget);
    if (!tool)
        return;
    if constexpr ((Wires & TitleHook) != 0)
        QObject::connect(tool, &Tool::tabTitleChanged, window,
                         [window, tool](const QString& title) { window->retitleTab(tool, title); });
    if constexpr ((Wires & OpensText) != 0)
        QObject::connect(tool, &Tool::openTextCompare, window, &PallatornCompare::onOpenTextCompare);
    if constexpr ((Wires & OpensBinary) != 0)
        QObject::connect(tool, &Tool::openBinaryCompare, window, &PallatornCompare::onOpenBinaryCompare);
    if constexpr ((Wires & OpensFolder) != 0)
        QObject::connect(tool, &Tool::openFolderCompare, window, &PallatornCompare::onOpenFolderCompare);
    if constexpr ((Wires & OpensMerge) != 0)
        QObject::connect(tool, &Tool::openThreeWayMerge, window, &PallatornCompare::onOpenThreeWayMerge);
}

template <class Tool, unsigned Wires = TitleHook>
ToolKind kind(const char* keyword, const char* newTitle, bool registeredWhenNew = true)
{
    return {keyword, newTitle, &create<Tool>, &wire<Tool, Wires>, registeredWhenNew};
}

} // namespace

const ToolKind* toolKindOf(const QString& keyword)
{
    // The folder compare's title and requests go through the folder hooks; the three-way
    // merge keeps the title its tab was given. The folder, registry and version compares record
    // their runs elsewhere or not at all.
    static const ToolKind kinds[] = {
        kind<TextCompareWidget, TitleHook | OpensBinary>(SessionType::Text,
                                                         QT_TRANSLATE_NOOP("Ombrelayne", "Text compare %1")),
        kind<TextEditWidget>(SessionType::TextEdit, QT_TRANSLATE_NOOP("Ombrelayne", "Text edit %1")),
        kind<FolderCompareWidget, 0>(SessionType::Folder, QT_TRANSLATE_NOOP("Ombrelayne", "Folder compare %1"), false),
        kind<BinaryCompareWidget>(SessionType::Binary, QT_TRANSLATE_NOOP("Ombrelayne", "Binary compare %1")),
        kind<ThreeWayMergeWidget, 0>(SessionType::Merge, QT_TRANSLATE_NOOP("Ombrelayne", "Three-way merge %1")),
        kind<TableCompareWidget>(SessionType::Table, QT_TRANSLATE_NOOP("Ombrelayne", "Table compare %1")),
        kind<ImageCompareWidget>(SessionType::Image, QT_TRANSLATE_NOOP("Ombrelayne", "Image compare %1")),
        kind<FolderSyncWidget>(SessionType::Sync, QT_TRANSLATE_NOOP("Ombrelayne", "Folder sync %1")),
        kind<RegistryCompareWidget>(SessionType::Registry, QT_TRANSLATE_NOOP("Ombrelayne", "Registry compare %1"),
                                    false),
        kind<FolderMergeWidget, TitleHook | OpensMerge>(SessionType::FolderMerge,
                                                        QT_TRANSLATE_NOOP("Ombrelayne", "Folder merge %1")),
        kind<VersionCompareWidget>(SessionType::Version, QT_TRANSLATE_NOOP("Ombrelayne", "Version compare %1"), false),
        kind<Mp3CompareWidget>(SessionType::Mp3, QT_TRANSLATE_NOOP("Ombrelayne", "MP3 compare %1")),
        kind<GitCompareWidget, TitleHook | OpensText>(SessionType::Git,
                                                      QT_TRANSLATE_NOOP("Ombrelayne", "Git compare %1")),
        kind<ArchiveCompareWidget, TitleHook | OpensText | OpensFolder>(
            SessionType::Archive, QT_TRANSLATE_NOOP("Ombrelayne", "Archive compare %1")),
        kind<ArchiveBrowseWidget, TitleHook | OpensText | OpensBinary>(
            SessionType::ArchiveBrowse, QT_TRANSLATE_NOOP("Ombrelayne", "Archive browse %1")),
        kind<ChecksumWidget>(SessionType::Checksum, QT_TRANSLATE_NOOP("Ombrelayne", "Checksum %1")),
        kind<DuplicateFinderWidget>(SessionType::Duplicate, QT_TRANSLATE_NOOP("Ombrelayne", "Duplicate finder %1")),
        kind<FolderSnapshotWidget>(SessionType::Snapshot, QT_TRANSLATE_NOOP("Ombrelayne", "Folder snapshot %1")),
        kind<EnvSnapshotWidget>(SessionType::Env, QT_TRANSLATE_NOOP("Ombrelayne", "Environment compare %1")),
        kind<DiskUsageWidget>(SessionType::DiskUsage, QT_TRANSLATE_NOOP("Ombrelayne", "Disk usage %1")),
        kind<ServiceSnapshotWidget>(SessionType::Service, QT_TRANSLATE_NOOP("Ombrelayne", "Services snapshot %1")),
        kind<StartupSnapshotWidget>(SessionType::Startup, QT_TRANSLATE_NOOP("Ombrelayne", "Startup items %1")),
        kind<SftpCompareWidget, TitleHook | OpensText>(SessionType::Sftp,
                                                       QT_TRANSLATE_NOOP("Ombrelayne", "SFTP compare %1")),
    };
    for (const ToolKind& row : kinds) {
        if (keyword == QLatin1String(row.keyword))
            return &row;
    }
    return nullptr;
}
