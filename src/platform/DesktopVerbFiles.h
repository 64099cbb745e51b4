#pragma once

#include "core/Side.h"

#include <QString>
#include <QStringList>

// What makes the two context-menu verbs real on a freedesktop desktop: a desktop entry that
// names the program, and one file-manager action per side ("Compare as left side", "Compare as
// right side", in the FileManager-Actions format), all in the user's data folder.
//
// Each names the program by its absolute path and hands over the selected items through the
// field codes, one argument each; no shell ever reads the line. Every file carries a mark of
// ours, and only marked files are removed, so a file of the same name that the user made stays.
// The folders the writing made for them go with them when nothing else is left in them.

// Where the files go, the desktop entry first.
QStringList desktopVerbFilePaths();
// The text of the desktop entry and of the action of one side.
QByteArray desktopEntryText(const QString& programPath);
QByteArray fileManagerActionText(const QString& programPath, Side side);
// The program path as one quoted argument of an Exec line (quoting and escaping rules of the
// desktop entry format); empty for a path that no Exec line can hold.
QString desktopExecProgram(const QString& programPath);

// True when every file was written; on failure `error`, when given, gets what failed and why.
bool writeDesktopVerbFiles(const QString& programPath, QString* error = nullptr);
void removeDesktopVerbFiles();
// Every file is there and is ours.
bool desktopVerbFilesPresent();
