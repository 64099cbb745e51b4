#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Reads the entries of one string table of a version resource (the bytes from its first entry to
// its end) into `keys` (in the order they first occur) and `strings` (the first value of each
// key). Keys and values are trimmed; an empty key is skipped, and an entry that is empty or runs
// past the table's end ends the walk. Reads nothing outside the bytes.
void readVersionStringTable(const QByteArray& table, QStringList* keys, QMap<QString, QString>* strings);
