/*
 * Two independent helpers for CSV text; where both are wanted, withoutFormulaStart() goes first,
 * since a quoted field starts with a quote and hides the sign.
 */
#include "disktools/engine/CsvField.h"

QString quoteCsvField(const QString& text)
{
    static const QString kSpecial = QStringLiteral(",\"\r\n");
    bool needsQuotes = false;
    for (const QChar c : text) {
        if (kSpecial.contains(c)) {
            needsQuotes = true;
            break;
        }
    }
    if (!needsQuotes)
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer ones are added, which must stay single.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString withoutFormulaStart(const QString& text)
{
    static const QString kFormulaStarts = QStringLiteral("=+-@");
    if (!text.isEmpty() && kFormulaStarts.contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}
