#pragma once

// The session type keywords: the whole vocabulary of a session record's type, one per tool.
// The command line's "diff" is taken for "text" before any record is made.
namespace SessionType {
inline constexpr char Text[] = "text";
inline constexpr char TextEdit[] = "textedit";
inline constexpr char Folder[] = "folder";
inline constexpr char Binary[] = "binary";
inline constexpr char Merge[] = "merge";
inline constexpr char Sync[] = "sync";
inline constexpr char Table[] = "table";
inline constexpr char Image[] = "image";
inline constexpr char Registry[] = "registry";
inline constexpr char FolderMerge[] = "foldermerge";
inline constexpr char Version[] = "version";
inline constexpr char Mp3[] = "mp3";
inline constexpr char Git[] = "git";
inline constexpr char Archive[] = "archive";
inline constexpr char ArchiveBrowse[] = "archivebrowse";
inline constexpr char Checksum[] = "checksum";
inline constexpr char Duplicate[] = "duplicate";
inline constexpr char Snapshot[] = "snapshot";
inline constexpr char Sftp[] = "sftp";
inline constexpr char Env[] = "env";
inline constexpr char Service[] = "service";
inline constexpr char Startup[] = "startup";
inline constexpr char DiskUsage[] = "diskusage";
} // namespace SessionType
