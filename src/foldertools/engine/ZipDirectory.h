#pragma once

#include "foldertools/engine/ArchiveListing.h"

#include <QString>

#include <optional>

// Whether a name stored in the zip archive at `path` holds a line end, read from the archive's
// central directory (its list of names at the end, a few bytes a member) without the archive
// programs. Nothing when the file is not a zip that can be read so: a prefix before the archive
// (a self-extracting one), a damaged directory, another format.
std::optional<bool> zipNamesHoldLineEnds(const QString& path);

// The file and link members of the zip archive at `path`, read from its central directory,
// named, sized and told from folders as 7-Zip lists them: its listing of a large zip takes a
// long while. Nothing when the file is not a zip that can be read so, or when 7-Zip might show
// a name otherwise than as stored (names in the DOS code page, control characters) or tell its
// kind otherwise (archives from systems other than DOS, Windows and Unix).
std::optional<ArchiveMembers> zipMembers(const QString& path);
