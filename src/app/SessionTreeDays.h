#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The day group of a history entry in the session tree: "Today", "Yesterday" (translated) or the
// date as "yyyy/M/d"; empty for a null time stamp. `today` is given, never read from the clock.
QString sessionDayLabel(const QDateTime& stamp, const QDate& today);
