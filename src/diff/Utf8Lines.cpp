#include "diff/Utf8Lines.h"

#include "core/MemoryAdvice.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using Byte = unsigned char;

bool isAsciiWord(const Byte* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ull) == 0;
}

// The length of the UTF-8 sequence at p, or 0 where it is not one the decoder takes: overlong
// forms, surrogates and code points above U+10FFFF are refused as the decoder refuses them.
int sequenceLength(const Byte* p, const Byte* end)
{
    const auto follows = [&](int k, Byte low = 0x80, Byte high = 0xBF) {
        return end - p > k && p[k] >= low && p[k] <= high;
    };
    const Byte lead = p[0];
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return follows(1) ? 2 : 0;
    if (lead == 0xE0)
        return follows(1, 0xA0) && follows(2) ? 3 : 0;
    if (lead == 0xED)
        return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;
    if (lead >= 0xE1 && lead <= 0xEF)
        return follows(1) && follows(2) ? 3 : 0;
    if (lead == 0xF0)
        return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3)
        return follows(1) && follows(2) && follows(3) ? 4 : 0;
    if (lead == 0xF4)
        return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
    return 0;
}


// The code point of the valid sequence of `length` bytes at p.
char32_t codePointAt(const Byte* p, int length)
{
    switch (length) {
    case 1:
        return p[0];
    case 2:
        return char32_t(p[0] & 0x1F) << 6 | char32_t(p[1] & 0x3F);
    case 3:
        return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | char32_t(p[2] & 0x3F);
    default:
        return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6
               | char32_t(p[3] & 0x3F);
    }
}

// Lays the lines out in the bytes' own buffer, each at or before where it began: no character
// takes more bytes in Latin-1 than in UTF-8. Lines stay where they are, breaks and all, until one
// is decoded shorter or moves to the wide text; from there on they are packed.
class LinePlacer
{
public:
    LinePlacer(Byte* base, QString& wide) : m_base(base), m_out(base), m_wide(wide) {}

    // The line [begin, end) as it is.
    LineList::Span placeAsIs(const Byte* begin, const Byte* end)
    {
        const qint32 start = qint32(m_out - m_base);
        if (m_out != begin)
            std::memmove(m_out, begin, std::size_t(end - begin));
        m_out += end - begin;
        return LineList::Span{start, qint32(end - begin)};
    }

    // The line [begin, end) of valid UTF-8, decoded: narrow where every character fits in a byte.
    LineList::Span placeUtf8(const Byte* begin, const Byte* end)
    {
        if (isPlainAscii(QByteArrayView(begin, end)))
            return placeAsIs(begin, end);
        bool wide = false;
        for (const Byte* p = begin; p < end && !wide;) {
            const int length = sequenceLength(p, end);
            wide = codePointAt(p, length) > 0xFF;
            p += length;
        }
        return wide ? placeWide(begin, end) : placeLatin1(begin, end);
    }

    // The break [end, next) after a line placed at its own place is passed over, not copied.
    void passBreak(const Byte* end, const Byte* next)
    {
        if (m_out == end)
            m_out = const_cast<Byte*>(next);
    }

    qsizetype narrowSize() const { return m_out - m_base; }

private:
    LineList::Span placeLatin1(const Byte* begin, const Byte* end)
    {
        const qint32 start = qint32(m_out - m_base);
        for (const Byte* p = begin; p < end;) {
            const int length = sequenceLength(p, end);
            *m_out++ = Byte(codePointAt(p, length));
            p += length;
        }
        return LineList::Span{start, qint32(m_out - m_base) - start};
    }

    LineList::Span placeWide(const Byte* begin, const Byte* end)
    {
        QString& wide = m_wide;
        const qint32 start = qint32(wide.size());
        for (const Byte* p = begin; p < end;) {
            const int length = sequenceLength(p, end);
            const char32_t point = codePointAt(p, length);
            if (point > 0xFFFF) {
                const QChar pair[2] = {QChar::highSurrogate(point), QChar::lowSurrogate(point)};
                wide.append(pair, 2);
            } else {
                wide.append(QChar(char16_t(point)));
            }
            p += length;
        }
        return LineList::Span{-1 - start, qint32(wide.size()) - start};
    }

