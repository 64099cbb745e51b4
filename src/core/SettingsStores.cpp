/*
 * Works out the paths of the per-user settings files and can move them, together with QSettings'
 * own user scope, to another folder.
 */
#include "core/SettingsStores.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

QString& redirectedFolder()
{
    // Built on first call, so it is usable during static initialisation; empty means the standard
    // location applies.
    static QString folder;
    return folder;
}

// Where the settings reader keeps this account's stores on a desktop that follows the XDG rules.
QString userStoreFolder()
{
    const QString folder = redirectedFolder().isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        : redirectedFolder();
    return folder + QLatin1Char('/');
}

} // namespace

QString settingsStorePath(const char* name)
{
    const QString store = QString::fromLatin1(name);
    return userStoreFolder() + store + QLatin1Char('/') + store + QStringLiteral(".conf");
}

QStringList settingsStoreFiles(const char* name)
{
    // For "app" under /tmp/x: /tmp/x/app/app.conf, then /tmp/x/app.conf.
    return {settingsStorePath(name), userStoreFolder() + QString::fromLatin1(name) + QStringLiteral(".conf")};
}

void redirectSettingsStores(const QString& folder)
{
    redirectedFolder() = folder;
    // QSettings objects that already exist keep their old path, so redirect before creating one.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, folder);
}
