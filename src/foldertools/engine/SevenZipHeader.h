#pragma once

#include <QString>

#include <optional>

// Whether a name stored in the 7z archive at `path` holds a line end, read from the archive's
// own header (unpacked where it is packed with LZMA, as 7-Zip packs it) without the archive
// programs. Nothing when the file is not a 7z archive whose header can be read so: another
// format, an encrypted or damaged header, a coder other than LZMA.
std::optional<bool> sevenZipNamesHoldLineEnds(const QString& path);
