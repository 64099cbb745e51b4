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

// Sixteen bytes into the hash in one multiplication.
inline std::uint64_t step(std::uint64_t hash, std::uint64_t low, std::uint64_t high)
{
    return mixed(low ^ kOddBits, high ^ hash ^ kOtherBits);
}

inline std::uint64_t load64(const unsigned char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

inline std::uint64_t load32(const unsigned char* bytes)
{
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// Four UTF-16 units below 0x100 as four bytes, in the order a Latin-1 text holds them.
inline std::uint64_t packedUnits(std::uint64_t units)
{
    units &= 0x00FF00FF00FF00FFull;
    units = (units | (units >> 8)) & 0x0000FFFF0000FFFFull;
    return (units | (units >> 16)) & 0x00000000FFFFFFFFull;
}

// The hash is taken over the characters as bytes, sixteen at a time, the last ones padded with
// zeros: a Latin-1 text is read as it is, a UTF-16 text is narrowed sixteen units at a time
// where it can be. A stretch with a unit above 0xFF can equal no Latin-1 text, so it is hashed
// whole, in its own way. The last bytes are read with fixed-size loads, not a copy of their
// length, which costs a call for every line.
std::uint64_t hashLatin1(const unsigned char* data, qsizetype size, std::uint64_t hash)
{
    qsizetype i = 0;
    for (; i + 16 <= size; i += 16)
        hash = step(hash, load64(data + i), load64(data + i + 8));
    const qsizetype rest = size - i;
    if (rest == 0)
        return hash;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    if (size >= 16) {
        // The last sixteen bytes, those already hashed shifted out.
        unsigned __int128 last = load64(data + size - 16) | static_cast<unsigned __int128>(load64(data + size - 8)) << 64;
        last >>= 8 * (16 - rest);
        low = std::uint64_t(last);
        high = std::uint64_t(last >> 64);
    } else if (rest >= 8) {
        low = load64(data);
        high = rest > 8 ? load64(data + rest - 8) >> (8 * (16 - rest)) : 0;
    } else if (rest >= 4) {
        low = load32(data) | load32(data + rest - 4) << (8 * (rest - 4));
    } else {
        low = std::uint64_t(data[0]) | std::uint64_t(data[rest / 2]) << (8 * (rest / 2))
              | std::uint64_t(data[rest - 1]) << (8 * (rest - 1));
    }
    return step(hash, low, high);
}

// Sixteen UTF-16 units, in four words of four.
inline std::uint64_t stepUnits(std::uint64_t hash, const std::uint64_t (&units)[4])
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "units are narrowed as little-endian words");
    constexpr std::uint64_t kHighBytes = 0xFF00FF00FF00FF00ull;
    if (((units[0] | units[1] | units[2] | units[3]) & kHighBytes) == 0)
        return step(hash, packedUnits(units[0]) | (packedUnits(units[1]) << 32),
                    packedUnits(units[2]) | (packedUnits(units[3]) << 32));
    return step(step(hash ^ kWideBits, units[0], units[1]), units[2], units[3]);
}

std::uint64_t hashUtf16(const char16_t* data, qsizetype size, std::uint64_t hash)
{
    qsizetype i = 0;
    std::uint64_t units[4];
    for (; i + 16 <= size; i += 16) {
        std::memcpy(units, data + i, 32);
        hash = stepUnits(hash, units);
    }
    if (i == size)
        return hash;
    units[0] = units[1] = units[2] = units[3] = 0;
    for (qsizetype k = 0; i + k < size; ++k)
        units[k / 4] |= std::uint64_t(data[i + k]) << (16 * (k % 4));
    return stepUnits(hash, units);
}

} // namespace

bool operator==(LineText x, LineText y)
{
    if (x.size() != y.size())
        return false;
    // An empty text may have no data at all (a null QString), which memcmp must not be handed.
    if (x.size() == 0)
        return true;
    if (x.isWide() == y.isWide())
        return std::memcmp(x.m_data, y.m_data, std::size_t(x.size()) * (x.isWide() ? 2 : 1)) == 0;
    return x.isWide() ? x.utf16() == y.latin1() : y.utf16() == x.latin1();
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
