#include "foldertools/FileSizeText.h"

namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * 1024;

} // namespace

QString formatFileSize(qint64 bytes)
{
    if (bytes < kKiB)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < kMiB)
        return QStringLiteral("%1 KB").arg(double(bytes) / kKiB, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(double(bytes) / kMiB, 0, 'f', 2);
}
