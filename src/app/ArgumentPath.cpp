/*
 * Frees command-line paths from later changes of the working folder.
 */
#include "app/ArgumentPath.h"

#include "core/FileSystemName.h"
#include "system/engine/RegistryPaths.h"

#include <QFileInfo>

QString argumentPath(const QString& argument, const QDir& folder)
{
    // Resolving an empty argument would yield the folder itself.
    if (argument.isEmpty())
        return argument;
    const QString absolute = QDir::cleanPath(folder.absoluteFilePath(argument));
    RegistryKey root = kNoRegistryKey;
    QString subkey;
    // The disk is asked only about text that parses as a registry root.
    if (parseRegistryRoot(argument, &root, &subkey) && !QFileInfo::exists(absolute))
        return argument;
    return absolute;
}

QDir currentArgumentFolder()
{
    return QDir(absoluteFileSystemPath(QStringLiteral(".")));
}
