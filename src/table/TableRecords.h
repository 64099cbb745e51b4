#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>

// The records of one delimited table, held compactly: every field's bytes (table/CellBytes) are
// stored in one array, each field followed by the unit separator U+001F, and only where each
// record starts and how many fields come before it are kept beside it, in 32 bits. A table of
// millions of fields so takes about the room of its file, and a record's fields joined by that
// separator (what the row matcher compares) are one slice of the bytes. A field is found by the
// separators before it in its record, but in a table whose fields hold the separator themselves,
// or whose records are very wide, where the start of every field is kept too. Fields are decoded
// only when a text is asked for; bytes compare as their texts do. Copies share the storage.
class TableRecords
{
public:
    // The offsets are 32 bits: the bytes of all fields must stay below this.
    static constexpr qint64 kMaxBytes = std::numeric_limits<quint32>::max();
    // The separator after each field.
    static constexpr char kFieldSeparator = 0x1F;

    TableRecords();
    // The records as a parser made them: `bytes` holds every field followed by the separator;
    // `recordStart` where each record starts in it, then its end; `recordFirstField` the number
    // of fields before each record, then the number of all; `fieldStart` either empty (no field
    // may then hold the separator) or where every field starts, then the end.
    TableRecords(QByteArray bytes, QList<quint32> recordStart, QList<quint32> recordFirstField,
                 QList<quint32> fieldStart);
    static TableRecords fromList(const QList<QStringList>& records);
    QList<QStringList> toList() const;

    qsizetype size() const { return m_recordFirstField.size() - 1; }
    bool isEmpty() const { return size() == 0; }
    int fieldCount(qsizetype record) const
    {
        return int(m_recordFirstField.at(record + 1) - m_recordFirstField.at(record));
    }
    // The bytes of field `column` of the record; empty where the record is shorter.
    QByteArrayView fieldBytes(qsizetype record, int column) const;
    QString field(qsizetype record, int column) const;
    // The bytes of the record's fields joined by the separator.
    QByteArrayView joined(qsizetype record) const;
    QStringList record(qsizetype record) const;
    // The bytes every field lies in.
    const QByteArray& bytes() const { return m_bytes; }
    // Whether the start of every field is kept: so where a field may hold the separator itself,
    // and the fields joined no longer tell them apart.
    bool keepsFieldStarts() const { return !m_fieldStart.isEmpty(); }

    // The fields of one record from the first on, each found where the one before ended: a walk
    // over all fields of a record reads its bytes once.
    class FieldWalk
    {
    public:
        FieldWalk(const TableRecords& records, qsizetype record);
        // The next field's bytes; empty past the last.
        QByteArrayView next();

    private:
        const TableRecords& m_records;
        qsizetype m_field;
        qsizetype m_endField;
        qsizetype m_at;
    };

private:
    QByteArray m_bytes;
    QList<quint32> m_recordStart;
    QList<quint32> m_recordFirstField;
    QList<quint32> m_fieldStart;
};
