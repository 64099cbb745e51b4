/*
 * Turns sizes into shares and shares into text: 1 of 16 becomes 6.25%.
 */
#include "disktools/engine/DiskSize.h"

QString formatSharePercent(double percent)
{
    // The decimals are chosen before rounding, so 9.996 gives 10.00%.
    return QStringLiteral("%1%").arg(percent, 0, 'f', percent < 10 ? 2 : 1);
}

double sharePercentOf(qint64 size, qint64 whole)
{
    return whole > 0 ? double(size) * 100.0 / double(whole) : 0.0;
}
