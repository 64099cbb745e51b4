/*
 * Judges from a file's first bytes whether it is text: a UTF-16 byte order mark settles it for
 * text, otherwise one zero byte or too large a share of control characters settles it for binary.
 */
#include "diff/BinarySniff.h"

#include "core/Translate.h"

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
    // Multiplying instead of dividing keeps the share exact: 10 control characters in 100 bytes
    // give 1000 against 1000, still text, and an eleventh makes it binary.
    return !head.isEmpty() && control * 100 > head.size() * kControlPercentLimit;
}

bool fileLooksLikeBinary(const QString& path)
{
    QFile file;
    return openForReading(file, path) && looksLikeBinary(file.read(kBinarySniffBytes));
}

QString binarySidesText(const PerSide<bool>& binary)
{
    if (binary[Side::Left] && binary[Side::Right])
        return trText("Both files look like binary files.");
    if (binary[Side::Left])
        return trText("The left file looks like a binary file.");
    return binary[Side::Right] ? trText("The right file looks like a binary file.") : QString();
}
