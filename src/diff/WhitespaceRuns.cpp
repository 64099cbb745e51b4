#include "diff/WhitespaceRuns.h"

#include <QChar>

#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// One character at a time; `previousSpace` says whether the character before was whitespace
// (true before the first, where a run disappears) and is left saying it of the last.
template <typename Unit>
bool changesOneByOne(const Unit* units, qsizetype size, bool& previousSpace)
{
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = char16_t(std::make_unsigned_t<Unit>(units[i]));
        if (c > 0x20 && c < 0x7F) {
            previousSpace = false;
            continue;
        }
        const bool space = QChar::isSpace(c);
        if (space && (previousSpace || c != u' '))
            return true;
        previousSpace = space;
    }
    return false;
}

#ifdef __SSE2__
// Of sixteen bytes, one bit each: which are printable ASCII and which are spaces.
struct Lanes {
    unsigned printable;
    unsigned spaces;
};

// Signed compares: bytes from 0x80 and units from 0x8000 count as below 0x21, so never printable.
inline Lanes lanesOf(const char* bytes)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmplt_epi8(v, _mm_set1_epi8(0x7F)));
    return Lanes{unsigned(_mm_movemask_epi8(printable)), unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x20))))};
}

// Eight units, one bit each, narrowed by packing the two masks into the halves of one register.
inline Lanes lanesOf(const char16_t* units)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    const __m128i printable =
        _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0x20)), _mm_cmplt_epi16(v, _mm_set1_epi16(0x7F)));
    const __m128i spaces = _mm_cmpeq_epi16(v, _mm_set1_epi16(0x20));
    const unsigned both = unsigned(_mm_movemask_epi8(_mm_packs_epi16(printable, spaces)));
    return Lanes{both & 0xFFu, both >> 8};
}
#endif

template <typename Unit>
bool collapsingChanges(const Unit* units, qsizetype size)
{
    bool previousSpace = true;
    qsizetype i = 0;
#ifdef __SSE2__
    constexpr qsizetype kLanes = 16 / sizeof(Unit);
    constexpr unsigned kAll = (1u << kLanes) - 1;
    // Whether the stride at `at` holds a change, given whether the character before it was
    // whitespace; `previousSpace` is left saying it of the stride's last character.
    const auto strideChanges = [&](qsizetype at, bool& previousSpace) {
        const Lanes lanes = lanesOf(units + at);
        // Tabs, other controls and anything beyond ASCII are looked at one by one.
        if ((lanes.printable | lanes.spaces) != kAll)
            return changesOneByOne(units + at, kLanes, previousSpace);
        if (lanes.spaces & ((lanes.spaces << 1) | unsigned(previousSpace)))
            return true;
        previousSpace = (lanes.spaces >> (kLanes - 1)) & 1u;
        return false;
    };
    for (; i + kLanes <= size; i += kLanes) {
        if (strideChanges(i, previousSpace))
            return true;
    }
    // The rest is looked at as the last full stride, which overlaps the strides before: they
    // held no change, and the character before the stride tells how it starts.
    if (i < size && size >= kLanes) {
        const qsizetype last = size - kLanes;
        bool before = QChar::isSpace(char16_t(std::make_unsigned_t<Unit>(units[last - 1])));
        return strideChanges(last, before);
    }
#endif
    return changesOneByOne(units + i, size - i, previousSpace);
}

} // namespace

bool collapsingChanges(LineText text)
{
    return text.isLatin1() ? collapsingChanges(text.latin1().data(), text.size())
                           : collapsingChanges(text.utf16().utf16(), text.size());
}
