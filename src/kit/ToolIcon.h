#pragma once

// The tool indexes of Icons.h by name: the icons, Home tiles and menus of a tool.
namespace ToolIcon {
enum Id : int {
    Home = 0,
    TextCompare = 1,
    FolderCompare = 2,
    FolderMerge = 3,
    HexCompare = 4,
    TextMerge = 5,
    TableCompare = 6,
    ImageCompare = 7,
    FolderSync = 8,
    GitCompare = 9,
    ArchiveCompare = 10,
    RegistryCompare = 11,
    Checksum = 12,
    Tools = 13,
    Clipboard = 14,
    Mp3Compare = 15,
    VersionCompare = 16,
    ArchiveBrowse = 17,
    DuplicateFinder = 18,
    FolderSnapshot = 19,
    Environment = 20,
    DiskUsage = 21,
    Services = 22,
    StartupItems = 23,
    SftpCompare = 24,
};
} // namespace ToolIcon
