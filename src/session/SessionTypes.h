#pragma once

#include "core/ToolTable.h"

// The session type keywords by name, as the tools' entries in the tool table give them: the whole
// vocabulary of a session record's type. The command line's "diff" is taken for "text" before any
// record is made.
namespace SessionType {
inline constexpr const char* Text = toolEntry(ToolId::TextCompare).keyword;
inline constexpr const char* TextEdit = toolEntry(ToolId::TextEdit).keyword;
inline constexpr const char* Folder = toolEntry(ToolId::FolderCompare).keyword;
inline constexpr const char* Binary = toolEntry(ToolId::HexCompare).keyword;
inline constexpr const char* Merge = toolEntry(ToolId::TextMerge).keyword;
inline constexpr const char* Sync = toolEntry(ToolId::FolderSync).keyword;
inline constexpr const char* Table = toolEntry(ToolId::TableCompare).keyword;
inline constexpr const char* Image = toolEntry(ToolId::ImageCompare).keyword;
inline constexpr const char* Registry = toolEntry(ToolId::RegistryCompare).keyword;
inline constexpr const char* FolderMerge = toolEntry(ToolId::FolderMerge).keyword;
inline constexpr const char* Version = toolEntry(ToolId::VersionCompare).keyword;
inline constexpr const char* Mp3 = toolEntry(ToolId::Mp3Compare).keyword;
inline constexpr const char* Git = toolEntry(ToolId::GitCompare).keyword;
inline constexpr const char* Archive = toolEntry(ToolId::ArchiveCompare).keyword;
inline constexpr const char* ArchiveBrowse = toolEntry(ToolId::ArchiveBrowse).keyword;
inline constexpr const char* Checksum = toolEntry(ToolId::Checksum).keyword;
inline constexpr const char* Duplicate = toolEntry(ToolId::DuplicateFinder).keyword;
inline constexpr const char* Snapshot = toolEntry(ToolId::FolderSnapshot).keyword;
inline constexpr const char* Sftp = toolEntry(ToolId::SftpCompare).keyword;
inline constexpr const char* Env = toolEntry(ToolId::Environment).keyword;
inline constexpr const char* Service = toolEntry(ToolId::Services).keyword;
inline constexpr const char* Startup = toolEntry(ToolId::StartupItems).keyword;
inline constexpr const char* DiskUsage = toolEntry(ToolId::DiskUsage).keyword;
} // namespace SessionType
