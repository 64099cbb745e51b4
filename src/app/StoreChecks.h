#pragma once

#include <QStringList>

// Looks at the program's settings stores before a start writes anything to them: each one found
// damaged (bytes that do not parse, a value of the wrong type or out of range, a session history
// whose count is broken) is copied aside first. Returns one notice per damaged store, for the
// window to show until the user has read it.
QStringList keepDamagedSettingsStores();

// The same for the stores at the given files: the shell store (theme, language, history) and the
// tool store.
QStringList keepDamagedSettingsStoresAt(const QString& shellStore, const QString& toolStore);
