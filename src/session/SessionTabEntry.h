#pragma once

#include "core/ComparePaths.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// One session: which tool, which paths, which options. The element of the history, the content
// of a session file and the element of a workspace's lists; a plain value.
struct SessionTabEntry {
    QString name;     // the tab title at capture time, or the name the history or the user gave it
    QString type;     // a session type keyword; an entry without one is never opened
    ComparePaths paths; // what they mean depends on the type
    QJsonObject options; // empty for every type but "text" and "folder"
    QDateTime timestamp; // local time; null where nobody set it
};

// The JSON form of an entry. "version" is 2 when it carries options, 1 otherwise; "options" is
// left out when empty; the timestamp is local time to the second without zone, or "" when null.
QJsonObject sessionEntryToJson(const SessionTabEntry& entry);

// Reads an entry written by sessionEntryToJson into `entry`, by key: a missing member or one of
// another JSON type reads as empty; a timestamp that does not parse reads as null; "version" is
// not consulted. False, with `entry` untouched and `error` saying why, when the entry has no type.
bool sessionEntryFromJson(const QJsonObject& object, SessionTabEntry* entry, QString* error = nullptr);

// An entry of a name and up to three paths, the rest empty: a finished run as a tool reports it
// (the type and the time are the shell's).
inline SessionTabEntry pathsEntry(const QString& name, const QString& left, const QString& right = QString(),
                                  const QString& base = QString())
{
    SessionTabEntry entry;
    entry.name = name;
    entry.paths = {{left, right}, base};
    return entry;
}
