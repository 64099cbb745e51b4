#include "table/TableRecords.h"

TableRecords::TableRecords()
    : m_fieldStart{0}, m_recordFirstField{0}
{
}

TableRecords TableRecords::fromList(const QList<QStringList>& records)
{
    TableRecords table;
    for (const QStringList& record : records) {
        for (const QString& field : record) {
            table.appendToField(field);
            table.endField();
        }
        table.endRecord();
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

QStringView TableRecords::joined(qsizetype record) const
{
    const qsizetype first = m_recordFirstField.at(record);
    const qsizetype end = m_recordFirstField.at(record + 1);
    if (first == end)
        return QStringView();
    const qsizetype start = m_fieldStart.at(first);
    return QStringView(m_text).sliced(start, m_fieldStart.at(end) - 1 - start);
}

QStringList TableRecords::record(qsizetype record) const
{
    QStringList fields;
    const int count = fieldCount(record);
    fields.reserve(count);
    for (int c = 0; c < count; ++c)
        fields.append(field(record, c).toString());
    return fields;
}
