#pragma once

#include <QByteArrayView>
#include <QList>

// Reads what `wc -c -- name...` reports: a line per file it could read, in the order given,
// "<blanks><size><blank><name>", the name as given, or shell-quoted by GNU wc when it holds a
// line end or another control character; for more than one name a total line follows. Each name
// is matched whole, so that no name can make up another's line.

// The size of each of `names` in `report`, in their order; -1 for a name wc left out (it could
// not be read, or is gone).
QList<qint64> wcReportedSizes(QByteArrayView report, const QList<QByteArrayView>& names);
