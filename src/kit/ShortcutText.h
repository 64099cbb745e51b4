#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// The keys that run a command, named as the platform names them and in the interface language
// (Qt's own translations hold the names of the modifier keys): "F8, Alt+Down".
QString keyNames(const QList<QKeySequence>& keys);
// A command's name with its keys, as a tool tip shows it: "Next difference (F8, Alt+Down)".
QString withShortcuts(const QString& text, const QList<QKeySequence>& keys);
// A menu entry's text that shows the keys in the menu's shortcut column without binding them, for
// a command whose keys are bound elsewhere: a second binding would make both ambiguous.
QString menuTextNamingKeys(const QString& text, const QList<QKeySequence>& keys);
