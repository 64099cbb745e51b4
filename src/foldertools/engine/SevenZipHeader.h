#pragma once

#include "foldertools/engine/ArchiveListing.h"

#include <QString>

#include <optional>

// The 7z archive at `path` as its own header tells it, unpacked where it is packed with LZMA, as
// 7-Zip packs it. Its members, as 7-Zip would list them, many times faster, except where 7-Zip
// might show a name otherwise than as stored (control characters, a backslash) or the archive
// holds deletions for an update. Nothing at all when the file is not a 7z archive whose header can
// be read so: another format, an encrypted or damaged header, a coder other than LZMA.
ArchiveIndex readSevenZipHeader(const QString& path);
