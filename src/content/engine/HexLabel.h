#pragma once

#include <QString>

// A fallback label for a number the tables do not know: `pattern` filled with the value as
// zero-padded hexadecimal of `digits` digits, and the finished text, prefix included, upper-cased
// ("Unknown (0x%1)" with 0x1F0 gives "UNKNOWN (0X01F0)").
inline QString upperHexLabel(const char* pattern, quint32 value, int digits)
{
    return QString::fromLatin1(pattern).arg(value, digits, 16, QLatin1Char('0')).toUpper();
}
