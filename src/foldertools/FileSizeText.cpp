#include "foldertools/FileSizeText.h"

namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * 1024;

} // namespace

QString formatFileSize(qint64 bytes)
{
    // QString::number formats in the C locale, so the point never becomes a comma.
    if (bytes < kKiB)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < kMiB)
        return QString::number(static_cast<double>(bytes) / kKiB, 'f', 1) + QStringLiteral(" KB");
    return QString::number(static_cast<double>(bytes) / kMiB, 'f', 2) + QStringLiteral(" MB");
}
