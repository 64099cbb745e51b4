#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// The records of a delimited text, each a list of fields. A double quote switches quoting on
// anywhere in a field; inside quotes a doubled quote is one quote and everything else, line
// breaks and delimiters included, belongs to the field. Outside quotes a line feed ends a record
// and a carriage return is dropped. An unterminated quote runs to the end of the text. Never fails.
QList<QStringList> parseCsvRecords(const QString& text, QChar delimiter);
