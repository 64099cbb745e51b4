#pragma once

#include <QString>

class PallatornCompare;
class QWidget;

// What the main window knows of one kind of tool tab: its session type keyword, how a tool of it
// is made, what a New tab of it is called and how it is wired to the window. One row per tool in
// ToolKinds.cpp.
struct ToolKind {
    const char* keyword;
    // The title of a tab made by the New command (translated); %1 is the tab's number.
    const char* newTitle;
    QWidget* (*create)();
    // Connects the tool's title requests, unless its tab keeps the title it was given, and its
    // requests to open further tabs.
    void (*wire)(QWidget* tool, PallatornCompare* window);
    // Whether a New tab is registered, so that its finished runs are recorded; the other kinds
    // are only tagged, since they record their runs elsewhere or not at all.
    bool registeredWhenNew;
};

// The row of a session type keyword; null for a word that names no tool.
const ToolKind* toolKindOf(const QString& keyword);

// The icon of a tool's Home tile (homeTileIcon), which its tabs show too.
int toolIconId(const QString& keyword);
