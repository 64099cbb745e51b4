#include "core/RegularFile.h"

#include "core/Translate.h"

#include <QFileInfo>

QString nonRegularFileRefusal(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return QString();
    if (info.isDir())
        return trText("Not a file but a folder: %1").arg(path);
    return trText("Not a regular file (a device, pipe or socket), so it is not opened: %1").arg(path);
}

QString firstNonRegularFileRefusal(const QStringList& paths)
{
    for (const QString& path : paths) {
        QString refusal = nonRegularFileRefusal(path);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}
