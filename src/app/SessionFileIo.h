#pragma once

#include "core/WholeFile.h"
#include "session/SessionTabEntry.h"

#include <QJsonObject>
#include <QString>

// Reading and writing the JSON files of sessions and workspaces, without any window.

enum class SessionFileRead { Read, Missing, Unreadable, NotAnObject, Refused };

// A session holds a few paths and options, a workspace a hundred history entries and the open
// tabs: a few hundred kilobytes at most. Far less than a window can spare, and a file beyond it
// is no session or workspace of ours.
inline constexpr qint64 kSessionFileSizeLimit = 64 * 1024 * 1024;

// What reading a session file found, whole, so that it can be read on another thread and acted
// on in the window's.
struct SessionFileReadout {
    SessionFileRead result = SessionFileRead::Missing;
    SessionTabEntry record;
    QString why;
};
// Reads a session file into `record` (its timestamp as the file says, usually ignored). Refused,
// with the reason in `why`, for a file without a type or with a member of the wrong type;
// Unreadable, with the reason in `why`, for one that is not read at all; Missing, with the
// system's reason ("No such file or directory") in `why`, for one that is not there; NotAnObject,
// with why its bytes hold none in `why`.
SessionFileReadout readSessionFile(const QString& path);

// The top-level object of a JSON file, opened by its name's bytes (a name that is not UTF-8
// included); false when the file cannot be read (`refusal` says why) or holds no object, also
// when it is cut short; then `damage`, when given, says why its bytes hold no object, or why the
// file is not read (for a missing one, the system's reason). Only a regular file up to
// kSessionFileSizeLimit is read.
bool readJsonObjectFile(const QString& path, QJsonObject* object, FileRefusal* refusal, QString* damage = nullptr);

// What readJsonObjectFile found, whole, as SessionFileReadout is for a session file.
struct JsonFileReadout {
    bool read = false;
    QJsonObject object;
    FileRefusal refusal;
    QString damage;
};
JsonFileReadout readJsonObjectFileReadout(const QString& path);

// What the user is told of a session or workspace file whose bytes hold no object: `lead` (which
// kind of file it is not), why (`damage`), and where a copy of it is kept beside it.
QString damagedJsonFileText(const QString& lead, const QString& path, const QString& damage);

// Writes the object as indented JSON through the safe writer: on failure the old file stays and
// `error` gets the reason.
bool writeJsonFile(const QString& path, const QJsonObject& object, QString* error);

// `path` with `extension` (".x") appended unless it already ends with it in any case.
QString withFileExtension(const QString& path, const QString& extension);
