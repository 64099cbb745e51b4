/*
 * Unpacks a raw LZMA stream held in memory into a buffer whose size the caller knows beforehand.
 * RangeDecoder turns the input into bits, LengthCoder builds match lengths from them, and
 * lzmaDecode turns them into literals and copies of earlier output. Decoder and probability tables
 * change with each coded bit, so the reads must happen in exactly the order of the stream. Faults
 * in the input are remembered, not thrown: the main loop stops on them, and the result is either
 * the whole output or nullopt.
 */
#include "foldertools/engine/LzmaDecoder.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

using Probability = std::uint16_t;

constexpr int kBitModelTotalBits = 11;
// 1024 of 2048: at the start a zero and a one are equally likely.
constexpr Probability kInitialProbability = 1 << (kBitModelTotalBits - 1);
constexpr int kMoveBits = 5;
constexpr std::uint32_t kTopValue = 1u << 24;
constexpr int kStates = 12;
constexpr int kMaxPositionStates = 16;
constexpr int kLengthToPositionStates = 4;
constexpr int kEndPositionModel = 14;
constexpr int kFullDistances = 1 << (kEndPositionModel >> 1);
constexpr int kAlignBits = 4;
constexpr int kMatchMinLength = 2;
// Larger outputs are not headers; they are left to the programs.
constexpr qint64 kLargestOutput = qint64(256) << 20;

// The arithmetic decoder the whole stream is coded with. A read past the input counts as a
// fault, not as more zero bytes.
class RangeDecoder
{
public:
    explicit RangeDecoder(QByteArrayView input) : m_input(input)
    {
        // The stream opens with a zero byte, then four bytes of code, highest first. The code has
        // to lie below the range, so four 0xFF bytes are refused as well.
        if (m_input.size() < 5 || m_input[0] != 0)
            m_fault = true;
        for (int k = 1; k <= 4 && !m_fault; ++k)
            m_code = (m_code << 8) | uchar(m_input[k]);
        m_at = 5;
        if (m_code == m_range)
            m_fault = true;
    }

    bool fault() const { return m_fault; }

    // Splits the range in proportion to the chance of a zero and sees which part the code falls
    // in, then moves the probability 1/32 of the way towards the result. With the first range
    // 0xFFFFFFFF and probability 1024 the bound is 0x7FFFFC00; a zero raises the probability to
    // 1056, a one lowers it to 992. The rounding keeps it within 31 to 2017, so neither part is
    // ever empty.
    unsigned bit(Probability& probability)
    {
        const std::uint32_t bound = (m_range >> kBitModelTotalBits) * probability;
        unsigned result;
        if (m_code < bound) {
            m_range = bound;
            probability += ((1 << kBitModelTotalBits) - probability) >> kMoveBits;
            result = 0;
        } else {
            m_range -= bound;
            m_code -= bound;
            probability -= probability >> kMoveBits;
            result = 1;
        }
        normalize();
        return result;
    }

    // Bits without a probability: each one halves the range.
    std::uint32_t directBits(int count)
    {
        std::uint32_t result = 0;
        for (; count > 0; --count) {
            m_range >>= 1;
            const unsigned one = m_code >= m_range;
            if (one)
                m_code -= m_range;
            result = (result << 1) | one;
            normalize();
        }
        return result;
    }

    // A symbol of `bits` bits, highest first, each under the probability its prefix selects.
    unsigned tree(Probability* probabilities, int bits)
    {
        // The leading 1 marks the depth, so each prefix has an entry of its own and entry 0 stays
        // unused. Reading 1, 0, 1 takes node through 3, 6 and 13; less 8 that is 5.
        unsigned node = 1;
        for (int k = 0; k < bits; ++k)
            node = (node << 1) | bit(probabilities[node]);
        return node - (1u << bits);
    }

    // The same with the lowest bit first.
    unsigned reverseTree(Probability* probabilities, int bits)
    {
        unsigned node = 1;
        unsigned symbol = 0;
        for (int k = 0; k < bits; ++k) {
            const unsigned one = bit(probabilities[node]);
            node = (node << 1) | one;
            symbol |= one << k;
        }
        return symbol;
    }

private:
    void normalize()
    {
        // One byte is enough: even the least likely bit leaves 253952 of a range of 1 << 24, and
        // shifting that by 8 bits exceeds kTopValue again.
        if (m_range >= kTopValue)
            return;
        m_range <<= 8;
        if (m_at >= m_input.size()) {
            m_fault = true;
            m_code <<= 8;
            return;
        }
        m_code = (m_code << 8) | uchar(m_input[m_at++]);
    }

