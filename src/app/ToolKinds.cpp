// The main window's one list of its tools, and the rules by which it titles, tags and opens them.

#include "app/ToolKinds.h"

#include "app/PallatornCompare.h"
#include "app/TabSession.h"
#include "archive/ArchiveBrowseWidget.h"
#include "archive/ArchiveCompareWidget.h"
#include "content/BinaryCompareWidget.h"
#include "content/ImageCompareWidget.h"
#include "content/Mp3CompareWidget.h"
#include "content/TableCompareWidget.h"
#include "content/VersionCompareWidget.h"
#include "core/ComparePaths.h"
#include "core/FileSystemName.h"
#include "core/PathNames.h"
#include "core/Translate.h"
#include "disktools/ChecksumWidget.h"
#include "disktools/DiskUsageWidget.h"
#include "disktools/DuplicateFinderWidget.h"
#include "disktools/FolderSnapshotWidget.h"
#include "folder/FolderListing.h"
#include "foldercompare/FolderCompareWidget.h"
#include "foldersync/FolderMergeWidget.h"
#include "foldersync/FolderSyncWidget.h"
#include "kit/ToolTab.h"
#include "session/SessionTabEntry.h"
#include "sources/GitCompareWidget.h"
#include "sources/SftpCompareWidget.h"
#include "system/EnvSnapshotWidget.h"
#include "system/RegistryCompareWidget.h"
#include "system/ServiceSnapshotWidget.h"
#include "system/StartupSnapshotWidget.h"
#include "text/TextCompareWidget.h"
#include "text/TextEditWidget.h"
#include "text/ThreeWayMergeWidget.h"

#include <QtGlobal>

#include <algorithm>
#include <type_traits>

