#pragma once

#include <QString>

class QWidget;
struct SessionTabEntry;

// Sets "sq_session_type", "sq_left", "sq_right" and "sq_base" of `tab`; nothing for a null tab.
// The only writer of these properties.
void setTabSessionProperties(QWidget* tab, const QString& type, const QString& left, const QString& right,
                             const QString& base);

// Puts the record's paths into a tool of the record's type and starts it, as a restored session
// does; nothing for a type that names no tool.
void fillAndStartTool(QWidget* tool, const SessionTabEntry& record);
