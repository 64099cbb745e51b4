#include "table/CellBytes.h"

#include <QChar>
#include <QStringDecoder>

namespace {

// The lead byte of a surrogate's three bytes, whose next byte is at least kSurrogateSecondByte:
// a character below the surrogates that shares the lead byte has a smaller one.
constexpr uchar kSurrogateLeadByte = 0xED;
constexpr uchar kSurrogateSecondByte = 0xA0;

qsizetype utf8Length(char32_t point)
{
    return point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
}

// The code point that starts at `i` and how many units it takes: a surrogate pair is one, a lone
// surrogate its own.
char32_t pointAt(QStringView text, qsizetype i, qsizetype* units)
{
    const char16_t unit = text.utf16()[i];
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text.utf16()[i + 1])) {
        *units = 2;
        return QChar::surrogateToUcs4(unit, text.utf16()[i + 1]);
    }
    *units = 1;
    return unit;
}

char* writePoint(char* out, char32_t point)
{
    if (point < 0x80) {
        *out++ = char(point);
    } else if (point < 0x800) {
        *out++ = char(0xC0 | (point >> 6));
        *out++ = char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        *out++ = char(0xE0 | (point >> 12));
        *out++ = char(0x80 | ((point >> 6) & 0x3F));
        *out++ = char(0x80 | (point & 0x3F));
    } else {
        *out++ = char(0xF0 | (point >> 18));
        *out++ = char(0x80 | ((point >> 12) & 0x3F));
        *out++ = char(0x80 | ((point >> 6) & 0x3F));
        *out++ = char(0x80 | (point & 0x3F));
    }
    return out;
}

bool startsSurrogate(QByteArrayView bytes, qsizetype i)
{
    return uchar(bytes[i]) == kSurrogateLeadByte && i + 2 < bytes.size() && uchar(bytes[i + 1]) >= kSurrogateSecondByte;
}

// The characters of valid UTF-8. The converter drops a byte order mark at the start of what it is
// given unless told otherwise, but a mark at the start of a cell is a character of the cell.
QString fromUtf8(QByteArrayView bytes)
{
    if (!bytes.startsWith("\xef\xbb\xbf"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

// Measured first and then written, so that a text of tens of megabytes is one allocation, with a
// byte to spare for the separator a parse of it may add at the end.
QByteArray cellBytes(QStringView text)
{
    qsizetype length = 0;
    qsizetype units = 0;
    for (qsizetype i = 0; i < text.size(); i += units)
        length += utf8Length(pointAt(text, i, &units));
    QByteArray bytes;
    bytes.reserve(length + 1);
    bytes.resize(length);
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); i += units)
        out = writePoint(out, pointAt(text, i, &units));
    return bytes;
}

QString cellText(QByteArrayView bytes)
{
    qsizetype next = 0;
    while (next < bytes.size() && !startsSurrogate(bytes, next))
        ++next;
    if (next == bytes.size())
        return fromUtf8(bytes);
    QString text;
    qsizetype from = 0;
    for (qsizetype i = next; i < bytes.size();) {
        if (!startsSurrogate(bytes, i)) {
            ++i;
            continue;
        }
        text += fromUtf8(bytes.sliced(from, i - from));
        text += QChar(char16_t(0xD000 | ((uchar(bytes[i + 1]) & 0x3F) << 6) | (uchar(bytes[i + 2]) & 0x3F)));
        i += 3;
        from = i;
    }
    return text + fromUtf8(bytes.sliced(from));
}