namespace {

// How a tool is wired to the main window besides its tagging.
enum Wiring : unsigned {
    // Each value is one bit, so a tool's wires are or-ed into the one unsigned template argument
    // of wire(): TitleHook | OpensText is 1 | 2 = 3. A new value must take a bit of its own, or
    // testing for it would also make another value's connection.
    TitleHook = 1u << 0,
    OpensText = 1u << 1,
    OpensBinary = 1u << 2,
    OpensFolder = 1u << 3,
    OpensMerge = 1u << 4,
    OpensSync = 1u << 5,
    // The text compares it opens belong to its own run and are not recorded on their own.
    OpensTextInRun = 1u << 6,
    // Its runs of two folders are recorded when they start.
    RecordsFolderPairStart = 1u << 7,
};

// ToolKind::create is a plain function pointer, so each tool class needs its own instance of this
// template. The class must have a constructor callable without arguments and must derive from
// QWidget.
template <class Tool>
QWidget* create()
{
    // The widget is made without a parent, so whoever calls create() has to give it one or delete
    // it.
    return new Tool;
}

// Checked at compile time: an entry that asks for a connection its tool has no signal for does
// not build.
template <class Tool, unsigned Wires>
void wire(QWidget* widget, PallatornCompare* window)
{
    // ToolKind::wire takes a plain QWidget, so the tool's class is recovered here. A null widget
    // or one of another class gives null and is left unconnected.
    auto* tool = qobject_cast<Tool*>(widget);
    if (!tool)
        return;
    // if constexpr drops the branch of a bit that is not set, so a tool without that signal still
    // compiles. With a plain if, all the branches would have to compile for each tool. The window
    // is the context object of the lambda below, so the connection ends when either the tool or
    // the window is destroyed, and the captured pointers are not used after that.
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
    if constexpr ((Wires & OpensSync) != 0)
        QObject::connect(tool, &Tool::openFolderSync, window, &PallatornCompare::onOpenFolderSync);
    // This joins the same signal as OpensText to a different slot. A tool given both bits would
    // have each request handled by both slots, so an entry should ask for one of the two.
    if constexpr ((Wires & OpensTextInRun) != 0)
        QObject::connect(tool, &Tool::openTextCompare, window, &PallatornCompare::onOpenTextCompareInRun);
    // tool() sets recordsRunStart from this same bit, so the flag that other code reads and this
    // connection cannot disagree.
    if constexpr ((Wires & RecordsFolderPairStart) != 0)
        QObject::connect(tool, &Tool::comparisonStarted, window, &PallatornCompare::onFolderPairRunStarted);
}

// The titles of the tabs the command-line modes open on two paths.

QString folderNamesTitle(const QString& left, const QString& right)
{
    // Both names go through one call of arg(), which fills the two places in a single pass. With
    // two chained calls, a folder whose name contains "%2" would have that part replaced by the
    // other name.
    return QStringLiteral("%1 <-> %2").arg(folderNameOf(left), folderNameOf(right));
}

QString syncFoldersTitle(const QString& left, const QString& right)
{
    // The pattern is translated first and filled afterwards, so a translation may reorder %1 and
    // %2 but has to keep both.
    return trText("Sync %1 <-> %2").arg(folderNameOf(left), folderNameOf(right));
}

// A registry key is named by the part after its last backslash.
QString keyName(const QString& path)
{
    // "HKCU\Software\Demo" has its last backslash at 13, so the text from 14 on, "Demo", is
    // returned. Without a backslash lastIndexOf gives -1, mid(0) follows and the whole text is the
    // name. A path that ends in a backslash gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString keyNamesTitle(const QString& left, const QString& right)
{
    return QStringLiteral("%1 <-> %2").arg(keyName(left), keyName(right));
}

// The second path plays no part in the title, but the parameter has to stay: the function is
// stored in ToolKind::pairTitle, whose type takes two paths.
QString repositoryTitle(const QString& left, const QString&)
{
    return QStringLiteral("Git: %1").arg(readableFileSystemName(folderNameOf(left)));
}

// A file stands for the repository it is in. Any other path is handed on as it is, so that the
// tool shows it and says what it names (nothing, or no repository) rather than stay empty. Asked
// by the bytes of the name, which need not be UTF-8.
std::optional<QString> repositoryOf(const QString& path)
{
    // A failed lookup and a folder both hand the path back unchanged; only an entry that was found
    // and is not a folder goes on to be cut to its parent.
    ListedEntry entry;
    if (!listedEntryAt(path, &entry) || entry.isDir)
        return path;
    // The folder keeps the name's bytes, which QFileInfo would not.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // For "/work/repo/a.txt" the last slash is at 10 and left(10) gives "/work/repo". For "/a.txt"
    // it is at 0, where left(0) would lose the root, so one character more is kept and the result
    // is "/".
    return slash <= 0 ? path.left(slash + 1) : path.left(slash);
}

// One entry, written as the tool's class and keyword followed by what sets it apart.
struct Entry {
    // The setters below fill this in and return the Entry itself, so that calls can be chained.
    // The chain runs on the temporary that tool() returned, and the closing .kind copies the
    // finished value into the list before that temporary goes. A setter that is not called leaves
    // ToolKind's default in place.
    ToolKind kind;

    // Here and in the other setters only the pointer is kept, so the texts must be string literals
    // or live as long as the list.
    Entry& titles(const char* newTitle, const char* unnamedTitle = nullptr)
    {
        kind.newTitle = newTitle;
        kind.unnamedTitle = unnamedTitle;
        return *this;
    }
    // An entry that never calls this keeps ToolKind's defaults, which ask for a left path and
    // register the tab. A tool that compares no paths therefore has to say RecordNeeds::Nothing,
    // or its saved sessions would be held to lack a left path.
    Entry& restored(RecordNeeds needs, TabTagging tagging = TabTagging::Register)
    {
        kind.needs = needs;
        kind.tagging = tagging;
        return *this;
    }
    // Places start at 1, since toolKindsByPlace() leaves out 0.
    Entry& tile(int place, const char* label)
    {
        kind.tilePlace = place;
        kind.label = label;
        return *this;
    }
    // The tens of the place form the groups of the menu: 16 and 17 stand together, while 17 and 21
    // are parted by a separator. A new entry's number thus chooses its group as well as its order.
    Entry& menu(int place, const char* text, const char* icon)
    {
        kind.menuPlace = place;
        kind.menuText = text;
        kind.menuIcon = icon;
        return *this;
    }
    Entry& toolsMenu(int place, const char* text, std::optional<ToolId> icon = std::nullopt)
    {
        kind.toolsMenuPlace = place;
        kind.toolsMenuText = text;
        kind.toolsMenuIcon = icon;
        return *this;
    }
    // autoPairKind() takes the first entry with the value it looks for, so a second entry with the
    // same value would never be chosen.
    Entry& pairedWithoutMode(AutoPair pairs)
    {
        kind.autoPair = pairs;
        return *this;
    }
    Entry& withBase()
    {
        kind.recordHasBase = true;
        return *this;
    }
    Entry& reports()
    {
        kind.writesReport = true;
        return *this;
    }
    // A rule of FolderRecord or FileRecord needs onePathTitle as well, because openOnePath()
    // translates and fills it without testing for null. pairTitle may be null only for a mode that
    // takes a single path.
    Entry& commandLine(int place, const char* flag, const char* help,
                       QString (*pairTitle)(const QString& left, const QString& right),
                       OnePath onePath = OnePath::Waits, const char* onePathTitle = nullptr)
    {
        kind.flagPlace = place;
        kind.flag = flag;
        kind.flagHelp = help;
        kind.pairTitle = pairTitle;
        kind.onePath = onePath;
        kind.onePathTitle = onePathTitle;
        return *this;
    }
    // Without this call a mode takes up to two paths of any kind, which is what the registry
    // compare relies on, its paths being keys and not files.
    Entry& takes(int most, ModePathKind pathKind)
    {
        kind.mostPaths = most;
        kind.pathKind = pathKind;
        return *this;
    }
    // The rule is a plain function pointer, so it can be a free function or a lambda without
    // captures, but it cannot carry state.
    Entry& pairLeftPath(std::optional<QString> (*rule)(const QString& left))
    {
        kind.pairLeftPath = rule;
        return *this;
    }
};

// TitleHook is only the default argument: an entry that lists wires of its own has to repeat it,
// or its tab will not follow the tool's titles. The folder compare leaves it out on purpose of its
// own title rule.
template <class Tool, unsigned Wires = TitleHook>
Entry tool(ToolId id)
{
    // create() only proves that the class is a QWidget. This check is what lets openOnePath() use
    // the result of toolTabOf() on a newly made tool without testing it for null.
    static_assert(std::is_base_of_v<ToolTab, Tool>, "a tool tells the window of itself through ToolTab");
    ToolKind kind;
    kind.id = id;
    // This runs while kToolKinds is being initialised at namespace scope, so toolEntry() must not
    // depend on an object that another source file initialises dynamically: the order between
    // files is not fixed.
    kind.keyword = toolEntry(id).keyword;
    kind.create = &create<Tool>;
    kind.wire = &wire<Tool, Wires>;
    kind.recordsRunStart = (Wires & RecordsFolderPairStart) != 0;
    return {kind};
}

// The folder compare is titled when its run starts. The folder, registry and version compares
// record their runs
// elsewhere or not at all: the registry and version compares opened from the command line are
// recorded as they open.
const std::vector<ToolKind> kToolKinds = {
    tool<FolderCompareWidget, OpensTextInRun | OpensFolder | OpensSync | RecordsFolderPairStart>(
        ToolId::FolderCompare)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Folder compare %1"))
        .restored(RecordNeeds::LeftPath, TabTagging::RecordPaths)
        .tile(1, QT_TRANSLATE_NOOP("Ombrelayne", "Folder compare"))
        .menu(11, QT_TRANSLATE_NOOP("Ombrelayne", "Folder compare(&F)"), "FolderCompare")
        .commandLine(2, "folder", QT_TRANSLATE_NOOP("Ombrelayne", "Folder compare mode"), &folderNamesTitle)
        .takes(2, ModePathKind::Folders)
        .pairedWithoutMode(AutoPair::TwoFolders)
        .reports()
        .kind,
    tool<FolderMergeWidget, TitleHook | OpensMerge>(ToolId::FolderMerge)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Folder merge %1"), QT_TRANSLATE_NOOP("Ombrelayne", "Folder merge"))
        .restored(RecordNeeds::Nothing)
        .tile(2, QT_TRANSLATE_NOOP("Ombrelayne", "Folder merge"))
        .menu(21, QT_TRANSLATE_NOOP("Ombrelayne", "Folder merge(&O)"), "FolderMerge")
        .withBase()
        .kind,
    tool<FolderSyncWidget>(ToolId::FolderSync)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Folder sync %1"))
        .tile(3, QT_TRANSLATE_NOOP("Ombrelayne", "Folder sync"))
        .menu(22, QT_TRANSLATE_NOOP("Ombrelayne", "Folder sync(&Y)"), "FolderSync")
        .commandLine(3, "sync", QT_TRANSLATE_NOOP("Ombrelayne", "Folder sync mode"), &syncFoldersTitle)
        .takes(2, ModePathKind::Folders)
        .kind,
    tool<TextCompareWidget, TitleHook | OpensBinary>(ToolId::TextCompare)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Text compare %1"))
        .tile(4, QT_TRANSLATE_NOOP("Ombrelayne", "Text compare"))
        .menu(12, QT_TRANSLATE_NOOP("Ombrelayne", "Text compare(&I)"), "TextCompare")
        .commandLine(1, "diff", QT_TRANSLATE_NOOP("Ombrelayne", "Text compare mode"), &filePairName)
        .takes(2, ModePathKind::Files)
        .pairedWithoutMode(AutoPair::Otherwise)
        .reports()
        .kind,
    tool<TextEditWidget>(ToolId::TextEdit)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Text edit %1"))
        .tile(6, QT_TRANSLATE_NOOP("Ombrelayne", "Text edit"))
        .kind,
    tool<ThreeWayMergeWidget>(ToolId::TextMerge)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Three-way merge %1"))
        .restored(RecordNeeds::BasePath)
        .tile(5, QT_TRANSLATE_NOOP("Ombrelayne", "Text merge"))
        .menu(13, QT_TRANSLATE_NOOP("Ombrelayne", "Text merge(&E)"), "TextMerge")
        .withBase()
        .kind,
    tool<TableCompareWidget>(ToolId::TableCompare)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Table compare %1"))
        .tile(11, QT_TRANSLATE_NOOP("Ombrelayne", "Table compare"))
        .menu(14, QT_TRANSLATE_NOOP("Ombrelayne", "Table compare(&T)"), "TableCompare")
        .commandLine(5, "table", QT_TRANSLATE_NOOP("Ombrelayne", "Table compare mode"), &filePairName)
        .takes(2, ModePathKind::Files)
        .kind,
    tool<BinaryCompareWidget>(ToolId::HexCompare)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Binary compare %1"))
        .tile(7, QT_TRANSLATE_NOOP("Ombrelayne", "Hex compare"))
        .menu(15, QT_TRANSLATE_NOOP("Ombrelayne", "Hex compare(&H)"), "HexCompare")
        .commandLine(4, "binary", QT_TRANSLATE_NOOP("Ombrelayne", "Binary compare mode"), &filePairName)
        .takes(2, ModePathKind::Files)
        .kind,
    tool<Mp3CompareWidget>(ToolId::Mp3Compare)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "MP3 compare %1"))
        .tile(8, QT_TRANSLATE_NOOP("Ombrelayne", "MP3 compare"))
        .menu(17, QT_TRANSLATE_NOOP("Ombrelayne", "MP3 compare(&M)"), "MP3Compare")
        .kind,
    tool<ImageCompareWidget>(ToolId::ImageCompare)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Image compare %1"))
        .tile(9, QT_TRANSLATE_NOOP("Ombrelayne", "Image compare"))
        .menu(16, QT_TRANSLATE_NOOP("Ombrelayne", "Image compare(&P)"), "ImageCompare")
        .commandLine(6, "image", QT_TRANSLATE_NOOP("Ombrelayne", "Image compare mode"), &filePairName)
        .takes(2, ModePathKind::Files)
        .kind,
    tool<RegistryCompareWidget>(ToolId::RegistryCompare)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Registry compare %1"))
        .restored(RecordNeeds::LeftPath, TabTagging::RecordPaths)
        .tile(10, QT_TRANSLATE_NOOP("Ombrelayne", "Registry compare"))
        .menu(31, QT_TRANSLATE_NOOP("Ombrelayne", "Registry compare(&R)"), "RegistryCompare")
        .commandLine(101, "registry", QT_TRANSLATE_NOOP("Ombrelayne", "Registry compare mode"), &keyNamesTitle)
        .kind,
    tool<VersionCompareWidget>(ToolId::VersionCompare)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Version compare %1"))
        .restored(RecordNeeds::LeftPath, TabTagging::RecordPaths)
        .tile(12, QT_TRANSLATE_NOOP("Ombrelayne", "Version compare"))
        .menu(32, QT_TRANSLATE_NOOP("Ombrelayne", "Version compare(&V)"), "VersionCompare")
        .commandLine(10, "version-compare", QT_TRANSLATE_NOOP("Ombrelayne", "Version info compare mode"),
                     &filePairName)
        .takes(2, ModePathKind::Files)
        .kind,
    tool<GitCompareWidget, TitleHook | OpensText>(ToolId::GitCompare)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Git compare %1"), QT_TRANSLATE_NOOP("Ombrelayne", "Git compare"))
        .tile(13, QT_TRANSLATE_NOOP("Ombrelayne", "Git compare"))
        .menu(41, QT_TRANSLATE_NOOP("Ombrelayne", "Git compare(&G)"), "GitCompare")
        .commandLine(7, "git", QT_TRANSLATE_NOOP("Ombrelayne", "Git repository compare mode"),
                     &repositoryTitle, OnePath::AsPair)
        .takes(2, ModePathKind::Any)
        .pairLeftPath(&repositoryOf)
        .kind,
    tool<ArchiveCompareWidget, TitleHook | OpensText | OpensFolder>(ToolId::ArchiveCompare)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Archive compare %1"))
        .tile(14, QT_TRANSLATE_NOOP("Ombrelayne", "Archive compare"))
        .menu(42, QT_TRANSLATE_NOOP("Ombrelayne", "Archive compare(&A)"), "ArchiveCompare")
        .commandLine(8, "archive", QT_TRANSLATE_NOOP("Ombrelayne", "Archive compare mode"), &filePairName)
        .takes(2, ModePathKind::Files)
        .kind,
    tool<ChecksumWidget>(ToolId::Checksum)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Checksum %1"))
        .tile(15, QT_TRANSLATE_NOOP("Ombrelayne", "Checksum"))
        .menu(43, QT_TRANSLATE_NOOP("Ombrelayne", "Checksum(&K)"), "Checksum")
        .commandLine(9, "checksum", QT_TRANSLATE_NOOP("Ombrelayne", "Checksum verification mode"),
                     &filePairName, OnePath::NamedTab)
        .takes(2, ModePathKind::Files)
        .kind,
    tool<DuplicateFinderWidget>(ToolId::DuplicateFinder)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Duplicate finder %1"), QT_TRANSLATE_NOOP("Ombrelayne", "Duplicates"))
        .tile(16, QT_TRANSLATE_NOOP("Ombrelayne", "Duplicates"))
        .menu(51, QT_TRANSLATE_NOOP("Ombrelayne", "Duplicate finder(&D)"), "DuplicateFinder")
        .toolsMenu(11, QT_TRANSLATE_NOOP("Ombrelayne", "Duplicates"))
        .commandLine(102, "duplicate", QT_TRANSLATE_NOOP("Ombrelayne", "Duplicate finder mode"),
                     nullptr, OnePath::FolderRecord, QT_TRANSLATE_NOOP("Ombrelayne", "Duplicates: %1"))
        .takes(1, ModePathKind::Folders)
        .kind,
    tool<FolderSnapshotWidget>(ToolId::FolderSnapshot)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Folder snapshot %1"), QT_TRANSLATE_NOOP("Ombrelayne", "Snapshot"))
        .tile(17, QT_TRANSLATE_NOOP("Ombrelayne", "Snapshot"))
        .menu(52, QT_TRANSLATE_NOOP("Ombrelayne", "Folder snapshot(&N)"), "FolderSnapshot")
        .toolsMenu(12, QT_TRANSLATE_NOOP("Ombrelayne", "Snapshot"))
        // Each side a live folder or a snapshot file.
        .commandLine(103, "snapshot", QT_TRANSLATE_NOOP("Ombrelayne", "Folder snapshot mode"), &filePairName,
                     OnePath::NamedTab)
        .takes(2, ModePathKind::Any)
        .kind,
    tool<SftpCompareWidget, TitleHook | OpensText>(ToolId::SftpCompare)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "SFTP compare %1"), QT_TRANSLATE_NOOP("Ombrelayne", "SFTP compare"))
        .tile(18, QT_TRANSLATE_NOOP("Ombrelayne", "SFTP compare"))
        .menu(57, QT_TRANSLATE_NOOP("Ombrelayne", "SFTP/SSH folder compare(&L)"), "SftpCompare")
        .toolsMenu(17, QT_TRANSLATE_NOOP("Ombrelayne", "SFTP compare"))
        .kind,
    tool<EnvSnapshotWidget>(ToolId::Environment)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Environment compare %1"),
                QT_TRANSLATE_NOOP("Ombrelayne", "Environment"))
        .restored(RecordNeeds::Nothing)
        .tile(19, QT_TRANSLATE_NOOP("Ombrelayne", "Environment"))
        .menu(53, QT_TRANSLATE_NOOP("Ombrelayne", "Environment compare(&C)"), "EnvironmentCompare")
        .toolsMenu(13, QT_TRANSLATE_NOOP("Ombrelayne", "Environment"))
        .kind,
    tool<DiskUsageWidget>(ToolId::DiskUsage)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Disk usage %1"), QT_TRANSLATE_NOOP("Ombrelayne", "Disk usage"))
        .tile(20, QT_TRANSLATE_NOOP("Ombrelayne", "Disk usage"))
        .menu(54, QT_TRANSLATE_NOOP("Ombrelayne", "Disk usage(&U)"), "DiskUsage")
        .toolsMenu(14, QT_TRANSLATE_NOOP("Ombrelayne", "Disk usage"))
        .commandLine(104, "diskusage", QT_TRANSLATE_NOOP("Ombrelayne", "Disk usage mode"),
                     nullptr, OnePath::FolderRecord, QT_TRANSLATE_NOOP("Ombrelayne", "Disk usage: %1"))
        .takes(1, ModePathKind::Folders)
        .kind,
    tool<ServiceSnapshotWidget>(ToolId::Services)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Services snapshot %1"), QT_TRANSLATE_NOOP("Ombrelayne", "Services"))
        .restored(RecordNeeds::Nothing)
        .tile(21, QT_TRANSLATE_NOOP("Ombrelayne", "Services"))
        .menu(55, QT_TRANSLATE_NOOP("Ombrelayne", "Services snapshot(&S)"), "ServicesSnapshot")
        .toolsMenu(15, QT_TRANSLATE_NOOP("Ombrelayne", "Services"))
        .kind,
    tool<StartupSnapshotWidget>(ToolId::StartupItems)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Startup items %1"), QT_TRANSLATE_NOOP("Ombrelayne", "Startup"))
        .restored(RecordNeeds::Nothing)
        .tile(22, QT_TRANSLATE_NOOP("Ombrelayne", "Startup"))
        .menu(56, QT_TRANSLATE_NOOP("Ombrelayne", "Startup items(&B)"), "StartupSnapshot")
        .toolsMenu(16, QT_TRANSLATE_NOOP("Ombrelayne", "Startup"))
        .kind,
    // No tile of its own.
    tool<ArchiveBrowseWidget, TitleHook | OpensText | OpensBinary>(ToolId::ArchiveBrowse)
        .titles(QT_TRANSLATE_NOOP("Ombrelayne", "Archive browse %1"), QT_TRANSLATE_NOOP("Ombrelayne", "Archive browse"))
        .restored(RecordNeeds::LeftPath, TabTagging::RegisterWithLeftPath)
        .toolsMenu(1, QT_TRANSLATE_NOOP("Ombrelayne", "Archive browse"), ToolId::ArchiveBrowse)
        .commandLine(105, "browse", QT_TRANSLATE_NOOP("Ombrelayne", "Archive browse mode"),
                     nullptr, OnePath::FileRecord, QT_TRANSLATE_NOOP("Ombrelayne", "Browse: %1"))
        .takes(1, ModePathKind::Files)
        .kind,
};

} // namespace

