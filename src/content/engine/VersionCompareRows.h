#pragma once

#include "content/engine/ComparedRow.h"
#include "content/engine/VersionInfo.h"

// The rows of two files' version records, group by group in the order shown: the file size, the
// PE header, the fixed file information, the translation (twice: under "Translation" and
// "Changes"), the file date and the version strings (the well-known keys first, then every other
// key of either file).
QList<ComparedRow> versionCompareRows(const FileVersionInfo& left, const FileVersionInfo& right);

