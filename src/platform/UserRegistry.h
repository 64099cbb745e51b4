#pragma once

#include <QString>

// The current user's registry hive (HKEY_CURRENT_USER), for string values only. Key paths are
// written as Windows writes them ("Software\Classes\*\shell\Verb") and compared without regard to
// case, as Windows does. An empty value name stands for the key's default value.
//
// On Windows this is the real hive. Elsewhere it is HKEY_CURRENT_USER of the registry backend's
// store (JsonRegistryBackend.h), the one the registry compare reads, so that what the program
// registers for the user can be written, read back, removed and compared the same way on every
// system. A store file that cannot be read as ours is left alone: reads find nothing in it and
// writes fail, so nothing the user had is lost.

// Creates the key (and the keys above it) when missing and sets the value; true when written.
// On failure `error`, when given, gets the system's reason (empty when it gave none).
bool setUserRegistryString(const QString& key, const QString& valueName, const QString& data,
                           QString* error = nullptr);
// The value's data; false when the key or the value is missing.
bool readUserRegistryString(const QString& key, const QString& valueName, QString* data);
bool userRegistryKeyExists(const QString& key);
// Removes the key with its values and every key below it. A missing key is not a failure.
bool deleteUserRegistryTree(const QString& key);

// The file that stands for the hive outside Windows: the registry store.
QString userRegistryStorePath();
