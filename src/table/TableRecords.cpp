#include "table/TableRecords.h"

#include "table/CellBytes.h"

TableRecords::TableRecords()
    : m_fieldStart{0}, m_recordFirstField{0}
{
}

TableRecords::TableRecords(QByteArray bytes, QList<quint32> fieldStart, QList<quint32> recordFirstField)
    : m_bytes(std::move(bytes)), m_fieldStart(std::move(fieldStart)), m_recordFirstField(std::move(recordFirstField))
{
}

TableRecords TableRecords::fromList(const QList<QStringList>& records)
{
    TableRecords table;
    for (const QStringList& record : records) {
        for (const QString& field : record) {
            table.m_bytes += cellBytes(field);
            table.m_bytes += kFieldSeparator;
            table.m_fieldStart.append(quint32(table.m_bytes.size()));
        }
        table.m_recordFirstField.append(quint32(table.m_fieldStart.size() - 1));
    }
    return table;
}

QList<QStringList> TableRecords::toList() const
{
    QList<QStringList> records;
    records.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        records.append(record(i));
    return records;
}

QString TableRecords::field(qsizetype record, int column) const
{
    return cellText(fieldBytes(record, column));
}

QByteArrayView TableRecords::joined(qsizetype record) const
{
    const qsizetype first = m_recordFirstField.at(record);
    const qsizetype end = m_recordFirstField.at(record + 1);
    if (first == end)
        return QByteArrayView();
    const qsizetype start = m_fieldStart.at(first);
    return QByteArrayView(m_bytes).sliced(start, m_fieldStart.at(end) - 1 - start);
}

QStringList TableRecords::record(qsizetype record) const
{
    QStringList fields;
    const int count = fieldCount(record);
    fields.reserve(count);
    for (int c = 0; c < count; ++c)
        fields.append(field(record, c));
    return fields;
}
