#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <limits>

// The records of one delimited table, held compactly: every field's bytes (table/CellBytes) are
// stored in one array, each field followed by the unit separator U+001F, and only the start of
// each field and the first field of each record are kept beside it, in 32 bits. A table of
// millions of fields so costs three allocations instead of one per field, about the size of its
// file, and a record's fields joined by that separator (what the row matcher compares) are one
// slice of the bytes. Fields are decoded only when a text is asked for; bytes compare as their
// texts do. Copies share the storage.
class TableRecords
{
public:
    // The offsets are 32 bits: the bytes of all fields must stay below this.
    static constexpr qint64 kMaxBytes = std::numeric_limits<quint32>::max();
    // The separator after each field.
    static constexpr char kFieldSeparator = 0x1F;

    TableRecords();
    // The records as a parser made them: `bytes` holds every field followed by the separator;
    // `fieldStart` the start of every field in it, then where the next one would start;
    // `recordFirstField` the index of each record's first field, then that of the next record's.
    TableRecords(QByteArray bytes, QList<quint32> fieldStart, QList<quint32> recordFirstField);
    static TableRecords fromList(const QList<QStringList>& records);
    QList<QStringList> toList() const;

    qsizetype size() const { return m_recordFirstField.size() - 1; }
    bool isEmpty() const { return size() == 0; }
    int fieldCount(qsizetype record) const
    {
        return int(m_recordFirstField.at(record + 1) - m_recordFirstField.at(record));
    }
    // The bytes of field `column` of the record; empty where the record is shorter.
    QByteArrayView fieldBytes(qsizetype record, int column) const
    {
        if (column >= fieldCount(record))
            return QByteArrayView();
        const qsizetype index = m_recordFirstField.at(record) + column;
        const qsizetype start = m_fieldStart.at(index);
        return QByteArrayView(m_bytes).sliced(start, m_fieldStart.at(index + 1) - 1 - start);
    }
    QString field(qsizetype record, int column) const;
    // The bytes of the record's fields joined by the separator.
    QByteArrayView joined(qsizetype record) const;
    QStringList record(qsizetype record) const;
    // The bytes every field lies in.
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    QList<quint32> m_fieldStart;
    QList<quint32> m_recordFirstField;
};
