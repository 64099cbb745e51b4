#pragma once

#include <QDateTime>

#include <limits>

// A modification time as milliseconds since the epoch, as listings and rows keep it: turning one
// into local time costs a look at the system's time zone, so that waits until it is shown.

// The modification time of an entry that has none (it does not exist).
inline constexpr qint64 kNoModifiedTime = std::numeric_limits<qint64>::min();

// Local time; invalid for kNoModifiedTime.
inline QDateTime localModifiedTime(qint64 modifiedMs)
{
    return modifiedMs == kNoModifiedTime ? QDateTime() : QDateTime::fromMSecsSinceEpoch(modifiedMs, Qt::LocalTime);
}

// kNoModifiedTime for an invalid date-time.
inline qint64 modifiedTimeMs(const QDateTime& time)
{
    return time.isValid() ? time.toMSecsSinceEpoch() : kNoModifiedTime;
}