// The list is constant and never grows, so references and pointers to its entries stay valid while
// the program runs. The functions below hand out such pointers, and callers must not delete them.
const std::vector<ToolKind>& toolKinds()
{
    return kToolKinds;
}

// The argument is a pointer to a member, so one function serves the tiles, both menus and the
// command-line help: &ToolKind::menuPlace, for example, reads each entry's menuPlace.
std::vector<const ToolKind*> toolKindsByPlace(int ToolKind::*place)
{
    std::vector<const ToolKind*> placed;
    for (const ToolKind& kind : kToolKinds) {
        // 0 is the default and means that the tool has no such place, so it is left out here and
        // not sorted to the front.
        if (kind.*place > 0)
            placed.push_back(&kind);
    }
    // The list is not in the order of the places: for toolsMenuPlace it yields 11, 12, 17, 13, 14,
    // 15, 16, 1, which become 1, 11, 12 and so on up to 17. std::sort does not keep the order of
    // equal elements, so two tools must not share a place of the same kind.
    std::sort(placed.begin(), placed.end(),
              [place](const ToolKind* a, const ToolKind* b) { return a->*place < b->*place; });
    return placed;
}

// Returns a reference, not a pointer, so the list must hold an entry for both values. At present
// these are the folder compare for two folders and the text compare for everything else.
const ToolKind& autoPairKind(bool twoFolders)
{
    const AutoPair wanted = twoFolders ? AutoPair::TwoFolders : AutoPair::Otherwise;
    const auto found = std::find_if(kToolKinds.begin(), kToolKinds.end(),
                                    [wanted](const ToolKind& kind) { return kind.autoPair == wanted; });
    // Q_ASSERT does nothing in a release build, where a missing entry would lead to reading past
    // the end of the list. Keep both pairings when entries are moved or removed.
    Q_ASSERT(found != kToolKinds.end());
    return *found;
}

