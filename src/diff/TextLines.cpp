#include "diff/TextLines.h"

#include "core/MemoryAdvice.h"
#include "diff/LinePieces.h"

#include <QByteArrayView>
#include <QStringView>
#include <QtAlgorithms>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <numeric>
#include <type_traits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Shown in place of a character at which QTextDocument would start a new block, so that a row
// never becomes two blocks.
constexpr QChar kBlockBreakStandIn(QChar::ReplacementCharacter);

// Where each shown character of a line comes from in the line, and one more entry for the end
// of the last shown character: carriage returns after it stay with the line's end.
std::vector<qsizetype> shownPositions(const QString& original)
{
    std::vector<qsizetype> positions;
    positions.reserve(std::size_t(original.size()) + 1);
    qsizetype end = 0;
    for (qsizetype i = 0; i < original.size(); ++i) {
        if (original[i] == QLatin1Char('\r'))
            continue;
        positions.push_back(i);
        end = i + 1;
    }
    positions.push_back(end);
    return positions;
}

// How often `unit` occurs in [begin, end). The count is kept in 16 bits over a block, where a
// count the width of a size makes each compare of eight characters a dozen instructions.
template <typename Unit>
qsizetype countUnit(const Unit* begin, const Unit* end, Unit unit)
{
    constexpr std::ptrdiff_t kBlock = 0xFFFF;
    qsizetype total = 0;
    while (begin < end) {
        const Unit* const stop = begin + std::min(end - begin, kBlock);
        std::uint16_t count = 0;
        for (; begin < stop; ++begin)
            count += *begin == unit;
        total += count;
    }
    return total;
}

// The positions of the set bits of `mask`, lowest first, added to `base`, given to `found`.
template <typename Found>
void forEachSetBit(std::uint64_t mask, std::ptrdiff_t base, const Found& found)
{
    for (; mask != 0; mask &= mask - 1)
        found(base + std::ptrdiff_t(qCountTrailingZeroBits(mask)));
}

#ifdef __SSE2__
// Of the sixteen units at `text`, one bit each: which are `wanted` (set in every lane of its
// width).
inline unsigned unitsEqual(const char* text, __m128i wanted)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
}

inline unsigned unitsEqual(const char16_t* text, __m128i wanted)
{
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 8));
    return unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(low, wanted), _mm_cmpeq_epi16(high, wanted))));
}
#endif

// Calls `found(k)` for each k in [begin, end) at which `unit` occurs, in order. Most lines are
// short: a search call for each line's break costs more than the line's bytes, so the breaks
// are found 64 units at a time instead, most such blocks holding one or two.
template <typename Unit, typename Found>
void forEachUnitAt(const Unit* text, std::ptrdiff_t begin, std::ptrdiff_t end, Unit unit, const Found& found)
{
    std::ptrdiff_t k = begin;
#ifdef __SSE2__
    const __m128i wanted = sizeof(Unit) == 1 ? _mm_set1_epi8(char(unit)) : _mm_set1_epi16(short(unit));
    for (; end - k >= 64; k += 64) {
        const std::uint64_t mask = std::uint64_t(unitsEqual(text + k, wanted))
                                   | std::uint64_t(unitsEqual(text + k + 16, wanted)) << 16
                                   | std::uint64_t(unitsEqual(text + k + 32, wanted)) << 32
                                   | std::uint64_t(unitsEqual(text + k + 48, wanted)) << 48;
        forEachSetBit(mask, k, found);
    }
#endif
    for (; k < end; ++k) {
        if (text[k] == unit)
            found(k);
    }
}

// What splitting needs of a UTF-16 text and of a Latin-1 one, one character a byte.
char16_t* unitsOf(QString& text)
{
    return text.data_ptr().data();
}

char* unitsOf(QByteArray& text)
{
    return text.data();
}

QString lineString(QStringView line)
{
    return line.toString();
}

QString lineString(QByteArrayView line)
{
    return QString::fromLatin1(line);
}

LineList listOf(QString text, QList<LineList::Span> spans)
{
    return LineList::ofText(std::move(text), std::move(spans));
}

LineList listOf(QByteArray text, QList<LineList::Span> spans)
{
    return LineList::ofLatin1(std::move(text), std::move(spans));
}

