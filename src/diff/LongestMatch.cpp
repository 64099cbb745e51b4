#include "diff/LongestMatch.h"

#include <algorithm>

namespace {

// Fibonacci hashing of a (state, id) key into a table of 2^(64 - shift) slots.
inline std::size_t slotIndex(int state, int id, int shift)
{
    const std::uint64_t key = (std::uint64_t(std::uint32_t(state)) << 32) | std::uint32_t(id);
    return std::size_t((key * 0x9E3779B97F4A7C15ull) >> shift);
}

// The table is kept at most three quarters full, so that probe runs stay short.
inline bool tableTooFull(std::size_t used, std::size_t capacity)
{
    return used * 4 > capacity * 3;
}

} // namespace

CommonRun LongestMatchFinder::find(const int* a, int alo, int ahi, const int* b, int blo, int bhi,
                                   int sizeLimit)
{
    CommonRun best{alo, blo, 0};
    if (alo >= ahi || blo >= bhi)
        return best;
    build(b, blo, bhi);

    const int limit = std::max(1, std::min({sizeLimit, ahi - alo, bhi - blo}));
    const State* states = m_states.data();
    int state = 0;
    int length = 0;
    for (int i = alo; i < ahi; ++i) {
        const int id = a[i];
        // Shorten the run through the suffix links until it can be extended by this id.
        for (;;) {
            const int* target = transition(state, id);
            if (target) {
                state = *target;
                ++length;
                break;
            }
            if (state == 0) {
                length = 0;
                break;
            }
            state = states[state].link;
            length = states[state].length;
        }
        if (length > best.size) {
            best = CommonRun{i - length + 1, states[state].firstEnd - length + 1, length};
            if (length >= limit)
                break;
        }
    }
    return best;
}

void LongestMatchFinder::build(const int* b, int blo, int bhi)
{
    const std::size_t count = std::size_t(bhi - blo);
    m_states.clear();
    // An automaton over n ids has at most 2n - 1 states, so the array never moves while it grows.
    m_states.reserve(2 * count + 1);
    m_states.push_back(State{});
    m_extraIds.clear();
    // Extra transitions are those beyond a state's first: the root's one per distinct id and
    // the branches. A quarter of the range is a fair first guess; the table grows when needed.
    resetTable(count / 4 + 8);
    m_last = 0;
    for (int j = blo; j < bhi; ++j)
        extend(b[j], j);
}

void LongestMatchFinder::extend(int id, int position)
{
    const int current = int(m_states.size());
    State fresh;
    fresh.length = m_states[std::size_t(m_last)].length + 1;
    fresh.firstEnd = position;
    m_states.push_back(fresh);

    int p = m_last;
    while (p != -1 && !transition(p, id)) {
        addTransition(p, id, current);
        p = m_states[std::size_t(p)].link;
    }
    m_last = current;
    if (p == -1) {
        m_states[std::size_t(current)].link = 0;
        return;
    }
    const int q = *transition(p, id);
    const int extendedLength = m_states[std::size_t(p)].length + 1;
    if (m_states[std::size_t(q)].length == extendedLength) {
        m_states[std::size_t(current)].link = q;
        return;
    }
    const int clone = cloneState(q, extendedLength);
    // Every suffix of p's strings that went to q with this id now goes to the clone; the
    // suffixes of a string that has the transition have it too, so the walk stops at the first
    // state that leads elsewhere.
    for (; p != -1; p = m_states[std::size_t(p)].link) {
        int* target = transition(p, id);
        if (*target != q)
            break;
        *target = clone;
    }
    m_states[std::size_t(q)].link = clone;
    m_states[std::size_t(current)].link = clone;
}

int LongestMatchFinder::cloneState(int original, int length)
{
    const int clone = int(m_states.size());
    State copy = m_states[std::size_t(original)];
    copy.length = length;
    copy.extraIds = -1;
    m_states.push_back(copy);
    for (int e = m_states[std::size_t(original)].extraIds; e != -1; e = m_extraIds[std::size_t(e)].next) {
        const int id = m_extraIds[std::size_t(e)].id;
        addTransition(clone, id, *transition(original, id));
    }
    return clone;
}

int* LongestMatchFinder::transition(int state, int id)
{
    State& s = m_states[std::size_t(state)];
    if (s.firstTarget == 0)
        return nullptr;
    if (s.firstId == id)
        return &s.firstTarget;
    if (s.extraIds == -1)
        return nullptr;
    Slot* slot = slotFor(state, id);
    return slot->state == -1 ? nullptr : &slot->target;
}

void LongestMatchFinder::addTransition(int state, int id, int target)
{
    State& s = m_states[std::size_t(state)];
    if (s.firstTarget == 0) {
        s.firstId = id;
        s.firstTarget = target;
        return;
    }
    addSlot(state, id, target);
    m_extraIds.push_back(ExtraId{id, s.extraIds});
    s.extraIds = int(m_extraIds.size()) - 1;
}

void LongestMatchFinder::addSlot(int state, int id, int target)
{
    if (tableTooFull(m_used + 1, m_mask + 1)) {
        const std::vector<Slot> old(m_slots.begin(), m_slots.begin() + std::ptrdiff_t(m_mask + 1));
        const std::size_t used = m_used;
        resetTable(m_mask + 1);
        for (const Slot& slot : old) {
            if (slot.state != -1)
                *slotFor(slot.state, slot.id) = slot;
        }
        m_used = used;
    }
    *slotFor(state, id) = Slot{state, id, target};
    ++m_used;
}

// Makes the table empty with room for `wanted` entries at half load.
void LongestMatchFinder::resetTable(std::size_t wanted)
{
    std::size_t capacity = 16;
    int bits = 4;
    while (capacity < 2 * wanted) {
        capacity *= 2;
        ++bits;
    }
    if (m_slots.size() < capacity)
        m_slots.resize(capacity);
    std::fill(m_slots.begin(), m_slots.begin() + std::ptrdiff_t(capacity), Slot{-1, 0, 0});
    m_mask = capacity - 1;
    m_shift = 64 - bits;
    m_used = 0;
}

LongestMatchFinder::Slot* LongestMatchFinder::slotFor(int state, int id)
{
    std::size_t index = slotIndex(state, id, m_shift);
    for (;;) {
        Slot& slot = m_slots[index];
        if (slot.state == -1 || (slot.state == state && slot.id == id))
            return &slot;
        index = (index + 1) & m_mask;
    }
}
