#include "diff/LineIds.h"

#include "core/Concurrently.h"

#include "diff/LineText.h"

#include <cstdint>

namespace {

// How many lines ahead a line's slot is fetched into the cache, so that the lookup of each line
// seldom waits for memory.
constexpr std::size_t kLookAhead = 16;

// Lines are given ids in stretches of this many between two looks at the cancel flag.
constexpr std::size_t kLinesPerCancelLook = std::size_t(1) << 16;

// A line's hash in 32 bits: both where its slot is and the tag that tells most other texts from
// it without reading them. Held in the id lists themselves until the ids replace them, so that
// no list of hashes is held beside the ids.
template <typename Lines>
std::uint32_t hashOf(const Lines& lines, qsizetype k)
{
    const std::uint64_t hash = lineTextHash(lineView(lines, k));
    return std::uint32_t(hash ^ (hash >> 32));
}

// An open-addressing table from line text to id. A slot holds the id and the text's hash; the
// text itself is that of the first line that got the id, read from the line lists again: one
// line number per id is all the table keeps of the texts.
template <typename Lines>
class LineTable
{
public:
    LineTable(const Lines& left, const Lines& right, std::size_t expectedIds)
        : m_left(left), m_right(right), m_leftCount(std::size_t(left.size()))
    {
        std::size_t capacity = 64;
        while (capacity < 2 * expectedIds)
            capacity *= 2;
        m_slots.assign(capacity, Slot{0, 0});
        m_mask = capacity - 1;
        m_firstLines.reserve(expectedIds);
    }

    void prefetch(std::uint32_t hash) const { __builtin_prefetch(&m_slots[hash & m_mask]); }

    // The id of the text, or 0 when it has none yet. Changes nothing, so several threads may
    // look up at once while nobody adds.
    int find(LineText text, std::uint32_t hash) const { return m_slots[slotOf(text, hash)].id; }

    // The id of line `line` (numbered through the left lines, then the right ones), given the
    // next one when its text has none yet.
    int idOf(std::size_t line, LineText text, std::uint32_t hash)
    {
        const std::size_t index = slotOf(text, hash);
        if (m_slots[index].id != 0)
            return m_slots[index].id;
        m_firstLines.push_back(std::uint32_t(line));
        const int id = int(m_firstLines.size());
        m_slots[index] = Slot{hash, id};
        if (2 * m_firstLines.size() > m_slots.size())
            grow();
        return id;
    }

private:
    struct Slot {
        std::uint32_t hash;
        int id; // 0: empty
    };

    LineText textOf(int id) const
    {
        const std::size_t line = m_firstLines[std::size_t(id - 1)];
        return line < m_leftCount ? lineView(m_left, qsizetype(line))
                                  : lineView(m_right, qsizetype(line - m_leftCount));
    }

    // The slot that holds the text, or the empty one where it belongs.
    std::size_t slotOf(LineText text, std::uint32_t hash) const
    {
        std::size_t index = hash & m_mask;
        for (;;) {
            const Slot& slot = m_slots[index];
            if (slot.id == 0 || (slot.hash == hash && textOf(slot.id) == text))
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

    const Lines& m_left;
    const Lines& m_right;
    const std::size_t m_leftCount;
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::vector<std::uint32_t> m_firstLines; // by id - 1
};

// The hashes of all lines, on several threads, into the list that their ids replace later.
template <typename Lines>
void hashInto(const Lines& lines, std::vector<int>& ids)
{
    ids.resize(std::size_t(lines.size()));
    runInPieces(ids.size(), kLinesPerPiece, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            ids[k] = int(hashOf(lines, qsizetype(k)));
    });
}

// Replaces the hashes in `ids` by the lines' ids. False when `cancel` stopped it.
template <typename Lines>
bool internList(const Lines& lines, LineTable<Lines>& table, std::vector<int>& ids, const CancelFlag* cancel)
{
    const std::size_t count = ids.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (k % kLinesPerCancelLook == 0 && isCancelled(cancel))
            return false;
        if (k + kLookAhead < count)
            table.prefetch(std::uint32_t(ids[k + kLookAhead]));
        ids[k] = table.idOf(k, lineView(lines, qsizetype(k)), std::uint32_t(ids[k]));
    }
    return true;
}

// Replaces the hashes of lines[begin, end) by their ids without adding anything: ids[k] becomes
// 0 where a text has no id yet.
template <typename Lines>
void lookUpList(const Lines& lines, const LineTable<Lines>& table, std::size_t begin, std::size_t end,
                std::vector<int>& ids)
{
    for (std::size_t k = begin; k < end; ++k) {
        if (k + kLookAhead < end)
            table.prefetch(std::uint32_t(ids[k + kLookAhead]));
        ids[k] = table.find(lineView(lines, qsizetype(k)), std::uint32_t(ids[k]));
    }
}

} // namespace

template <typename Lines>
void internLines(const Lines& left, const Lines& right, std::vector<int>& leftIds, std::vector<int>& rightIds,
                 const CancelFlag* cancel)
{
    hashInto(left, leftIds);
    hashInto(right, rightIds);
    // Real files repeat most lines, so the distinct texts are usually far fewer than the lines.
    LineTable<Lines> table(left, right, std::size_t(left.size() + right.size()) / 4);
    if (isCancelled(cancel) || !internList(left, table, leftIds, cancel))
        return;
    // Most right lines are on the left too: their ids are looked up in pieces at once. The rest
    // then get new ids in order, as one pass would have given them.
    const std::size_t count = rightIds.size();
    runInPieces(count, kLinesPerPiece, [&](std::size_t, std::size_t begin, std::size_t end) {
        lookUpList(right, table, begin, end, rightIds);
    });
    if (isCancelled(cancel))
        return;
    const std::size_t leftCount = leftIds.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (rightIds[k] == 0)
            rightIds[k] = table.idOf(leftCount + k, lineView(right, qsizetype(k)), hashOf(right, qsizetype(k)));
    }
}

template void internLines(const LineList&, const LineList&, std::vector<int>&, std::vector<int>&,
                          const CancelFlag*);
template void internLines(const QStringList&, const QStringList&, std::vector<int>&, std::vector<int>&,
                          const CancelFlag*);
template void internLines(const LineForms&, const LineForms&, std::vector<int>&, std::vector<int>&,
                          const CancelFlag*);