// Used to tell a mode flag from other arguments, so a path or an option such as "--report" is an
// expected input and simply gives null.
const ToolKind* toolKindOfFlag(const QString& argument)
{
    // The test also guarantees the two characters that mid(2) skips below.
    if (!argument.startsWith(QLatin1String("--")))
        return nullptr;
    for (const ToolKind& kind : kToolKinds) {
        // Tools without a mode, such as the MP3 compare, have a null flag, so it is tested before
        // it is compared. The rest of the argument has to match exactly, case included: "--diff"
        // leaves "diff" and finds the text compare, while "--Diff" and "--diff=x" find nothing.
        if (kind.flag && QStringView(argument).mid(2) == QLatin1String(kind.flag))
            return &kind;
    }
    return nullptr;
}

// The keyword is the one written into session records, so it is how a saved tab finds its tool
// again. The comparison is exact and case-sensitive, and a caller has to be ready for null when a
// record names an unknown type.
const ToolKind* toolKindOf(const QString& keyword)
{
    for (const ToolKind& kind : kToolKinds) {
        if (keyword == QLatin1String(kind.keyword))
            return &kind;
    }
    return nullptr;
}

// ToolTab is a base of the tool classes beside QWidget, so this is a cast across the object's
// bases, which static_cast cannot do. A null widget gives null.
ToolTab* toolTabOf(QWidget* widget)
{
    return dynamic_cast<ToolTab*>(widget);
}

