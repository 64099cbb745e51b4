/*
 * Builds the compact table and finds records and fields in it again. The two per-record lists hold
 * one entry more than there are records, so record i always lies between entries i and i + 1, the
 * last one included. Where m_fieldStart is filled, a field is looked up directly; where it is
 * empty, FieldWalk searches for the separators.
 */
#include "table/TableRecords.h"

#include "table/CellBytes.h"

#include <cstring>

// Even an empty table needs the closing entry: size() is then 1 - 1 = 0.
TableRecords::TableRecords()
    : m_recordStart{0}, m_recordFirstField{0}
{
}

TableRecords::TableRecords(QByteArray bytes, QList<quint32> recordStart, QList<quint32> recordFirstField,
                           QList<quint32> fieldStart)
    : m_bytes(std::move(bytes)),
      m_recordStart(std::move(recordStart)),
      m_recordFirstField(std::move(recordFirstField)),
      m_fieldStart(std::move(fieldStart))
{
}

// Records (a, bc) and (d) take 7 bytes with their separators. The record starts become 0, 5, 7,
// the first fields 0, 2, 3 and the field starts 0, 2, 5, 7.
TableRecords TableRecords::fromList(const QList<QStringList>& records)
{
    QByteArray bytes;
    QList<quint32> recordStart{0};
    QList<quint32> recordFirstField{0};
    QList<quint32> fieldStart{0};
    for (const QStringList& record : records) {
        for (const QString& field : record) {
            bytes += cellBytes(field);
            bytes += kFieldSeparator;
            fieldStart.append(quint32(bytes.size()));
        }
        recordStart.append(quint32(bytes.size()));
        recordFirstField.append(quint32(fieldStart.size() - 1));
    }
    // One separator was added per field, so an equal count means no field holds one itself and the
    // field starts can be dropped.
    if (bytes.count(kFieldSeparator) == fieldStart.size() - 1)
        fieldStart.clear();
    return TableRecords(std::move(bytes), std::move(recordStart), std::move(recordFirstField), std::move(fieldStart));
}

QList<QStringList> TableRecords::toList() const
{
    QList<QStringList> records;
    records.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        records.append(record(i));
    return records;
}

QByteArrayView TableRecords::fieldBytes(qsizetype record, int column) const
{
    // Without this check a column past the end could reach into the next record.
    if (column >= fieldCount(record))
        return QByteArrayView();
    if (!m_fieldStart.isEmpty()) {
        const qsizetype index = m_recordFirstField.at(record) + column;
        const qsizetype start = m_fieldStart.at(index);
        // The 1 taken off leaves out the separator: with starts 2 and 5 the field is 2 bytes long.
        return QByteArrayView(m_bytes).sliced(start, m_fieldStart.at(index + 1) - 1 - start);
    }
    FieldWalk walk(*this, record);
    for (int c = 0; c < column; ++c)
        walk.next();
    return walk.next();
}

QString TableRecords::field(qsizetype record, int column) const
{
    return cellText(fieldBytes(record, column));
}

QByteArrayView TableRecords::joined(qsizetype record) const
{
    const qsizetype start = m_recordStart.at(record);
    const qsizetype end = m_recordStart.at(record + 1);
    // A record without fields has no last separator to take off; its length would come out as -1.
    return start == end ? QByteArrayView() : QByteArrayView(m_bytes).sliced(start, end - 1 - start);
}

QStringList TableRecords::record(qsizetype record) const
{
    const int count = fieldCount(record);
    QStringList fields;
    fields.reserve(count);
    FieldWalk walk(*this, record);
    for (int c = 0; c < count; ++c)
        fields.append(cellText(walk.next()));
    return fields;
}

// The walk refers to the table and its views point into the table's bytes, so the table must
// outlive both.
TableRecords::FieldWalk::FieldWalk(const TableRecords& records, qsizetype record)
    : m_records(records),
      m_field(records.m_recordFirstField.at(record)),
      m_endField(records.m_recordFirstField.at(record + 1)),
      m_at(records.m_recordStart.at(record))
{
}

// Every field ends at its separator, inside the record.
QByteArrayView TableRecords::FieldWalk::next()
{
    // Also keeps the search below inside the record: while a field is left, its separator lies
    // ahead and memchr finds it.
    if (m_field == m_endField)
        return QByteArrayView();
    const char* const bytes = m_records.m_bytes.constData();
    // Kept starts must be used when present, since a search would stop at a separator that belongs
    // to the field.
    const qsizetype end = !m_records.m_fieldStart.isEmpty()
                              ? qsizetype(m_records.m_fieldStart.at(m_field + 1)) - 1
                              : static_cast<const char*>(std::memchr(bytes + m_at, kFieldSeparator,
                                                                     std::size_t(m_records.m_bytes.size() - m_at)))
                                    - bytes;
    const QByteArrayView field(bytes + m_at, end - m_at);
    m_at = end + 1;
    ++m_field;
    return field;
}
