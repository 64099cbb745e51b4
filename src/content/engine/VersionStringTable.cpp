#include "content/engine/VersionStringTable.h"

#include "core/ByteFields.h"

namespace {

// Entry length, value length and type.
constexpr qint64 kEntryHeaderBytes = 6;

// Entries and their values start on 32-bit boundaries, counted from the table's start.
qint64 alignUp4(qint64 offset)
{
    return (offset + 3) & ~qint64(3);
}

QString utf16Text(const ByteFields& bytes, qint64 start, qint64 units)
{
    QString text;
    text.reserve(units);
    for (qint64 i = 0; i < units; ++i)
        text.append(QChar(bytes.le16(start + 2 * i)));
    return text;
}

} // namespace

void readVersionStringTable(const QByteArray& table, QStringList* keys, QMap<QString, QString>* strings)
{
    const ByteFields bytes(table);
    const qint64 end = bytes.size();
    qint64 entry = 0;
    while (entry <= end - kEntryHeaderBytes) {
        const qint64 entryLength = bytes.le16(entry);
        if (entryLength == 0 || entryLength > end - entry)
            break;
        const qint64 valueLength = bytes.le16(entry + 2);

        const qint64 maxKeyUnits = (end - entry - kEntryHeaderBytes) / 2;
        qint64 keyUnits = 0;
        while (keyUnits < maxKeyUnits && bytes.le16(entry + kEntryHeaderBytes + 2 * keyUnits) != 0)
            ++keyUnits;
        const QString key = utf16Text(bytes, entry + kEntryHeaderBytes, keyUnits).trimmed();

        // A value that would start past its entry's end has no units available and is empty.
        const qint64 valueStart = entry + alignUp4(kEntryHeaderBytes + 2 * (keyUnits + 1));
        const qint64 available = qMax(qint64(0), (entry + entryLength - valueStart) / 2);
        const qint64 units = qBound(qint64(0), valueLength > 0 ? valueLength - 1 : available, available);
        const QString value = units > 0 ? utf16Text(bytes, valueStart, units).trimmed() : QString();

        if (!key.isEmpty() && !strings->contains(key)) {
            keys->append(key);
            strings->insert(key, value);
        }
        entry = alignUp4(entry + entryLength);
    }
}
