#include "diff/LineIds.h"

#include "core/Concurrently.h"

#include "diff/LineText.h"

#include <QtAlgorithms>

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace {

// Lines are given ids in stretches of this many between two looks at the cancel flag.
constexpr std::size_t kLinesPerCancelLook = std::size_t(1) << 16;

// An open-addressing table from line text to id. A slot holds the id and the text's hash; the
// text itself is that of the first line that got the id, kept as where it lies, so that a line
// whose hash matches is told apart without finding that line's text again.
class LineTable
{
public:
    // The texts are reserved for `lineShare` ids, as if every line of the table's share were a
    // text of its own: pages never written are never given memory, whereas growing would copy
    // the texts and hold both copies for a moment.
    LineTable(std::size_t expectedIds, std::size_t lineShare)
    {
        std::size_t capacity = 64;
        while (capacity < 2 * expectedIds)
            capacity *= 2;
        m_slots.assign(capacity, Slot{0, 0});
        m_mask = capacity - 1;
        m_texts.reserve(lineShare);
    }

    void prefetch(std::uint32_t hash) const { __builtin_prefetch(&m_slots[hash & m_mask]); }

    // The id of the text, given the next one when it has none yet.
    int idOf(LineText text, std::uint32_t hash)
    {
        const std::size_t index = slotOf(text, hash);
        if (m_slots[index].id != 0)
            return m_slots[index].id;
        m_texts.push_back(text);
        const int id = int(m_texts.size());
        m_slots[index] = Slot{hash, id};
        if (2 * m_texts.size() > m_slots.size())
            grow();
        return id;
    }

private:
    struct Slot {
        std::uint32_t hash;
        int id; // 0: empty
    };

    // The slot that holds the text, or the empty one where it belongs.
    std::size_t slotOf(LineText text, std::uint32_t hash) const
    {
        std::size_t index = hash & m_mask;
        for (;;) {
            const Slot& slot = m_slots[index];
            if (slot.id == 0 || (slot.hash == hash && m_texts[std::size_t(slot.id - 1)] == text))
                return index;
            index = (index + 1) & m_mask;
        }
    }

    // The slots hold whole hashes, so they alone say where each goes in the larger table.
    void grow()
    {
        std::vector<Slot> old(2 * m_slots.size(), Slot{0, 0});
        old.swap(m_slots);
        m_mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.id == 0)
                continue;
            std::size_t index = slot.hash & m_mask;
            while (m_slots[index].id != 0)
                index = (index + 1) & m_mask;
            m_slots[index] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::vector<LineText> m_texts; // by id - 1
};

// The lines' hashes in 32 bits: both where a line's slot is and the tag that tells most other
// texts from it without reading them. Those that LineForms took while making the forms are
// borrowed; else they are taken now, on several threads, into `own`.
template <typename Lines>
const std::vector<std::uint32_t>& hashesOf(const Lines& lines, std::vector<std::uint32_t>& own)
{
    if constexpr (std::is_same_v<Lines, LineForms>) {
        if (!lines.hashes.empty())
            return lines.hashes;
    }
    own.resize(std::size_t(lines.size()));
    runInPieces(own.size(), kLinesPerPiece, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            own[k] = lineTextHash32(lineView(lines, qsizetype(k)));
    });
    return own;
}

// The lines are shared out between tables by their hashes' top bits, so that each table can
// be filled on a thread of its own: a text and all lines equal to it land in one table.
std::size_t tableOf(std::uint32_t hash, std::size_t tables)
{
    return std::size_t((std::uint64_t(hash) * tables) >> 32);
}

// Of the 64 lines from `base` on, those whose hashes fall to table `part`, one bit each: found
// without a branch per line, which would be mispredicted as often as lines fall elsewhere.
std::uint64_t linesOfTable(const std::vector<std::uint32_t>& hashes, std::size_t base, std::size_t part,
                           std::size_t tables)
{
    const std::size_t end = std::min(hashes.size(), base + 64);
    std::uint64_t bits = 0;
    for (std::size_t k = base; k < end; ++k)
        bits |= std::uint64_t(tableOf(hashes[k], tables) == part) << (k - base);
    return bits;
}