template <typename Text>
TextLines splitLines(Text text, std::size_t minPieceCharacters)
{
    using View = std::conditional_t<std::is_same_v<Text, QString>, QStringView, QByteArrayView>;
    TextLines result;
    if (text.isEmpty())
        return result;
    // The lines share the text instead of each holding a copy: no allocation per line, and no
    // copy of the text. Each break (its carriage return, for a CR LF) becomes the 0 that ends
    // the line before it, which QString promises after its text, so that a line read from the
    // list is a QString like any other; a text shared with the caller gets a copy of its own
    // first.
    text.detach();
    auto* const characters = unitsOf(text);
    using Unit = std::remove_pointer_t<decltype(characters)>;
    const View view(text);
    const Unit separator = view.contains(Unit('\n')) ? Unit('\n') : Unit('\r');
    const bool lineFeeds = separator == Unit('\n');
    // A large text is split on several threads: each piece counts its breaks, then fills its own
    // stretch of the one line list.
    const LinePieces pieces = cutAfterBreaks(view, separator, minPieceCharacters);
    std::array<qsizetype, kMaxPieces + 1> firstLine{};
    runOnPieces(pieces, [&](std::size_t k, std::size_t begin, std::size_t end) {
        firstLine[k + 1] = countUnit<Unit>(characters + begin, characters + end, separator);
    });
    std::partial_sum(firstLine.cbegin(), firstLine.cend(), firstLine.begin());
    // A break at the very end ends the last line; it starts none.
    const qsizetype count = firstLine[pieces.count] + (characters[view.size() - 1] != separator ? 1 : 0);

    // A line is where it lies in the text, in 32 bits: a text too long for that (billions of
    // characters) has its lines as strings instead.
    const bool spansFit = text.size() <= std::numeric_limits<qint32>::max();
    QList<LineList::Span> spans(spansFit ? count : 0);
    adviseHugePages(spans.data(), spans.size() * qsizetype(sizeof(LineList::Span)));
    QStringList strings;
    if (!spansFit)
        strings.resize(count);
    result.endings.resize(count);
    LineEnding* const endings = result.endings.data();
    LineList::Span* const spanAt = spans.data();
    runOnPieces(pieces, [&](std::size_t k, std::size_t begin, std::size_t end) {
        qsizetype index = firstLine[k];
        qsizetype start = qsizetype(begin);
        // The line from `start` to `lineEnd`, where `broken` says whether a break ends it.
        const auto addLine = [&](qsizetype lineEnd, bool broken) {
            qsizetype length = lineEnd - start;
            LineEnding ending = !broken ? LineEnding::None : lineFeeds ? LineEnding::Lf : LineEnding::Cr;
            if (broken && lineFeeds && length > 0 && characters[lineEnd - 1] == Unit('\r')) {
                --length;
                ending = LineEnding::CrLf;
            }
            // The break, or its carriage return, is read before it is overwritten.
            characters[start + length] = 0;
            if (spansFit)
                spanAt[index] = LineList::Span{qint32(start), qint32(length)};
            else
                strings[index] = lineString(view.sliced(start, length));
            endings[index++] = ending;
            start = lineEnd + 1;
        };
        forEachUnitAt<Unit>(characters, std::ptrdiff_t(begin), std::ptrdiff_t(end), separator,
                            [&](std::ptrdiff_t at) { addLine(qsizetype(at), true); });
        if (start < qsizetype(end))
            addLine(qsizetype(end), false);
    });
    result.lines = spansFit ? listOf(std::move(text), std::move(spans)) : LineList(std::move(strings));
    return result;
}

} // namespace

TextLines splitTextLines(QString text, std::size_t minPieceCharacters)
{
    return splitLines(std::move(text), minPieceCharacters);
}

TextLines splitLatin1Lines(QByteArray text, std::size_t minPieceCharacters)
{
    return splitLines(std::move(text), minPieceCharacters);
}

QString lineEndingText(LineEnding ending)
{
    switch (ending) {
    case LineEnding::Lf:
        return QStringLiteral("\n");
    case LineEnding::CrLf:
        return QStringLiteral("\r\n");
    case LineEnding::Cr:
        return QStringLiteral("\r");
    case LineEnding::None:
        break;
    }
    return QString();
}

LineEnding usualLineEnding(const TextLines& text)
{
    std::array<qsizetype, 4> counts{};
    for (const LineEnding ending : text.endings)
        ++counts[std::size_t(ending)];
    counts[std::size_t(LineEnding::None)] = 0;
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    return *most == 0 ? LineEnding::None : LineEnding(most - counts.cbegin());
}

