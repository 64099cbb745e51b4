/*
 * Gives the fixed Windows paths of 7z.exe, and an empty list elsewhere.
 */
#include "platform/SevenZipInstall.h"

QStringList sevenZipInstallPaths()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("C:/Program Files/7-Zip/7z.exe"), QStringLiteral("C:/Program Files (x86)/7-Zip/7z.exe")};
#else
    return {};
#endif
}
