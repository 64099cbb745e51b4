#pragma once

#include "foldertools/engine/ArchiveListing.h"

#include <QString>

#include <optional>

// The zip archive at `path` as its central directory (its list of names at the end, a few bytes
// a member) tells it. Its members, as 7-Zip would list them, many times faster, except where 7-Zip
// might show a name otherwise than as stored (names in the DOS code page, control characters) or
// tell its kind otherwise (archives from systems other than DOS, Windows and Unix). Nothing at all
// when the file is not a zip that can be read so: a damaged directory, another format.
ArchiveIndex readZipDirectory(const QString& path);
