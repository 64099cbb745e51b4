#pragma once

#include <cstdint>

// Every tool of the program, and the Home page and the few tool-bar pictures that name no tool,
// by name: the index of its entry in kToolTable. Ids are never stored; a new tool goes anywhere.
enum class ToolId : int {
    Home,
    TextCompare,
    FolderCompare,
    FolderMerge,
    HexCompare,
    TextMerge,
    TableCompare,
    ImageCompare,
    FolderSync,
    GitCompare,
    ArchiveCompare,
    RegistryCompare,
    Checksum,
    Tools,
    Clipboard,
    Mp3Compare,
    VersionCompare,
    ArchiveBrowse,
    DuplicateFinder,
    FolderSnapshot,
    Environment,
    DiskUsage,
    Services,
    StartupItems,
    SftpCompare,
    TextEdit,
};

inline constexpr int kToolCount = int(ToolId::TextEdit) + 1;

// What the session model and the icons know of one tool: its session type keyword and its
// pictures. The shell's own knowledge of the tool (how it is made, its titles, menus and
// command-line mode) is in app/ToolKinds, keyed by the same id.
struct ToolEntry
{
    ToolId id;
    // The session type keyword; null where the id names no tool with sessions.
    const char* keyword;
    // Another word a record's type may hold for the same tool; null: none.
    const char* keywordAlias;
    // The tool's picture in the session tree (a resource path).
    const char* sessionIcon;
    // The tool whose pictures its Home tile and tabs show: itself, or the tool it belongs with.
    ToolId tabIcon;
    // Under ":/icons/<theme>/" or ":/icons/"; null where the tool shows another's pictures.
    const char* toolbarFile;
    const char* homeFile;     // null: no Home icon
    const char* homeResource; // null: no large Home image
    // The painted tile, when no picture loads: 0xAARRGGBB and a fixed UTF-8 label that is never
    // translated.
    std::uint32_t tileColour;
    const char* tileLabel;
};

