#pragma once

#include "core/ToolTable.h"

#include <QString>

#include <optional>
#include <vector>

class PallatornCompare;
class QWidget;
class ToolTab;
struct SessionTabEntry;

// What a reopened session's record must hold besides its type for its tool to open.
enum class RecordNeeds { Nothing, LeftPath, BasePath };

// How a tool's tab is tagged with its session.
enum class TabTagging {
    // Registered: tagged with its type, and its finished runs recorded in the history.
    Register,
    // Tagged alone, a reopened session at once with the record's paths: the tool's runs are
    // recorded elsewhere or not at all, so no finished run tags it.
    RecordPaths,
    // Registered, and a reopened session tagged with the record's left path at once, since the
    // tool opens it at once.
    RegisterWithLeftPath,
};

// What a path given with a tool's command-line mode must be where it exists.
enum class ModePathKind { Any, Files, Folders };

// What a tool's command-line mode does with one path.
enum class OnePath {
    // The path waits for its pair, as the file manager's left side does: a path given with no
    // mode, or with one that takes two paths (which refuses it first).
    Waits,
    // Opened as two paths, the second empty.
    AsPair,
    // A tab titled with the path's file name.
    NamedTab,
    // Opens as a reopened session titled onePathTitle with the folder's name.
    FolderRecord,
    // The same with the file's name.
    FileRecord,
};

// Which two paths given with no mode of their own a tool opens: the pairing of the file manager's
// verbs, and the command line without a mode.
enum class AutoPair { Never, TwoFolders, Otherwise };

// Everything the main window knows of one kind of tool besides what the tool tells through its
// ToolTab and what the tool table (core/ToolTable.h) holds of it (keyword and pictures): how it
// is made and wired, its titles, where it shows on the Home page, in the menus and in the session
// tree, and its mode on the command line. One entry per tool in ToolKinds.cpp.
struct ToolKind {
    ToolId id = ToolId::Home;
    const char* keyword = nullptr; // the session type keyword, its entry's in the tool table
    QWidget* (*create)() = nullptr;
    // Connects the tool's title requests, unless its tab keeps the title it was given, and its
    // requests to open further tabs; made before the tool is put into its tab.
    void (*wire)(QWidget* tool, PallatornCompare* window) = nullptr;
    // The title of a tab made by the New command (translated); %1 is the tab's number.
    const char* newTitle = nullptr;
    // The title of a reopened session that has no name (translated); null: the record's name,
    // even an empty one.
    const char* unnamedTitle = nullptr;
    RecordNeeds needs = RecordNeeds::LeftPath;
    TabTagging tagging = TabTagging::Register;
    // Its name on its Home tile and in the session tree's New items (translated); null: no tile
    // and no New item.
    const char* label = nullptr;
    // Its Home tile's place, ascending; the six first tiles are the large ones. 0: no tile.
    int tilePlace = 0;
    // Its entry in the New session submenu (translated, with its accelerator) and the entry's icon
    // (a file name under ":/icons/24/"); null: not on that menu.
    const char* menuText = nullptr;
    const char* menuIcon = nullptr;
    // Places in the New session submenu and in the Tools menu, ascending; a separator parts two
    // entries whose tens differ. 0: not on that menu.
    int menuPlace = 0;
    int toolsMenuPlace = 0;
    // Its entry in the Tools menu (translated) and the tool-bar icon shown there (toolbarIcon), if
    // any.
    const char* toolsMenuText = nullptr;
    std::optional<ToolId> toolsMenuIcon;
    // Its runs of two folders are recorded when they start, by the window.
    bool recordsRunStart = false;
    // Its mode on the command line: the flag without its dashes, and its help (translated); null:
    // no mode of its own.
    const char* flag = nullptr;
    const char* flagHelp = nullptr;
    // Its flag's place in the help, ascending; places below kFlagsAfterSides come before the
    // report and side options, the others after them.
    int flagPlace = 0;
    // The title of the tab its mode opens on two paths; null where its mode takes one path.
    QString (*pairTitle)(const QString& left, const QString& right) = nullptr;
    // What its mode opens for the first of two paths, as the git compare takes a file for the
    // repository it is in; null: the path itself. Nothing, and the tool stays empty, where the
    // path cannot stand for anything it opens.
    std::optional<QString> (*pairLeftPath)(const QString& left) = nullptr;
    OnePath onePath = OnePath::Waits;
    const char* onePathTitle = nullptr; // translated; %1 is the name
    // How many paths its mode opens at most (none opens the tool empty; a lone path of a pair is
    // kept as the left side for a later right one), and what they must be; any other count or
    // kind is refused (app/ModePaths.h).
    int mostPaths = 2;
    ModePathKind pathKind = ModePathKind::Any;
    AutoPair autoPair = AutoPair::Never;
    // Its records hold a base path beside the two sides, which the user may edit.
    bool recordHasBase = false;
    // It writes the HTML report that --report asks for; a report asked of any other tool is
    // refused on the terminal.
    bool writesReport = false;
};

inline constexpr int kFlagsAfterSides = 100;

// Whether the record holds what the tool needs to reopen it.
bool recordSuitsKind(const ToolKind& kind, const SessionTabEntry& record);
// What the record lacks for the tool to reopen it (untranslated, for trText); null when it
// suits the tool.
const char* recordLacksForKind(const ToolKind& kind, const SessionTabEntry& record);
// Tags a tool tab just opened as its kind's tabs are tagged, with the paths it opened on.
void tagToolTab(const ToolKind& kind, PallatornCompare* window, QWidget* tab, const QString& left,
                const QString& right);
// Opens what the tool's mode opens for one path given alone (its onePath rule), once the mode has
// not refused it (app/ModePaths.h); a path given with no tool's mode (null) waits for its pair.
void openOnePath(const ToolKind* kind, PallatornCompare* window, const QString& path);

// Every tool, in the order of the session tree's New items.
const std::vector<ToolKind>& toolKinds();

// The tools that have a place of that kind (a member such as &ToolKind::tilePlace), in the
// places' order.
std::vector<const ToolKind*> toolKindsByPlace(int ToolKind::*place);

// The entry of a session type keyword; null for a word that names no tool.
const ToolKind* toolKindOf(const QString& keyword);
// The entry of a command-line argument that is a tool's mode flag (its flag after two dashes);
// null for any other argument.
const ToolKind* toolKindOfFlag(const QString& argument);

// The tool that opens two paths given with no mode: two folders or anything else.
const ToolKind& autoPairKind(bool twoFolders);

// The tool in a tab, as the window knows it; null for a widget that is no tool.
ToolTab* toolTabOf(QWidget* widget);
