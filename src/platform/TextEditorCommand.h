#pragma once

#include <QString>
#include <QStringList>

// A program to start, by its full path, with its arguments; never handed to a shell.
struct ProgramCall {
    QString program; // empty: nothing found to start
    QStringList arguments;
};

// How the "Text editor" entry opens `path` on a desktop without Notepad: in the editor VISUAL or
// EDITOR names (VISUAL first; only the value's first word, the program), run inside the desktop's
// terminal when it is one that draws in a terminal, since started alone it would have none to show
// in and end at once. With no editor named, or a terminal editor and no terminal found, the
// desktop's opener (xdg-open) opens the file in the desktop's own editor for its type.
ProgramCall textEditorCall(const QString& path);