constexpr std::uint32_t tileRgb(int red, int green, int blue)
{
    return 0xff000000u | (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | std::uint32_t(blue);
}

inline constexpr std::uint32_t kDefaultTileColour = tileRgb(92, 107, 138);
inline constexpr char kDefaultTileLabel[] = "?";

namespace ToolTableDetail {

// The large Home image that these tools name does not exist, so their tiles fall through to the
// tool-bar icon or the painted tile.
inline constexpr char kMissingHomeImage[] = ":/icons/home/Archive.png";

constexpr ToolEntry plainPicture(ToolId id, const char* toolbarFile)
{
    return {id, nullptr, nullptr, nullptr, id, toolbarFile, nullptr, nullptr, kDefaultTileColour, kDefaultTileLabel};
}

constexpr ToolEntry tool(ToolId id, const char* keyword, const char* sessionIcon, const char* toolbarFile,
                         const char* homeFile, const char* homeResource,
                         std::uint32_t tileColour = kDefaultTileColour, const char* tileLabel = kDefaultTileLabel)
{
    return {id, keyword, nullptr, sessionIcon, id, toolbarFile, homeFile, homeResource, tileColour, tileLabel};
}

constexpr ToolEntry alsoCalled(ToolEntry entry, const char* alias)
{
    entry.keywordAlias = alias;
    return entry;
}

constexpr ToolEntry showing(ToolEntry entry, ToolId tabIcon)
{
    entry.tabIcon = tabIcon;
    return entry;
}

} // namespace ToolTableDetail

inline constexpr ToolEntry kToolTable[] = {
    ToolTableDetail::plainPicture(ToolId::Home, "home.png"),
    ToolTableDetail::alsoCalled(
        ToolTableDetail::tool(ToolId::TextCompare, "text", ":/icons/sessions/TextCompare.ico", "text.png",
                              "home_text.png", ":/icons/home/TextCompare.png"),
        "diff"),
    ToolTableDetail::tool(ToolId::FolderCompare, "folder", ":/icons/sessions/FolderCompare.ico", "folder.png",
                          "home_folder.png", ":/icons/home/FolderCompare.png"),
    ToolTableDetail::tool(ToolId::FolderMerge, "foldermerge", ":/icons/sessions/FolderMerge.ico",
                          "folder_merge.png", "home_folder_merge.png", ":/icons/home/FolderMerger.png"),
    ToolTableDetail::tool(ToolId::HexCompare, "binary", ":/icons/sessions/HexCompare.ico", "binary.png",
                          "home_binary.png", ":/icons/home/HexCompare.png"),
    ToolTableDetail::tool(ToolId::TextMerge, "merge", ":/icons/sessions/TextMerge.ico", "merge.png",
                          "home_merge.png", ":/icons/home/TextMerger.png"),
    ToolTableDetail::tool(ToolId::TableCompare, "table", ":/icons/sessions/TableCompare.ico", "table.png",
                          "home_table.png", ":/icons/home/TableCompare.png"),
    ToolTableDetail::tool(ToolId::ImageCompare, "image", ":/icons/sessions/ImageCompare.ico", "image.png",
                          "home_image.png", ":/icons/home/ImageCompare.png"),
    ToolTableDetail::tool(ToolId::FolderSync, "sync", ":/icons/sessions/FolderSync.ico", "sync.png",
                          "home_folder_sync.png", ":/icons/home/FolderSync.png"),
    ToolTableDetail::tool(ToolId::GitCompare, "git", ":/icons/sessions/git.png", "git.png", "home_git.png",
                          nullptr, tileRgb(240, 93, 35), "Git"),
    ToolTableDetail::tool(ToolId::ArchiveCompare, "archive", ":/icons/sessions/archive.png", "archive.png",
                          "home_archive.png", nullptr, tileRgb(142, 68, 173), "ZIP"),
    ToolTableDetail::tool(ToolId::RegistryCompare, "registry", ":/icons/sessions/RegistryCompare.ico",
                          "registry.png", "home_registry.png", ":/icons/home/RegistryCompare.png"),
    ToolTableDetail::tool(ToolId::Checksum, "checksum", ":/icons/sessions/checksum.png", "checksum.png",
                          "home_checksum.png", nullptr, tileRgb(22, 160, 133), "CRC"),
    ToolTableDetail::plainPicture(ToolId::Tools, "tools.png"),
    ToolTableDetail::plainPicture(ToolId::Clipboard, "clipboard.png"),
    ToolTableDetail::tool(ToolId::Mp3Compare, "mp3", ":/icons/sessions/MP3Compare.ico", "mp3.png", "home_mp3.png",
                          ":/icons/home/MP3Compare.png"),
    ToolTableDetail::tool(ToolId::VersionCompare, "version", ":/icons/sessions/VersionCompare.ico", "version.png",
                          "home_version.png", ":/icons/home/VersionCompare.png"),
    // Its tabs show the archive compare's pictures; its own show in the Tools menu.
    ToolTableDetail::showing(
        ToolTableDetail::alsoCalled(
            ToolTableDetail::tool(ToolId::ArchiveBrowse, "archivebrowse", ":/icons/sessions/archive.png",
                                  "archive.png", "home_archbrowse.png", ToolTableDetail::kMissingHomeImage,
                                  tileRgb(155, 89, 182), "浏览"),
            "archbrowse"),
        ToolId::ArchiveCompare),
    ToolTableDetail::tool(ToolId::DuplicateFinder, "duplicate", ":/icons/sessions/duplicate.png", "duplicate.png",
                          "home_duplicate.png", ToolTableDetail::kMissingHomeImage, tileRgb(211, 84, 0), "重复"),
    ToolTableDetail::tool(ToolId::FolderSnapshot, "snapshot", ":/icons/sessions/snapshot.png", "snapshot.png",
                          "home_snapshot.png", ToolTableDetail::kMissingHomeImage, tileRgb(41, 128, 185), "快照"),
    ToolTableDetail::tool(ToolId::Environment, "env", ":/icons/sessions/env.png", "env.png", "home_env.png",
                          ToolTableDetail::kMissingHomeImage, tileRgb(39, 174, 96), "环境"),
    ToolTableDetail::tool(ToolId::DiskUsage, "diskusage", ":/icons/sessions/disk.png", "disk.png", "home_disk.png",
                          ToolTableDetail::kMissingHomeImage, tileRgb(52, 73, 94), "磁盘"),
    ToolTableDetail::tool(ToolId::Services, "service", ":/icons/sessions/services.png", "services.png",
                          "home_service.png", ToolTableDetail::kMissingHomeImage, tileRgb(127, 140, 141), "服务"),
    ToolTableDetail::tool(ToolId::StartupItems, "startup", ":/icons/sessions/startup.png", "startup.png",
                          "home_startup.png", ToolTableDetail::kMissingHomeImage, tileRgb(192, 57, 43), "启动"),
    ToolTableDetail::tool(ToolId::SftpCompare, "sftp", ":/icons/sessions/sftp.png", "sftp.png", "home_sftp.png",
                          ToolTableDetail::kMissingHomeImage, tileRgb(44, 62, 80), "SFTP"),
    // The text editor is the text compare's: its tabs show that tool's pictures.
    {ToolId::TextEdit, "textedit", nullptr, ":/icons/sessions/TextCompare.ico", ToolId::TextCompare, nullptr,
     nullptr, nullptr, kDefaultTileColour, kDefaultTileLabel},
};

constexpr const ToolEntry& toolEntry(ToolId id)
{
    return kToolTable[int(id)];
}

namespace ToolTableDetail {

constexpr bool sameText(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

constexpr bool eachEntryAtItsId()
{
    for (int i = 0; i < kToolCount; ++i) {
        if (int(kToolTable[i].id) != i)
            return false;
    }
    return true;
}

// No word names two tools, as keyword or alias.
constexpr bool wordsNameOneTool()
{
    for (int i = 0; i < kToolCount; ++i) {
        const char* const words[] = {kToolTable[i].keyword, kToolTable[i].keywordAlias};
        for (const char* word : words) {
            for (int j = 0; j < kToolCount; ++j) {
                if (i == j)
                    continue;
                if (sameText(word, kToolTable[j].keyword) || sameText(word, kToolTable[j].keywordAlias))
                    return false;
            }
        }
        if (sameText(kToolTable[i].keyword, kToolTable[i].keywordAlias))
            return false;
    }
    return true;
}

// A tool with sessions has a picture in the session tree, and every tab shows a tool that has its
// own pictures.
constexpr bool everyToolHasItsPictures()
{
    for (const ToolEntry& entry : kToolTable) {
        if (entry.keyword && !entry.sessionIcon)
            return false;
        if (!entry.keyword && (entry.keywordAlias || entry.sessionIcon))
            return false;
        if (!toolEntry(entry.tabIcon).toolbarFile)
            return false;
    }
    return true;
}

} // namespace ToolTableDetail

static_assert(sizeof(kToolTable) / sizeof(kToolTable[0]) == kToolCount, "one entry per tool id");
static_assert(ToolTableDetail::eachEntryAtItsId(), "each entry sits at the index of its id");
static_assert(ToolTableDetail::wordsNameOneTool(), "a session keyword names one tool");
static_assert(ToolTableDetail::everyToolHasItsPictures(), "a tool's pictures are all given");
