#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Kilobytes of one /proc/self/status line ("VmHWM" is the peak resident size, "VmRSS" the
// current one, "RssAnon" the anonymous part); -1 where the system has no such line.
inline qint64 statusKiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}
