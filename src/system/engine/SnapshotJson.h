#pragma once

#include <QHash>
#include <QJsonDocument>
#include <QString>

// The file side the snapshot formats share: every format is one UTF-8 JSON document.

// Reads the file's document; a content that is not JSON gives a null document and success, so
// each format decides what to say of it. Fails only when the file cannot be opened ("Cannot
// open: %1").
bool readJsonFile(const QString& path, QJsonDocument* document, QString* error);

// Writes the document, indented, through the program's safe writer: a failure leaves the old
// file as it was and puts `failure` and the system's reason in the error text. An owner-only file is readable by no one
// else at any moment, for files that hold secrets.
enum class FileAccess { Default, OwnerOnly };
bool writeJsonFile(const QString& path, const QJsonDocument& document, const QString& failure,
                   QString* error, FileAccess access = FileAccess::Default);

// Whether every member of the object is a text, as in every snapshot this program writes.
bool holdsOnlyText(const QJsonObject& object);

// The formats that map names to texts: one member per entry. A file that opens but holds no JSON
// object, or one with a value that is not a text, fails with `invalid`; on failure the target
// keeps its content.
bool loadStringMapFile(const QString& path, QHash<QString, QString>* target, const QString& invalid,
                       QString* error);
QJsonObject objectOfStrings(const QHash<QString, QString>& entries);