// Defined through recordLacksForKind(), so the yes-or-no answer and the reason shown to the user
// always follow the same rule.
bool recordSuitsKind(const ToolKind& kind, const SessionTabEntry& record)
{
    return recordLacksForKind(kind, record) == nullptr;
}

// The result points to a string literal, so the caller does not own it. Only the presence of the
// path is checked, not whether it exists on disk.
const char* recordLacksForKind(const ToolKind& kind, const SessionTabEntry& record)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when RecordNeeds gains a value.
    switch (kind.needs) {
    case RecordNeeds::Nothing:
        return nullptr;
    case RecordNeeds::LeftPath:
        return record.paths.path[Side::Left].isEmpty() ? QT_TRANSLATE_NOOP("Ombrelayne", "no left path") : nullptr;
    case RecordNeeds::BasePath:
        return record.paths.base.isEmpty() ? QT_TRANSLATE_NOOP("Ombrelayne", "no base path") : nullptr;
    }
    // Each of the three cases returns, so this is reached only with a value outside them. It then
    // reports the record as lacking something, which refuses it, and gives the function a result
    // on every path.
    return QT_TRANSLATE_NOOP("Ombrelayne", "no left path");
}

// The branch taken comes from the entry's tagging, and not every branch keeps both paths: Register
// uses neither of them, and RegisterWithLeftPath ignores the right one.
void tagToolTab(const ToolKind& kind, PallatornCompare* window, QWidget* tab, const QString& left,
                const QString& right)
{
    const QString type = QLatin1String(kind.keyword);
    switch (kind.tagging) {
    case TabTagging::Register:
        window->registerTab(tab, type);
        break;
    case TabTagging::RecordPaths:
        // tag() replaces all three paths at once, so the empty base here also clears a base that
        // an earlier tag of the same tab held.
        window->tabSessions().tag(tab, type, left, right, QString());
        break;
    case TabTagging::RegisterWithLeftPath:
        window->registerTab(tab, type);
        // Tagging comes after registration, so the left path written here is what the tag holds
        // when the function returns. The type is passed again because tag() overwrites it together
        // with the paths.
        window->tabSessions().tag(tab, type, left, QString(), QString());
        break;
    }
}

