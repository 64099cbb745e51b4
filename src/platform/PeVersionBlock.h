#pragma once

#include <QByteArray>
#include <QString>

// The version-information block of a PE file (EXE, DLL, SYS...), read from its resource section:
// the resource table is found through the optional header's data directory and mapped from its
// virtual address to the file through the section table; of the version resources (type
// RT_VERSION) the first name and of that the first language is taken. Empty when the file is not a
// regular file, is no PE image or has no version resource.
//
// This is what Windows' GetFileVersionInfoW gives, done from the file's own bytes, so that it runs
// anywhere. The file is untrusted: every offset, size and count is checked against what the file
// holds, the resource tree is walked to its fixed depth only, and no more is read than the block's
// own 16-bit length allows.
QByteArray versionBlockOfPeFile(const QString& path);
