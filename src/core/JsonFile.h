#pragma once

#include <QJsonDocument>
#include <QString>

// The file side of the program's JSON formats (snapshots of folders, the environment, services
// and startup items): one UTF-8 JSON document per file.

// A snapshot of a folder of a few million entries stays below this; the document parsed from a
// larger file would not fit in the memory a window can spare.
inline constexpr qint64 kJsonFileSizeLimit = 512 * 1024 * 1024;

// Reads the file's document; a content that is not JSON gives a null document and success, so
// each format decides what to say of it. Fails only when the file cannot be opened ("Cannot
// open: %1 (%2)", with the system's reason), or is no regular file or larger than
// kJsonFileSizeLimit ("Cannot open %1: " and why).
bool readJsonFile(const QString& path, QJsonDocument* document, QString* error);

// Writes the document, indented, through the program's safe writer: a failure leaves the old
// file as it was and puts `failure` and the system's reason in the error text. An owner-only file
// is readable by no one else at any moment, for files that hold secrets.
enum class FileAccess { Default, OwnerOnly };
bool writeJsonFile(const QString& path, const QJsonDocument& document, const QString& failure,
                   QString* error, FileAccess access = FileAccess::Default);
