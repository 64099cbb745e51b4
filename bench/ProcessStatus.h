#pragma once

#include <QByteArray>
#include <QDir>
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

// Starts the peak resident size ("VmHWM") afresh from the current one, so that the peak of one
// stage can be told from that of the stages before it; false where the system cannot.
inline bool resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The system's load averages over 1, 5 and 15 minutes ("2.10 3.50 4.00"), to print beside
// figures measured on a shared machine.
inline QString loadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? QString::fromLatin1(load.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("unknown");
}

// The threads the process runs now, to see a worker end after its tool has gone.
inline int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}
