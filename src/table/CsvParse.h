#pragma once

#include "core/CancelFlag.h"
#include "table/TableRecords.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QLatin1StringView>
#include <QStringView>

class RunProgress;

// The records of a delimited text, each a list of fields. A double quote switches quoting on
// anywhere in a field; inside quotes a doubled quote is one quote and everything else, line
// breaks and delimiters included, belongs to the field. Outside quotes a line feed ends a record
// and a carriage return is dropped. An unterminated quote runs to the end of the text. Never fails.
QList<QStringList> parseCsvRecords(const QString& text, QChar delimiter);

// The same records, held compactly. A raised `cancel` ends the parse early with part of the
// records; the caller, who raised it, drops them. `progress` hears of the characters parsed.
TableRecords parseCsvTable(QStringView text, QChar delimiter, const CancelFlag* cancel = nullptr,
                           RunProgress* progress = nullptr);
// The same of Latin-1 bytes, decoded as they are parsed.
TableRecords parseCsvTable(QLatin1StringView text, QChar delimiter, const CancelFlag* cancel = nullptr,
                           RunProgress* progress = nullptr);
