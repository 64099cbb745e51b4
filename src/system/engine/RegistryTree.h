#pragma once

#include "core/CancelFlag.h"
#include "platform/RegistryBackend.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// One walk of a key: every key that opened, by its path relative to the starting key (empty for
// the starting key itself, else the key names below it joined by backslashes), with its values in
// the registry's order. Keys that did not open are missing, with everything below them.
using RegistryTree = QMap<QString, QList<RegistryValue>>;

// Reads `subkey` below `root` and everything below it into `tree` (empty on entry), each key
// before its subkeys, subkeys in the registry's order. False when the root is null or the walk
// was cancelled (what was read so far stays in `tree`). A starting key that does not open reads as
// nothing at all.
bool readRegistryTree(RegistryKey root, const QString& subkey, RegistryTree* tree,
                      const CancelFlag* cancel = nullptr);
