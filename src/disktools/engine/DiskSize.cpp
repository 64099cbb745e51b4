#include "disktools/engine/DiskSize.h"

QString formatSharePercent(double percent)
{
    return QStringLiteral("%1%").arg(percent, 0, 'f', percent < 10 ? 2 : 1);
}
