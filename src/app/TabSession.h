#pragma once

#include "session/SessionCapture.h"
#include "session/SessionTabEntry.h"

#include <QString>

class QWidget;

// Tool tabs as sessions. The main window tags every tool tab with four dynamic properties (its
// session type keyword and the three paths of its latest recorded run) and reads a tab back
// into a session record for session and workspace files.

// Set on a tab reopened from a session or workspace file until its first run is recorded: that
// run is already in the history the file brought.
inline constexpr char kReopenedRunProperty[] = "sq_reopened_run";

// Sets "sq_session_type", "sq_left", "sq_right" and "sq_base" of `tab`; nothing for a null tab.
// The only writer of these properties.
void setTabSessionProperties(QWidget* tab, const QString& type, const QString& left, const QString& right,
                             const QString& base);

// Fills the name, type, paths and (for the text and folder compares) options of `out` from a
// tool tab; never its timestamp. The type comes from the tab's property, else from the tool's
// kind; the paths from the tool's fields, else, when the tool shows no path at all, from the
// tab's properties. False when the type cannot be told (the record then holds only the name).
bool captureTabSession(QWidget* tab, const QString& name, SessionTabEntry* out);

// Puts the record's paths into a tool of the record's type and starts it, as a restored session
// does; nothing for a widget that is no tool.
void fillAndStartTool(QWidget* tool, const SessionTabEntry& record);
// Whether a session of this type can be reopened; a later version's type cannot.
bool isRestorableSessionType(const QString& type);
// Whether reopening the record opens a tab: its type is known and it holds the paths it needs.
bool sessionRecordOpensATab(const SessionTabEntry& record);
