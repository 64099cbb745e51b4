#pragma once

#include <QString>

#include <optional>

// Whether a name stored in the zip archive at `path` holds a line end, read from the archive's
// central directory (its list of names at the end, a few bytes a member) without the archive
// programs. Nothing when the file is not a zip that can be read so: a prefix before the archive
// (a self-extracting one), a damaged directory, another format.
std::optional<bool> zipNamesHoldLineEnds(const QString& path);
