#include "diff/LineText.h"

#include <cstring>
#include <type_traits>

namespace {

// Multiplies and folds the 128-bit product: every bit of either factor reaches every bit of the
// result, in one multiplication.
inline std::uint64_t mixed(std::uint64_t x, std::uint64_t y)
{
    const unsigned __int128 product = static_cast<unsigned __int128>(x) * y;
    return std::uint64_t(product) ^ std::uint64_t(product >> 64);
}

constexpr std::uint64_t kOddBits = 0xa0761d6478bd642full;
constexpr std::uint64_t kOtherBits = 0xe7037ed1a0b428dbull;
constexpr std::uint64_t kWideBits = 0x8ebc6af09c88c6e3ull;

inline std::uint64_t step(std::uint64_t hash, std::uint64_t word)
{
    return mixed(word ^ kOddBits, hash ^ kOtherBits);
}

// Four UTF-16 units below 0x100 as four bytes, in the order a Latin-1 text holds them.
inline std::uint64_t packedUnits(std::uint64_t units)
{
    units &= 0x00FF00FF00FF00FFull;
    units = (units | (units >> 8)) & 0x0000FFFF0000FFFFull;
    return (units | (units >> 16)) & 0x00000000FFFFFFFFull;
}

// The hash is taken over the characters as bytes, eight at a time: a Latin-1 text is read as it
// is, a UTF-16 text is narrowed eight units at a time where it can be. A stretch with a unit
// above 0xFF can equal no Latin-1 text, so it is hashed whole, in its own way.
std::uint64_t hashLatin1(const unsigned char* data, qsizetype size, std::uint64_t hash)
{
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        hash = step(hash, word);
    }
    if (i < size) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + i, std::size_t(size - i));
        hash = step(hash, word);
    }
    return hash;
}

// Eight UTF-16 units, in two words of four.
inline std::uint64_t stepUnits(std::uint64_t hash, std::uint64_t low, std::uint64_t high)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "units are narrowed as little-endian words");
    constexpr std::uint64_t kHighBytes = 0xFF00FF00FF00FF00ull;
    if (((low | high) & kHighBytes) == 0)
        return step(hash, packedUnits(low) | (packedUnits(high) << 32));
    return step(step(hash ^ kWideBits, low), high);
}

std::uint64_t hashUtf16(const char16_t* data, qsizetype size, std::uint64_t hash)
{
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t units[2];
        std::memcpy(units, data + i, 16);
        hash = stepUnits(hash, units[0], units[1]);
    }
    if (i < size) {
        std::uint64_t units[2] = {0, 0};
        std::memcpy(units, data + i, std::size_t(size - i) * 2);
        hash = stepUnits(hash, units[0], units[1]);
    }
    return hash;
}

} // namespace

bool operator==(LineText x, LineText y)
{
    if (x.m_size != y.m_size)
        return false;
    // An empty text may have no data at all (a null QString), which memcmp must not be handed.
    if (x.m_size == 0)
        return true;
    if (x.m_wide == y.m_wide)
        return std::memcmp(x.m_data, y.m_data, std::size_t(x.m_size) * (x.m_wide ? 2 : 1)) == 0;
    return x.m_wide ? x.utf16() == y.latin1() : y.utf16() == x.latin1();
}

std::uint64_t lineTextHash(LineText text)
{
    const auto size = std::uint64_t(text.size());
    const std::uint64_t hash = text.visit([&](auto characters) {
        if constexpr (std::is_same_v<decltype(characters), QStringView>)
            return hashUtf16(characters.utf16(), characters.size(), size);
        else
            return hashLatin1(reinterpret_cast<const unsigned char*>(characters.data()), characters.size(), size);
    });
    return mixed(hash ^ kOtherBits, size ^ kOddBits);
}
