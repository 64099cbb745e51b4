#include "diff/Utf8Lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

using Byte = unsigned char;

bool isAsciiWord(const Byte* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ull) == 0;
}

// Whether the 32 bytes at p are all ASCII, with one branch for all of them.
bool isAsciiBlock(const Byte* p)
{
#ifdef __SSE2__
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    return _mm_movemask_epi8(_mm_or_si128(low, high)) == 0;
#else
    std::uint64_t words[4];
    std::memcpy(words, p, sizeof words);
    return ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull) == 0;
#endif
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

// The first byte at or after p that is not ASCII, or end.
const Byte* nextHighByte(const Byte* p, const Byte* end)
{
    for (; end - p >= 32; p += 32) {
        if (!isAsciiBlock(p))
            break;
    }
    for (; end - p >= 8; p += 8) {
        if (!isAsciiWord(p))
            break;
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

// Decodes the line [begin, end) of valid UTF-8 that has a character beyond ASCII: in place, one
// byte a character, where all fit in Latin-1 (no character takes more bytes in Latin-1 than in
// UTF-8, so the line only gets shorter), else onto the end of `wide`. Returns where it lies.
LineList::Span placeDecoded(Byte* base, Byte* begin, const Byte* end, QString& wide)
{
    bool beyondLatin1 = false;
    for (const Byte* p = begin; p < end && !beyondLatin1;) {
        const int length = sequenceLength(p, end);
        beyondLatin1 = codePointAt(p, length) > 0xFF;
        p += length;
    }
    if (!beyondLatin1) {
        Byte* out = begin;
        for (const Byte* p = begin; p < end;) {
            const int length = sequenceLength(p, end);
            *out++ = Byte(codePointAt(p, length));
            p += length;
        }
        return LineList::Span{qint32(begin - base), qint32(out - begin)};
    }
    // No character takes more UTF-16 units than UTF-8 bytes: room for as many units as the
    // line has bytes is enough, and what is left over is cut off again.
    const qint32 start = qint32(wide.size());
    wide.resize(wide.size() + (end - begin));
    char16_t* out = reinterpret_cast<char16_t*>(wide.data()) + start;
    char16_t* const first = out;
    for (const Byte* p = begin; p < end;) {
        const int length = sequenceLength(p, end);
        const char32_t point = codePointAt(p, length);
        if (point > 0xFFFF) {
            *out++ = QChar::highSurrogate(point);
            *out++ = QChar::lowSurrogate(point);
        } else {
            *out++ = char16_t(point);
        }
        p += length;
    }
    wide.truncate(start + qint32(out - first));
    return LineList::Span{-1 - start, qint32(out - first)};
}

// Moves the 8-bit lines together at the start of the buffer, for a text whose lines were mostly
// decoded shorter or moved to the wide text. Returns the size they take.
qsizetype packNarrowLines(Byte* base, LineList::Span* spans, qsizetype count)
{
    Byte* out = base;
    for (qsizetype k = 0; k < count; ++k) {
        LineList::Span& span = spans[k];
        if (span.start < 0)
            continue;
        std::memmove(out, base + span.start, std::size_t(span.length));
        span.start = qint32(out - base);
        out += span.length;
    }
    return out - base;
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
    const auto* const begin = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* const end = begin + bytes.size();
    for (const Byte* p = nextHighByte(begin, end); p < end; p = nextHighByte(p, end)) {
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
    const qsizetype mark = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (bytes.size() == mark)
        return TextLines();
    // No byte of a multi-byte sequence is a line feed or a carriage return: the lines break where
    // the bytes read as Latin-1 break, and only those with a byte beyond ASCII are decoded.
    TextLines lines = splitLatin1Lines(std::move(bytes));
    QByteArray narrow;
    QList<LineList::Span> spans;
    lines.lines.takeLatin1(&narrow, &spans);
    spans.first().start += mark;
    spans.first().length -= mark;

    Byte* const base = reinterpret_cast<Byte*>(narrow.data());
    const Byte* const end = base + narrow.size();
    LineList::Span* const spanAt = spans.data();
    LineList::Span* const spanEnd = spanAt + spans.size();
    QString wide;
    // Only the lines with a byte beyond ASCII are visited: each is found from its first such byte
    // among the lines after the last one decoded, whose starts still ascend as the split left them.
    qsizetype leftNarrow = narrow.size(); // bytes still in the 8-bit text, breaks counted in
    LineList::Span* next = spanAt;
    for (const Byte* high = nextHighByte(base + mark, end); high < end;) {
        const auto at = qint32(high - base);
        const auto startsAfter = [](qint32 offset, const LineList::Span& line) { return offset < line.start; };
        LineList::Span* const span = std::upper_bound(next, spanEnd, at, startsAfter) - 1;
        Byte* const start = base + span->start;
        Byte* const contentEnd = start + span->length;
        const qint32 length = span->length;
        *span = placeDecoded(base, start, contentEnd, wide);
        leftNarrow -= span->start >= 0 ? length - span->length : length;
        next = span + 1;
        high = nextHighByte(contentEnd, end);
    }
    // Where most of the text was decoded shorter or moved to the wide text (a text in a
    // non-Latin script), the 8-bit lines are moved together and the rest of the buffer goes back
    // rather than living as long as the lines.
    if (leftNarrow < narrow.size() / 2) {
        narrow.truncate(packNarrowLines(base, spanAt, spans.size()));
        narrow.squeeze();
    }
    wide.squeeze();
    lines.lines = LineList::ofLatin1(std::move(narrow), std::move(spans), std::move(wide));
    return lines;
}
