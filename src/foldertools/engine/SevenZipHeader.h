#pragma once

#include "foldertools/engine/ArchiveListing.h"

#include <QString>

#include <optional>

// Whether a name stored in the 7z archive at `path` holds a line end, read from the archive's
// own header (unpacked where it is packed with LZMA, as 7-Zip packs it) without the archive
// programs. Nothing when the file is not a 7z archive whose header can be read so: another
// format, an encrypted or damaged header, a coder other than LZMA.
std::optional<bool> sevenZipNamesHoldLineEnds(const QString& path);

// The file and link members of the 7z archive at `path`, read from its header, named, sized and
// told from folders as 7-Zip lists them: its listing of many names takes a long while. Nothing
// when the header cannot be read so, or when 7-Zip might show a name otherwise than as stored
// (control characters, a backslash) or the archive holds deletions for an update.
std::optional<ArchiveMembers> sevenZipMembers(const QString& path);
