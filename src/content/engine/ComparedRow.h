#pragma once

#include "core/CountText.h"
#include "core/Side.h"
#include "core/Translate.h"

#include <QList>
#include <QLocale>
#include <QString>

// One compared property of the content tools that show two files' properties side by side: the
// group it is shown under, its name and the two files' values.
struct ComparedRow
{
    QString group;
    QString name;
    PerSide<QString> values;
    QString groupIcon; // the resource path of the group's icon; empty for none
};

// How many rows differ between the two sides (exact comparison).
inline int differingRowCount(const QList<ComparedRow>& rows)
{
    int count = 0;
    for (const ComparedRow& row : rows) {
        if (row.values[Side::Left] != row.values[Side::Right])
            ++count;
    }
    return count;
}

// A file's size in bytes, grouped by the user's locale: a row of it differs whenever the sizes do,
// which a size rounded to a unit hides.
inline QString exactByteCount(qint64 bytes)
{
    return countText(bytes, QT_TRANSLATE_NOOP("Ombrelayne", "%L1 byte"), QT_TRANSLATE_NOOP("Ombrelayne", "%L1 bytes"));
}

// Bytes too many or too binary to show, by their count and digest: two such values differ
// whenever their bytes do.
inline QString byteDigestText(qint64 bytes, const QByteArray& sha256)
{
    return trText("%1, SHA-256 %2").arg(exactByteCount(bytes), QString::fromLatin1(sha256.toHex()));
}
