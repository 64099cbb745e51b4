#pragma once

#include "core/CancelFlag.h"
#include "table/TableRecords.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class RunProgress;

// The records of a delimited text, each a list of fields. A double quote switches quoting on
// anywhere in a field; inside quotes a doubled quote is one quote and everything else, line
// breaks and delimiters included, belongs to the field. Outside quotes a line feed ends a record
// and a carriage return is dropped. An unterminated quote runs to the end of the text. Never fails.
// The delimiter is an ASCII character.
QList<QStringList> parseCsvRecords(const QString& text, QChar delimiter);

// The same records, held compactly. A raised `cancel` ends the parse early with no records.
// `progress` hears of the bytes parsed.
TableRecords parseCsvTable(QStringView text, QChar delimiter, const CancelFlag* cancel = nullptr,
                           RunProgress* progress = nullptr);
// The same of the bytes of a text (table/CellBytes: any valid UTF-8), which become the records'
// own storage: the fields are written over the bytes they were read from, so a table takes no
// more room than its file.
TableRecords parseCsvTable(QByteArray bytes, QChar delimiter, const CancelFlag* cancel = nullptr,
                           RunProgress* progress = nullptr);
