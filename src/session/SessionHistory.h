#pragma once

#include "session/SessionTabEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QSettings;

// The history of recent sessions, oldest first, as the main window keeps it and the shell
// settings store holds it (the array "sessions"). History entries carry no options.

// The most entries kept after an append; a loaded history is taken whole.
inline constexpr int kMaxSessionHistory = 100;

// Whether `entry` is the run of that type on those paths (exact comparison; the name does not
// count).
bool isSameRun(const SessionTabEntry& entry, const QString& type, const QString& leftPath, const QString& rightPath,
               const QString& basePath);

// Appends a session recorded at `when`, unless the newest entry already has the same type and
// paths (exact comparison; the name does not count): a run repeated in place is listed once.
// Drops the oldest entries beyond kMaxSessionHistory. True when an entry was added.
bool appendToSessionHistory(QList<SessionTabEntry>* history, const QString& type, const QString& name,
                            const QString& leftPath, const QString& rightPath, const QString& basePath,
                            const QDateTime& when);

// The list to write when this process holds `ours`, last read or wrote `baseline`, and the store
// now holds `stored`: the entries another window added meanwhile are kept beside ours, in time
// order (the oldest dropped beyond kMaxSessionHistory), while the entries this one removed or
// renamed since stay as it has them. `othersAdded` (when given) says whether any was kept so.
QList<SessionTabEntry> mergedSessionHistory(const QList<SessionTabEntry>& ours, const QList<SessionTabEntry>& baseline,
                                            const QList<SessionTabEntry>& stored, bool* othersAdded = nullptr);

// Writes the whole list to the "sessions" array of the shell store, element 0 the oldest. False,
// with the reason in `error`, when the store could not be written.
bool storeSessionHistory(const QList<SessionTabEntry>& history, QString* error = nullptr);
// A window's write of its history: the store read, `*ours` merged with it (mergedSessionHistory
// against `baseline`) and the result written, as one step under a lock beside the store, so that
// two windows writing at once never lose each other's entries. `*ours` becomes the merged list
// (also when the write fails: it is written again next time); left as it was when the lock could
// not be had. False, with the reason in `error`, when nothing was written.
bool saveSessionHistory(QList<SessionTabEntry>* ours, const QList<SessionTabEntry>& baseline,
                        bool* othersAdded = nullptr, QString* error = nullptr);
// The stored list as it is: no limit, no repeat rule, no check of the type. Empty when missing.
// In a store cut short, an entry without a type (what is left of the one the cut went through) is
// dropped.
// The entries are those the store holds; its count line decides only where it names entries that
// are there (a store cut short, or with a count a crash or a hand edit broke, is read entry by
// entry), so no count can make this read more than the store holds.
QList<SessionTabEntry> storedSessionHistory();
// Why the count of the history in `store` (the shell store) cannot be trusted: missing while
// entries are there, not a number, or past the entries there. Empty when it holds.
QString sessionHistoryDamage(QSettings& store);
