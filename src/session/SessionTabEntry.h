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

// A name is a tab's title and a line of the history list: one far longer than either can show
// (a file may hold megabytes of it) is cut when read to this many characters, the last an
// ellipsis that says it was cut.
inline constexpr qsizetype kSessionNameMaxChars = 256;
// `name` as it is kept: whole up to kSessionNameMaxChars, else its start (never half a surrogate
// pair) and "…".
QString keptSessionName(const QString& name);

// The JSON form of an entry. "version" is 2 when it carries options, 1 otherwise; "options" is
// left out when empty; the timestamp is local time to the second without zone, or "" when null.
QJsonObject sessionEntryToJson(const SessionTabEntry& entry);

// Reads an entry written by sessionEntryToJson into `entry`, by key: a missing member or one of
// another JSON type reads as empty; a timestamp that does not parse reads as null; "version" is
// not consulted; the name is kept as keptSessionName makes it. False, with `entry` untouched and `error` saying why, when the entry has no type.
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