    Byte* const m_base;
    Byte* m_out;
    QString& m_wide;
};

// How many lines the text has: one per separator, and one more for a last line without a break.
qsizetype lineCount(const Byte* begin, const Byte* end, Byte separator)
{
    qsizetype count = 0;
    for (const Byte* p = begin; (p = static_cast<const Byte*>(std::memchr(p, separator, std::size_t(end - p)))); ++p)
        ++count;
    return count + (end[-1] != separator ? 1 : 0);
}

} // namespace

bool isPlainAscii(QByteArrayView bytes)
{
    const char* const data = bytes.data();
    const qsizetype size = bytes.size();
    std::uint64_t high = 0;
    qsizetype i = 0;
    // The words are or-ed together in stretches, so that the loop has no branch to take per word.
    constexpr qsizetype kStretch = 4096;
    for (; i + 8 <= size;) {
        const qsizetype stop = std::min(size - (size - i) % 8, i + kStretch);
        for (; i < stop; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            high |= word;
        }
        if (high & 0x8080808080808080ull)
            return false;
    }
    for (; i < size; ++i)
        high |= std::uint64_t(static_cast<unsigned char>(data[i]));
    return (high & 0x8080808080808080ull) == 0;
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* const end = p + bytes.size();
    while (p < end) {
        if (end - p >= 8 && isAsciiWord(p)) {
            p += 8;
            continue;
        }
        const int length = sequenceLength(p, end);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

TextLines splitUtf8Lines(QByteArray bytes)
{
    // A text too long for 32-bit spans (billions of characters) has its lines as strings.
    if (bytes.size() > std::numeric_limits<qint32>::max())
        return splitTextLines(QString::fromUtf8(bytes));
    TextLines lines;
    QByteArray narrow = std::move(bytes);
    Byte* const base = reinterpret_cast<Byte*>(narrow.data());
    const Byte* const end = base + narrow.size();
    const Byte* const first = narrow.startsWith("\xEF\xBB\xBF") ? base + 3 : base;
    if (first == end)
        return lines;
    const bool lineFeeds = std::memchr(first, '\n', std::size_t(end - first)) != nullptr;
    const Byte separator = lineFeeds ? '\n' : '\r';
    const qsizetype count = lineCount(first, end, separator);
    QList<LineList::Span> spans(count);
    adviseHugePages(spans.data(), count * qsizetype(sizeof(LineList::Span)));
    lines.endings.resize(count);

    QString wide;
    LinePlacer placer(base, wide);
    const Byte* start = first;
    for (qsizetype index = 0; index < count; ++index) {
        const auto* const found = static_cast<const Byte*>(std::memchr(start, separator, std::size_t(end - start)));
        const Byte* const lineEnd = found ? found : end;
        const Byte* contentEnd = lineEnd;
        LineEnding ending = !found ? LineEnding::None : lineFeeds ? LineEnding::Lf : LineEnding::Cr;
        if (found && lineFeeds && contentEnd > start && contentEnd[-1] == '\r') {
            --contentEnd;
            ending = LineEnding::CrLf;
        }
        spans[index] = placer.placeUtf8(start, contentEnd);
        lines.endings[index] = ending;
        start = found ? lineEnd + 1 : end;
        placer.passBreak(contentEnd, start);
    }
    // Lines decoded shorter, or moved to the wide text, leave the buffer's end unused: it goes
    // back rather than living as long as the lines (most of it, for a text in a non-Latin script).
    if (placer.narrowSize() < narrow.size()) {
        narrow.truncate(placer.narrowSize());
        narrow.squeeze();
    }
    wide.squeeze();
    lines.lines = LineList::ofLatin1(std::move(narrow), std::move(spans), std::move(wide));
    return lines;
}
