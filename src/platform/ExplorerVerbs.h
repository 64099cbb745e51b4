#pragma once

#include <QString>

// The two context-menu verbs of every file and folder of the current user: one takes the item as
// the left side of a compare, one as the right side. Each starts the program with --as-left or
// --as-right and the item's path; a running instance takes the second start's arguments and
// pairs the two sides. Only the current user's registry is written, so no administrator rights
// are needed.
//
// Outside Windows the same keys and values go to the file-backed user registry (UserRegistry.h),
// and the verbs are made real for the desktop by a desktop entry and file-manager actions in the
// user's data folder (DesktopVerbFiles.h), written and removed together with the keys.

struct ExplorerVerb {
    const char* key;      // under HKEY_CURRENT_USER
    const char* label;    // fixed Chinese text (UTF-8), never translated
    const char* option;   // "--as-left" or "--as-right"
};

// The four verbs in the order they are written: files left and right, then folders.
constexpr int kExplorerVerbCount = 4;
const ExplorerVerb* explorerVerbTable();

// The verb's command: the quoted program path, the option and the quoted item placeholder.
QString explorerVerbCommand(const QString& programPath, const char* option);

// Writes every verb; true when every value was written. A program path that is not absolute is
// refused, because the verbs run it from wherever the file manager happens to be. On failure
// `error`, when given, gets the system's reason (empty when there is none to tell).
bool registerExplorerContextMenu(const QString& programPath, QString* error = nullptr);
// Removes every verb key with its subkeys, and exactly the files that registering wrote.
// Always true: what is already gone needs no removing.
bool unregisterExplorerContextMenu();
// True only when every verb is complete, so that a half-removed state is shown as off and is
// written whole by the next registration.
bool isExplorerContextMenuRegistered();
// Creates or opens the key under HKEY_CURRENT_USER and sets its default value; on failure
// `error`, when given, gets the system's reason.
bool setRegistryDefaultValue(const QString& subkey, const QString& value, QString* error = nullptr);