// Gives the lines of `lines` whose hashes (in `hashes`) fall to table `part` of `tables` that
// table's ids, as part + 1 + (id - 1) * tables in `ids`: ids of different tables never meet.
// Lines go in blocks of 64, the slots of each block fetched while the one before is looked up.
// False when `cancel` stopped it.
template <typename Lines>
bool internPart(const Lines& lines, const std::vector<std::uint32_t>& hashes, LineTable& table, std::size_t part,
                std::size_t tables, std::vector<int>& ids, const CancelFlag* cancel)
{
    const auto prefetchBlock = [&](std::size_t base, std::uint64_t bits) {
        for (; bits != 0; bits &= bits - 1)
            table.prefetch(hashes[base + std::size_t(qCountTrailingZeroBits(bits))]);
    };
    const std::size_t count = hashes.size();
    std::uint64_t current = linesOfTable(hashes, 0, part, tables);
    prefetchBlock(0, current);
    for (std::size_t base = 0; base < count; base += 64) {
        if (base % kLinesPerCancelLook == 0 && isCancelled(cancel))
            return false;
        const std::uint64_t next = base + 64 < count ? linesOfTable(hashes, base + 64, part, tables) : 0;
        prefetchBlock(base + 64, next);
        for (; current != 0; current &= current - 1) {
            const std::size_t k = base + std::size_t(qCountTrailingZeroBits(current));
            const int id = table.idOf(lineView(lines, qsizetype(k)), hashes[k]);
            ids[k] = int(part) + 1 + (id - 1) * int(tables);
        }
        current = next;
    }
    return true;
}

// Numbers the ids of both lists again from 1 in order of first appearance, the left list first.
void renumberInOrder(std::vector<int>& leftIds, std::vector<int>& rightIds)
{
    int largest = 0;
    for (const std::vector<int>* ids : {&leftIds, &rightIds}) {
        for (const int id : *ids)
            largest = std::max(largest, id);
    }
    std::vector<int> order(std::size_t(largest) + 1, 0);
    int next = 0;
    for (std::vector<int>* ids : {&leftIds, &rightIds}) {
        for (int& id : *ids) {
            int& renumbered = order[std::size_t(id)];
            if (renumbered == 0)
                renumbered = ++next;
            id = renumbered;
        }
    }
}

} // namespace

template <typename Lines>
void internLines(const Lines& left, const Lines& right, std::vector<int>& leftIds, std::vector<int>& rightIds,
                 const CancelFlag* cancel)
{
    std::vector<std::uint32_t> ownLeft;
    std::vector<std::uint32_t> ownRight;
    const std::vector<std::uint32_t>& leftHashes = hashesOf(left, ownLeft);
    const std::vector<std::uint32_t>& rightHashes = hashesOf(right, ownRight);
    leftIds.assign(leftHashes.size(), 0);
    rightIds.assign(rightHashes.size(), 0);
    // Every table reads all hashes and looks up its own share of the lines, both sides in
    // order, so that within a table ids come in order of first appearance.
    const std::size_t lineCount = leftHashes.size() + rightHashes.size();
    const std::size_t tables = pieceCountFor(lineCount, kLinesPerPiece);
    runInPieces(tables, 1, [&](std::size_t part, std::size_t, std::size_t) {
        // Real files repeat many lines, so the distinct texts are fewer than the lines; a table
        // sized for too few grows, and every growth moves all slots. Hashes share the lines out
        // evenly: a table's share stays well inside a sixteenth more than the mean.
        const std::size_t share = lineCount / tables;
        LineTable table(share / 2, share + share / 16);
        if (internPart(left, leftHashes, table, part, tables, leftIds, cancel))
            internPart(right, rightHashes, table, part, tables, rightIds, cancel);
    });
    if (tables > 1 && !isCancelled(cancel))
        renumberInOrder(leftIds, rightIds);
}

template void internLines(const LineList&, const LineList&, std::vector<int>&, std::vector<int>&,
                          const CancelFlag*);
template void internLines(const QStringList&, const QStringList&, std::vector<int>&, std::vector<int>&,
                          const CancelFlag*);
template void internLines(const LineForms&, const LineForms&, std::vector<int>&, std::vector<int>&,
                          const CancelFlag*);
template void internLines(const LineWindow&, const LineWindow&, std::vector<int>&, std::vector<int>&,
                          const CancelFlag*);
