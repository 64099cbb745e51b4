#pragma once

#include <QDateTime>
#include <QStringList>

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
