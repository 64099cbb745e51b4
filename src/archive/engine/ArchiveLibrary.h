#pragma once

#include "archive/engine/ArchiveListing.h"
#include "core/CancelFlag.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Archives read in this process through libarchive, the library behind bsdtar: the archive's own
// index gives the names as the bytes it stores, the sizes, the kinds and the link targets, and the
// members' content comes from the same reading, so a listing and a member always agree. It reads
// zip, 7z, tar plain or compressed, cab, iso and most rar archives, and a file packed alone by
// gzip, bzip2, xz, zstd, lz4, lzma or compress as one member named after the archive without its
// suffix, whatever its content looks like.

// How a read through the library ended. NotReadable: the library cannot read this archive at all
// (an unknown format, an encrypted list of names), and another program may try. Damaged: a
// member's content does not match the CRC the archive stores for it.
enum class LibraryRead { Done, Failed, NotReadable, Damaged };

// Fills `members` (cleared first) with the file and link members. Folders, devices, pipes and
// sockets are left out; a name stored twice keeps its later member.
LibraryRead listWithLibrary(const QString& archivePath, ArchiveMembers* members, QString* error,
                            const CancelFlag* cancel);

// Writes the content of the file member stored as `storedName` (its last copy) into
// `targetFile`, through the safe writer. The content is checked against the CRC the archive
// stores (a zip's own, or `storedCrc` where the library gives none, as of a 7z member): a member
// that does not match is Damaged, and no file is written.
LibraryRead extractMemberWithLibrary(const QString& archivePath, const QString& storedName,
                                     std::optional<quint32> storedCrc, const QString& targetFile, QString* error,
                                     const CancelFlag* cancel);

// Extracts files, folders and links below `destDir`, never outside it: no ".." part, an absolute
// name lands inside without its leading '/', nothing is written through a link. Devices, pipes
// and sockets are never made: their names go to `skipped`, as do those of members that cannot be
// written on their own, with the reason (the others are extracted). Folders are made readable and
// writable by their owner, whatever the archive says, so that the tree can be shown and removed.
// A damaged member (one whose content does not match its stored CRC) is left out too: its path
// below `destDir` goes to `damaged` with the reason, when given. So does the path of a name
// stored more than once, whose last copy stays.
LibraryRead extractAllWithLibrary(const QString& archivePath, const QString& destDir, QString* error,
                                  const CancelFlag* cancel, QStringList* skipped,
                                  QHash<QString, QString>* damaged = nullptr);

// A member left out of a full extraction as the user is told of it: its name, then why.
QString leftOutText(const QString& name, const QString& reason);
// Why a device, a named pipe or a socket is left out: reading one can block for ever.
QString specialEntryText();
