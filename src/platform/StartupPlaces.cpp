/*
 * Builds the list of XDG autostart folders from the environment, with the standard folders as
 * fallback, ordered so that later entries override earlier ones. With XDG_CONFIG_DIRS at "/a:/b"
 * the list is /b/autostart, /a/autostart, then the user's folder. Folders are listed whether or
 * not they exist.
 */
#include "platform/StartupPlaces.h"

#include <QDir>
#include <QStringList>

namespace {

// A variable set to an empty string counts as unset.
QString configFolderFromEnvironment(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fallback : value;
}

} // namespace

QList<StartupFolder> startupFolders()
{
    QList<StartupFolder> folders;
    // The first of $XDG_CONFIG_DIRS is the most important, so it is read last.
    const QStringList systemFolders =
        configFolderFromEnvironment("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (auto folder = systemFolders.crbegin(); folder != systemFolders.crend(); ++folder)
        folders.append({QStringLiteral("CommonStartup\\"), QDir(*folder).filePath(QStringLiteral("autostart"))});
    const QString userConfig =
        configFolderFromEnvironment("XDG_CONFIG_HOME", QDir::home().filePath(QStringLiteral(".config")));
    folders.append({QStringLiteral("Startup\\"), QDir(userConfig).filePath(QStringLiteral("autostart"))});
    return folders;
}