    QByteArrayView m_input;
    qsizetype m_at = 0;
    std::uint32_t m_range = 0xFFFFFFFF;
    std::uint32_t m_code = 0;
    bool m_fault = false;
};

// How long a match or a repeat is: 2 to 273.
struct LengthCoder {
    Probability choice = kInitialProbability;
    Probability secondChoice = kInitialProbability;
    std::array<std::array<Probability, 1 << 3>, kMaxPositionStates> low;
    std::array<std::array<Probability, 1 << 3>, kMaxPositionStates> middle;
    std::array<Probability, 1 << 8> high;

    LengthCoder()
    {
        for (auto& probabilities : low)
            probabilities.fill(kInitialProbability);
        for (auto& probabilities : middle)
            probabilities.fill(kInitialProbability);
        high.fill(kInitialProbability);
    }

    // The length less the shortest.
    unsigned decode(RangeDecoder& range, unsigned positionState)
    {
        // The two choices select 0 to 7, 8 to 15 or 16 to 271; the caller adds kMatchMinLength.
        // Only the two short ranges depend on the position.
        if (range.bit(choice) == 0)
            return range.tree(low[positionState].data(), 3);
        if (range.bit(secondChoice) == 0)
            return 8 + range.tree(middle[positionState].data(), 3);
        return 16 + range.tree(high.data(), 8);
    }
};

// Which kinds of packet came last, as the coder counts them: below 7 a literal came last.
unsigned afterLiteral(unsigned state)
{
    // Repeated literals lead back to 0 step by step: 9 gives 6, then 3, then 0. The result is
    // below 7 for every state.
    return state < 4 ? 0 : state < 10 ? state - 3 : state - 6;
}

} // namespace

