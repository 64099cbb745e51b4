#include "diff/LineIds.h"

#include <QHashFunctions>
#include <QStringView>

#include <cstdint>

namespace {

// How many lines ahead a line's text is hashed and its slot fetched into the cache, so that
// the lookup of each line seldom waits for memory.
constexpr std::size_t kLookAhead = 16;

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
    }

    void prefetch(std::size_t hash) const { __builtin_prefetch(&m_slots[hash & m_mask]); }

    int idOf(QStringView text, std::size_t hash)
    {
        const std::uint32_t tag = std::uint32_t(hash >> 32);
        std::size_t index = hash & m_mask;
        for (;;) {
            const Slot& slot = m_slots[index];
            if (slot.id == 0)
                break;
            if (slot.tag == tag && m_texts[std::size_t(slot.id - 1)] == text)
                return slot.id;
            index = (index + 1) & m_mask;
        }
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

void internList(const QStringList& lines, LineTable& table, std::vector<int>& ids)
{
    const std::size_t count = std::size_t(lines.size());
    ids.resize(count);
    std::size_t ahead[kLookAhead];
    const auto look = [&](std::size_t k) {
        const std::size_t hash = qHash(QStringView(lines[qsizetype(k)]), 0);
        table.prefetch(hash);
        ahead[k % kLookAhead] = hash;
    };
    for (std::size_t k = 0; k < std::min(count, kLookAhead); ++k)
        look(k);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t hash = ahead[k % kLookAhead];
        if (k + kLookAhead < count)
            look(k + kLookAhead);
        ids[k] = table.idOf(QStringView(lines[qsizetype(k)]), hash);
    }
}

} // namespace

void internLines(const QStringList& left, const QStringList& right, std::vector<int>& leftIds,
                 std::vector<int>& rightIds)
{
    // Real files repeat most lines, so the distinct texts are usually far fewer than the lines.
    LineTable table(std::size_t(left.size() + right.size()) / 4);
    internList(left, table, leftIds);
    internList(right, table, rightIds);
}