QString joinTextLines(const TextLines& text, LineEnding fallback, bool finalBreak)
{
    const qsizetype count = text.lines.size();
    // The break each line takes from its neighbours when it has none: the nearest one before
    // it, else the first one after it.
    QList<LineEnding> endings = text.endings;
    endings.resize(count, LineEnding::None);
    LineEnding previous = LineEnding::None;
    for (LineEnding& ending : endings) {
        if (ending == LineEnding::None)
            ending = previous;
        else
            previous = ending;
    }
    LineEnding next = fallback;
    for (qsizetype i = count - 1; i >= 0; --i) {
        if (endings[i] == LineEnding::None)
            endings[i] = next;
        else
            next = endings[i];
    }
    qsizetype size = 2 * count;
    for (const QString& line : text.lines)
        size += line.size();
    QString joined;
    joined.reserve(size);
    for (qsizetype i = 0; i < count; ++i) {
        joined += text.lines[i];
        if (i + 1 < count || finalBreak)
            joined += lineEndingText(endings[i]);
    }
    return joined;
}

QString shownLineText(QString text, bool keepLineFeeds)
{
    // Nearly every line holds none of these: one look at each character decides.
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator
            || c == QChar(0xFDD0) || c == QChar(0xFDD1);
    });
    if (plain)
        return text;
    if (text.contains(QLatin1Char('\r')))
        text.remove(QLatin1Char('\r'));
    if (!keepLineFeeds && text.contains(QLatin1Char('\n')))
        text.replace(QLatin1Char('\n'), kBlockBreakStandIn);
    for (const QChar separator : {QChar(QChar::ParagraphSeparator), QChar(0xFDD0), QChar(0xFDD1)}) {
        if (text.contains(separator))
            text.replace(separator, kBlockBreakStandIn);
    }
    return text;
}

QString restoreEditedLine(const QString& original, const QString& shown)
{
    const QString before = shownLineText(original);
    const qsizetype limit = std::min(before.size(), shown.size());
    qsizetype prefix = 0;
    while (prefix < limit && before[prefix] == shown[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < limit - prefix
           && before[before.size() - 1 - suffix] == shown[shown.size() - 1 - suffix])
        ++suffix;
    if (prefix == 0 && suffix == 0)
        return shown;
    const std::vector<qsizetype> at = shownPositions(original);
    const qsizetype keptStart = at[std::size_t(prefix)];
    const qsizetype keptEnd = at[std::size_t(before.size() - suffix)];
    // A pure insertion puts its text after the carriage returns that lay before the next shown
    // character, where the caret was.
    return original.first(keptStart) + shown.sliced(prefix, shown.size() - prefix - suffix)
        + original.sliced(std::max(keptStart, keptEnd));
}

TextLines recoverPaneLines(const TextLines& before, const QStringList& shown)
{
    QStringList oldShown;
    oldShown.reserve(before.lines.size());
    for (const QString& line : before.lines)
        oldShown.append(shownLineText(line));
    return recoverPaneLines(before, oldShown, shown);
}

TextLines recoverPaneLines(const TextLines& before, const QStringList& oldShown, const QStringList& shown)
{
    const qsizetype oldCount = before.lines.size();
    const qsizetype newCount = shown.size();
    const qsizetype limit = std::min(oldCount, newCount);
    qsizetype prefix = 0;
    while (prefix < limit && oldShown[prefix] == shown[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < limit - prefix && oldShown[oldCount - 1 - suffix] == shown[newCount - 1 - suffix])
        ++suffix;

    TextLines now;
    now.lines.reserve(newCount);
    now.endings.reserve(newCount);
    for (qsizetype i = 0; i < newCount; ++i) {
        const qsizetype old = i < prefix ? i
            : i >= newCount - suffix     ? oldCount - (newCount - i)
            : i < oldCount - suffix      ? i
                                         : -1;
        if (old < 0) {
            now.lines.append(shown[i]);
            now.endings.append(LineEnding::None);
        } else {
            now.lines.append(oldShown[old] == shown[i] ? before.lines[old]
                                                       : restoreEditedLine(before.lines[old], shown[i]));
            now.endings.append(before.endings.value(old, LineEnding::None));
        }
    }
    return now;
}
