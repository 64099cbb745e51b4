#pragma once

#include <QString>
#include <QStringList>

// A most-recently-used list: `item` moves to the front (it appears once), and the list keeps at
// most `limit` entries. Header-only, so the Core-only stores can use it.
inline QStringList withRecentFirst(QStringList list, const QString& item, int limit)
{
    list.removeAll(item);
    list.prepend(item);
    while (list.size() > limit)
        list.removeLast();
    return list;
}
