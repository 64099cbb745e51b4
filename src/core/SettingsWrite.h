#pragma once

#include <QString>

class QSettings;

// A settings store keeps changes in memory, writes them to its file later and says nothing when
// that fails (a full disk, a file the user may not write): every change the user makes is written
// through here at once, so that one that is lost is reported where it was made, never shown as
// applied.

// Writes the store's changes to its file now. False, with the reason in `error`, when they could
// not be written.
bool commitSettings(QSettings& store, QString* error);