std::optional<QByteArray> lzmaDecode(QByteArrayView packed, QByteArrayView properties, qint64 unpackedSize)
{
    // The first byte packs three numbers as (positionBits * 5 + literalPositionBits) * 9 +
    // literalContextBits; 93 gives 2, 0 and 3. The other four hold the dictionary size, which is
    // not needed because the whole output stays at hand to copy from.
    if (properties.size() < 5 || uchar(properties[0]) >= 9 * 5 * 5 || unpackedSize < 0
        || unpackedSize > kLargestOutput)
        return std::nullopt;
    unsigned coding = uchar(properties[0]);
    const unsigned literalContextBits = coding % 9;
    coding /= 9;
    const unsigned literalPositionBits = coding % 5;
    const unsigned positionBits = coding / 5;

    // Each context has 0x300 entries: 0x100 for plain literals and twice 0x100 for those guided by
    // a match byte, one set for each value of its bit.
    std::vector<Probability> literals(std::size_t(0x300) << (literalContextBits + literalPositionBits),
                                      kInitialProbability);
    std::array<std::array<Probability, kMaxPositionStates>, kStates> isMatch;
    std::array<std::array<Probability, kMaxPositionStates>, kStates> isRepeatLong;
    for (auto* table : {&isMatch, &isRepeatLong}) {
        for (auto& row : *table)
            row.fill(kInitialProbability);
    }
    std::array<Probability, kStates> isRepeat;
    std::array<Probability, kStates> isRepeatFirst;
    std::array<Probability, kStates> isRepeatSecond;
    std::array<Probability, kStates> isRepeatThird;
    for (auto* row : {&isRepeat, &isRepeatFirst, &isRepeatSecond, &isRepeatThird})
        row->fill(kInitialProbability);
    std::array<std::array<Probability, 1 << 6>, kLengthToPositionStates> distanceSlots;
    for (auto& row : distanceSlots)
        row.fill(kInitialProbability);
    std::array<Probability, 1 + kFullDistances - kEndPositionModel> distanceBits;
    distanceBits.fill(kInitialProbability);
    std::array<Probability, 1 << kAlignBits> alignBits;
    alignBits.fill(kInitialProbability);
    LengthCoder lengths;
    LengthCoder repeatLengths;

    RangeDecoder range(packed);
    // Left uninitialized because it is returned only once every byte has been written.
    QByteArray output(unpackedSize, Qt::Uninitialized);
    char* const out = output.data();
    qint64 at = 0;
    std::uint32_t repeats[4] = {0, 0, 0, 0};
    unsigned state = 0;
    const unsigned positionMask = (1u << positionBits) - 1;
    const unsigned literalPositionMask = (1u << literalPositionBits) - 1;
    while (at < unpackedSize && !range.fault()) {
        const unsigned positionState = unsigned(at) & positionMask;
        if (range.bit(isMatch[state][positionState]) == 0) {
            const unsigned previous = at > 0 ? uchar(out[at - 1]) : 0;
            // The context joins the low bits of the position with the high bits of the previous
            // byte: with 3 context bits and no position bits, a previous 0x61 selects table 3.
            Probability* const probabilities =
                literals.data()
                + 0x300 * (((unsigned(at) & literalPositionMask) << literalContextBits) + (previous >> (8 - literalContextBits)));
            unsigned symbol = 1;
            if (state >= 7) {
                // After a match the byte at the last distance guides the first bits.
                if (repeats[0] >= at)
                    return std::nullopt;
                unsigned matchByte = uchar(out[at - repeats[0] - 1]);
                while (symbol < 0x100) {
                    const unsigned matchBit = (matchByte >> 7) & 1;
                    matchByte <<= 1;
                    const unsigned bit = range.bit(probabilities[0x100 + (matchBit << 8) + symbol]);
                    symbol = (symbol << 1) | bit;
                    // From the first bit that differs the match byte predicts nothing more, and
                    // the loop below finishes the symbol with the plain entries.
                    if (matchBit != bit)
                        break;
                }
            }
            while (symbol < 0x100)
                symbol = (symbol << 1) | range.bit(probabilities[symbol]);
            out[at++] = char(symbol - 0x100);
            state = afterLiteral(state);
            continue;
        }
        unsigned length;
        if (range.bit(isRepeat[state]) == 0) {
            // The four latest distances are kept newest first, each stored less one, so 0 means
            // the byte just written.
            repeats[3] = repeats[2];
            repeats[2] = repeats[1];
            repeats[1] = repeats[0];
            length = lengths.decode(range, positionState);
            state = state < 7 ? 7 : 10;
            const unsigned slot = range.tree(distanceSlots[std::min(length, unsigned(kLengthToPositionStates - 1))].data(), 6);
            std::uint32_t distance = slot;
            // Slots 0 to 3 are the distance itself. Above that the slot gives the top two bits and
            // the number of bits to follow: slot 10 starts at 32 and reads 4 more, for 32 to 47.
            // Slot 20 starts at 1024 and reads 5 direct bits, then 4 from alignBits.
            if (slot >= 4) {
                const int direct = int(slot >> 1) - 1;
                distance = (2 | (slot & 1)) << direct;
                if (slot < kEndPositionModel) {
                    // The slots share one table without overlapping: slot 4 starts at offset 0,
                    // and slot 13 at 83, where its last node, 31, is entry 114, the last one.
                    distance += range.reverseTree(distanceBits.data() + distance - slot, direct);
                } else {
                    distance += range.directBits(direct - kAlignBits) << kAlignBits;
                    distance += range.reverseTree(alignBits.data(), kAlignBits);
                }
            }
            repeats[0] = distance;
            // The loop runs only while output is missing, so a mark met here ends in nullopt
            // below.
            if (distance == 0xFFFFFFFF)
                break; // the end mark
        } else {
            if (range.bit(isRepeatFirst[state]) == 0) {
                if (range.bit(isRepeatLong[state][positionState]) == 0) {
                    // One byte again from the last distance.
                    if (at == 0 || repeats[0] >= at)
                        return std::nullopt;
                    state = state < 7 ? 9 : 11;
                    out[at] = out[at - repeats[0] - 1];
                    ++at;
                    continue;
                }
            } else {
                // The chosen distance moves to the front and the newer ones shift back: picking
                // the fourth turns a, b, c, d into d, a, b, c.
                std::uint32_t distance;
                if (range.bit(isRepeatSecond[state]) == 0) {
                    distance = repeats[1];
                } else {
                    if (range.bit(isRepeatThird[state]) == 0) {
                        distance = repeats[2];
                    } else {
                        distance = repeats[3];
                        repeats[3] = repeats[2];
                    }
                    repeats[2] = repeats[1];
                }
                repeats[1] = repeats[0];
                repeats[0] = distance;
            }
            length = repeatLengths.decode(range, positionState);
            state = state < 7 ? 8 : 11;
        }
        // A copy may not start before the output does; this also refuses any match while the
        // output is still empty.
        if (repeats[0] >= at)
            return std::nullopt;
        // Copied byte by byte because source and target may overlap: a stored distance of 0
        // repeats the last byte, which a block copy would not do. A match running past the end is
        // cut off there.
        for (qint64 left = length + kMatchMinLength; left > 0 && at < unpackedSize; --left, ++at)
            out[at] = out[at - repeats[0] - 1];
    }
    if (range.fault() || at != unpackedSize)
        return std::nullopt;
    return output;
}
