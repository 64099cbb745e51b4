#pragma once

#include <QList>
#include <QString>

// Where this system keeps the items it starts when the user logs in. Here these are the XDG
// autostart folders: the user's ($XDG_CONFIG_HOME/autostart) under the prefix "Startup\" and the
// system's ($XDG_CONFIG_DIRS/autostart) under "CommonStartup\". There are no Run keys.
struct StartupFolder
{
    QString prefix;
    QString path;
};

// In reading order: where two folders hold an item of the same key, the later one wins, so the
// folder that takes precedence comes last.
QList<StartupFolder> startupFolders();
