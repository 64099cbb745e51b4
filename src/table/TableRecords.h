#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The records of one delimited table, held compactly: every field's text is stored in one string,
// each field followed by the unit separator U+001F, and only the start of each field and the
// first field of each record are kept beside it. A table of millions of fields so costs two
// allocations instead of one per field, and a record's fields joined by that separator (what the
// row matcher compares) are one slice of the string. Copies share the storage.
class TableRecords
{
public:
    TableRecords();
    static TableRecords fromList(const QList<QStringList>& records);
    QList<QStringList> toList() const;

    qsizetype size() const { return m_recordFirstField.size() - 1; }
    bool isEmpty() const { return size() == 0; }
    int fieldCount(qsizetype record) const
    {
        return int(m_recordFirstField.at(record + 1) - m_recordFirstField.at(record));
    }
    // Field `column` of the record; empty where the record is shorter.
    QStringView field(qsizetype record, int column) const
    {
        if (column >= fieldCount(record))
            return QStringView();
        const qsizetype index = m_recordFirstField.at(record) + column;
        const qsizetype start = m_fieldStart.at(index);
        return QStringView(m_text).sliced(start, m_fieldStart.at(index + 1) - 1 - start);
    }
    // The record's fields joined by the separator.
    QStringView joined(qsizetype record) const;
    QStringList record(qsizetype record) const;

    // Building, as a parser meets the text: characters go to the open field; ending a field
    // closes it, ending a record closes the record with the fields closed since the last one.
    void reserve(qsizetype characters, qsizetype fields, qsizetype records)
    {
        m_text.reserve(characters);
        m_fieldStart.reserve(fields + 1);
        m_recordFirstField.reserve(records + 1);
    }
    void appendToField(QStringView characters) { m_text.append(characters); }
    void appendToField(QLatin1StringView characters) { m_text.append(characters); }
    void appendToField(QChar character) { m_text.append(character); }
    void endField()
    {
        m_text.append(kFieldSeparator);
        m_fieldStart.append(m_text.size());
    }
    void endRecord() { m_recordFirstField.append(m_fieldStart.size() - 1); }
    bool openFieldIsEmpty() const { return m_text.size() == m_fieldStart.last(); }
    bool openRecordIsEmpty() const { return m_fieldStart.size() - 1 == m_recordFirstField.last(); }

private:
    // The separator between a record's fields in its joined form.
    static constexpr QChar kFieldSeparator = QChar(0x1F);

    QString m_text;
    // The start of every closed field in m_text, then where the next field starts.
    QList<qsizetype> m_fieldStart;
    // The index of each record's first field, then that of the next record's.
    QList<qsizetype> m_recordFirstField;
};
