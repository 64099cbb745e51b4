#pragma once

#include "core/WholeFile.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

// A store that may not be read at all: not a regular file of this account (a folder, a named pipe,
// a link to a device or to a file of another account, a link to nothing), unreadable, or larger
// than any store of ours. It is moved aside before any settings object opens it, and the
// program starts with its defaults.
struct RefusedStore
{
    QString path;
    FileRefusal refusal;
    QString setAsideAs; // empty when it could not be moved, with the reason in moveError
    QString moveError;
};

// Looks at every file the settings reader would open, before anything opens one, and moves each
// refused one aside. When one cannot be moved, every store of this run is kept in a temporary
// folder instead, so that nothing opens it. Needs no translation yet: called before the language
// is read from the stores.
QList<RefusedStore> setAsideRefusedStores();
// The notice for the user, in the interface's language.
QString refusedStoreText(const RefusedStore& store);

// The stores hold every path the user compared: each is made owner-only (an empty one is made
// when there is none yet, so that the settings writer, which keeps a file's rights, never makes
// it readable by others), and so are the folders made for them.
void keepStoresPrivate();

// Looks at the program's settings stores before a start writes anything to them: each one found
// damaged (bytes that do not parse, a value of the wrong type or out of range, a session history
// whose count is broken) is copied aside first. Returns one notice per damaged store, for the
// window to show until the user has read it.
QStringList keepDamagedSettingsStores();

// A store is written to a new file beside it ("PallatornCompare.conf.Xy12Ab") that then takes its
// place; a start killed in between leaves that file behind. Removes those of the program's two
// stores that are this account's and older than a write takes, so that one another window is
// writing right now is left alone. Nothing else in the folder is touched.
void removeLeftTemporaryStores();
void removeLeftTemporaryStoresOf(const QString& store, const QDateTime& now);
