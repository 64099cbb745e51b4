#include "diff/BinarySniff.h"

#include "core/FileSystemName.h"

#include <QFile>

namespace {
// Above this share of control characters a file is taken for binary even without a zero byte.
constexpr int kControlPercentLimit = 10;
}

bool looksLikeBinary(const QByteArray& head)
{
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return false;
    int control = 0;
    for (const char c : head) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            return true;
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' && byte != 0x1B)
            ++control;
    }
    return !head.isEmpty() && control * 100 > head.size() * kControlPercentLimit;
}

bool fileLooksLikeBinary(const QString& path)
{
    QFile file;
    return openForReading(file, path) && looksLikeBinary(file.read(kBinarySniffBytes));
}
