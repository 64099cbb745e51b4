/*
 * Compares calendar dates, not elapsed hours: 23:59 is "Yesterday" two minutes later, and a future
 * day shows as its date.
 */
#include "app/SessionTreeDays.h"

#include "core/Translate.h"

QString sessionDayLabel(const QDateTime& stamp, const QDate& today)
{
    if (!stamp.isValid())
        return QString();
    const QDate day = stamp.date();
    if (day == today)
        return trText("Today");
    if (day == today.addDays(-1))
        return trText("Yesterday");
    return day.toString(QStringLiteral("yyyy/M/d"));
}
