#include "diff/LineIds.h"

#include "core/Concurrently.h"

#include <QHashFunctions>
#include <QStringView>

#include <cstdint>

namespace {

// How many lines ahead a line's slot is fetched into the cache, so that the lookup of each line
// seldom waits for memory.
constexpr std::size_t kLookAhead = 16;

// Lines are given ids in stretches of this many between two looks at the cancel flag.
constexpr std::size_t kLinesPerCancelLook = std::size_t(1) << 16;

// An open-addressing table from line text to id. A slot holds the id and some bits of the
// text's hash; the text itself is that of the first line that got the id.
class LineTable
{
public:
    explicit LineTable(std::size_t expectedIds)
    {
        std::size_t capacity = 64;
        while (capacity < 2 * expectedIds)
            capacity *= 2;
        m_slots.assign(capacity, Slot{0, 0});
        m_mask = capacity - 1;
        m_texts.reserve(expectedIds);
        m_hashes.reserve(expectedIds);
    }

    void prefetch(std::size_t hash) const { __builtin_prefetch(&m_slots[hash & m_mask]); }

    // The id of the text, or 0 when it has none yet. Changes nothing, so several threads may
    // look up at once while nobody adds.
    int find(QStringView text, std::size_t hash) const { return m_slots[slotOf(text, hash)].id; }

    // The id of the text, given the next one when it has none yet.
    int idOf(QStringView text, std::size_t hash)
    {
        const std::size_t index = slotOf(text, hash);
        if (m_slots[index].id != 0)
            return m_slots[index].id;
        const std::uint32_t tag = std::uint32_t(hash >> 32);
        m_texts.push_back(text);
        m_hashes.push_back(hash);
        const int id = int(m_texts.size());
        m_slots[index] = Slot{tag, id};
        if (2 * m_texts.size() > m_slots.size())
            grow();
        return id;
    }

private:
    struct Slot {
        std::uint32_t tag;
        int id; // 0: empty
    };

    // The slot that holds the text, or the empty one where it belongs.
    std::size_t slotOf(QStringView text, std::size_t hash) const
    {
        const std::uint32_t tag = std::uint32_t(hash >> 32);
        std::size_t index = hash & m_mask;
        for (;;) {
            const Slot& slot = m_slots[index];
            if (slot.id == 0 || (slot.tag == tag && m_texts[std::size_t(slot.id - 1)] == text))
                return index;
            index = (index + 1) & m_mask;
        }
    }

    void grow()
    {
        m_slots.assign(2 * m_slots.size(), Slot{0, 0});
        m_mask = m_slots.size() - 1;
        for (std::size_t k = 0; k < m_hashes.size(); ++k) {
            std::size_t index = m_hashes[k] & m_mask;
            while (m_slots[index].id != 0)
                index = (index + 1) & m_mask;
            m_slots[index] = Slot{std::uint32_t(m_hashes[k] >> 32), int(k + 1)};
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::vector<QStringView> m_texts;   // by id - 1
    std::vector<std::size_t> m_hashes; // by id - 1
};

template <typename Lines>
std::vector<std::size_t> hashLines(const Lines& lines)
{
    std::vector<std::size_t> hashes(std::size_t(lines.size()));
    runInPieces(hashes.size(), kLinesPerPiece, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            hashes[k] = qHash(lineView(lines, qsizetype(k)), 0);
    });
    return hashes;
}

// False when `cancel` stopped it.
template <typename Lines>
bool internList(const Lines& lines, const std::vector<std::size_t>& hashes, LineTable& table,
                std::vector<int>& ids, const CancelFlag* cancel)
{
    const std::size_t count = hashes.size();
    ids.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        if (k % kLinesPerCancelLook == 0 && isCancelled(cancel))
            return false;
        if (k + kLookAhead < count)
            table.prefetch(hashes[k + kLookAhead]);
        ids[k] = table.idOf(lineView(lines, qsizetype(k)), hashes[k]);
    }
    return true;
}

// Looks up lines[begin, end) without adding anything: ids[k] is 0 where a text has no id yet.
template <typename Lines>
void lookUpList(const Lines& lines, const std::vector<std::size_t>& hashes, const LineTable& table,
                std::size_t begin, std::size_t end, std::vector<int>& ids)
{
    for (std::size_t k = begin; k < end; ++k) {
        if (k + kLookAhead < end)
            table.prefetch(hashes[k + kLookAhead]);
        ids[k] = table.find(lineView(lines, qsizetype(k)), hashes[k]);
    }
}

} // namespace

template <typename Lines>
void internLines(const Lines& left, const Lines& right, std::vector<int>& leftIds, std::vector<int>& rightIds,
                 const CancelFlag* cancel)
{
    const std::vector<std::size_t> leftHashes = hashLines(left);
    const std::vector<std::size_t> rightHashes = hashLines(right);
    // Real files repeat most lines, so the distinct texts are usually far fewer than the lines.
    LineTable table(std::size_t(left.size() + right.size()) / 4);
    if (isCancelled(cancel) || !internList(left, leftHashes, table, leftIds, cancel))
        return;
    // Most right lines are on the left too: their ids are looked up in pieces at once. The rest
    // then get new ids in order, as one pass would have given them.
    const std::size_t count = rightHashes.size();
    rightIds.assign(count, 0);
    runInPieces(count, kLinesPerPiece, [&](std::size_t, std::size_t begin, std::size_t end) {
        lookUpList(right, rightHashes, table, begin, end, rightIds);
    });
    if (isCancelled(cancel))
        return;
    for (std::size_t k = 0; k < count; ++k) {
        if (rightIds[k] == 0)
            rightIds[k] = table.idOf(lineView(right, qsizetype(k)), rightHashes[k]);
    }
}

template void internLines(const QStringList&, const QStringList&, std::vector<int>&, std::vector<int>&,
                          const CancelFlag*);
template void internLines(const LineForms&, const LineForms&, std::vector<int>&, std::vector<int>&,
                          const CancelFlag*);
