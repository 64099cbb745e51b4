/*
 * Scales a byte count by repeated division by 1024, counting the divisions to pick the unit.
 */
#include "content/ByteSizeText.h"

QString formatByteSize(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes);
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes);
    int divisions = 0;
    while (value >= 1024 && divisions < 4) {
        value /= 1024;
        ++divisions;
    }
    // 1536 is divided once: kUnits[0], "1.50 KB".
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 2).arg(QLatin1String(kUnits[divisions - 1]));
}
