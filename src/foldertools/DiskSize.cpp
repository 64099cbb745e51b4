/*
 * Turns byte counts and percentages into short display text, choosing the unit from the raw byte
 * count before any rounding.
 */
#include "foldertools/DiskSize.h"

namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1048576;
constexpr qint64 kGiB = 1073741824;

} // namespace

QString formatDiskSize(qint64 bytes)
{
    if (bytes < kKiB)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < kMiB)
        return QStringLiteral("%1 KB").arg(double(bytes) / kKiB, 0, 'f', 1);
    // GB is tested before the MB fallback: 1610612736 bytes read as "1.50 GB".
    if (bytes >= kGiB)
        return QStringLiteral("%1 GB").arg(double(bytes) / kGiB, 0, 'f', 2);
    return QStringLiteral("%1 MB").arg(double(bytes) / kMiB, 0, 'f', 2);
}

QString formatSharePercent(double percent)
{
    return QStringLiteral("%1%").arg(percent, 0, 'f', percent < 10 ? 2 : 1);
}