// Every rule but Waits opens something and returns from inside the switch. Waits alone leaves it
// and reaches the last line.
void openOnePath(const ToolKind* kind, PallatornCompare* window, const QString& path)
{
    // With a null kind the type stays empty, but it is then not used, because the switch goes to
    // Waits.
    const QString type = kind ? QLatin1String(kind->keyword) : QString();
    // A null kind is turned into Waits here, and this is what allows the other cases to use kind
    // without testing it.
    switch (kind ? kind->onePath : OnePath::Waits) {
    case OnePath::AsPair:
        // The empty second path goes the same way as a real pair, so a rule such as pairLeftPath
        // can be applied in one place for one path and for two.
        window->openCompare(kind, path, QString());
        return;
    // The tab is registered before the tool is started, because finished runs are recorded only
    // for a registered tab and a quick run must not end before that. The path is given as the left
    // side, with the right side and the base empty.
    case OnePath::NamedTab: {
        QWidget* tool = window->openToolTab(kind->keyword, fileNameOf(path));
        window->registerTab(tool, type);
        toolTabOf(tool)->startWithPaths({{path, QString()}, QString()});
        return;
    }
    // The path becomes the record's left path, which is what the entries with this rule need by
    // default to be reopened. For "/data/photos" the duplicate finder's title pattern "Duplicates:
    // %1" gives "Duplicates: photos". The last two fields of the record keep their empty values.
    case OnePath::FolderRecord:
        window->openSessionRecord({trText(kind->onePathTitle).arg(folderNameOf(path)), type, {{path, {}}, {}}, {}, {}});
        return;
    // Differs from the folder case only in taking the name from fileNameOf(). The archive browser
    // uses it, and its entry asks for a left path, which the record supplies.
    case OnePath::FileRecord:
        window->openSessionRecord({trText(kind->onePathTitle).arg(fileNameOf(path)), type, {{path, {}}, {}}, {}, {}});
        return;
    case OnePath::Waits:
        break;
    }
    // No tab is opened here: the window only keeps the path as the left side until a right one
    // arrives.
    window->setPendingLeft(path);
}
