#include "diff/SuffixAutomaton.h"

#include <algorithm>

namespace {

// Ids below this (or below a few times the range's length) index the root's transitions
// directly: it covers every UTF-16 code unit, and an array of a few ints per id of the range is
// no more than the states take anyway.
constexpr std::size_t kDenseRootIds = 65536;

// The hash table is kept at most three quarters full, so that probe runs stay short.
inline bool tableTooFull(std::size_t used, std::size_t capacity)
{
    return used * 4 > capacity * 3;
}

} // namespace

void SuffixAutomaton::build(const int* ids, int begin, int end)
{
    const std::size_t count = std::size_t(std::max(0, end - begin));
    m_states.clear();
    // An automaton of n ids has at most 2n - 1 states, so the array never moves while it grows.
    m_states.reserve(2 * count + 1);
    m_states.push_back(State{});
    m_extraIds.clear();

    for (int id : m_rootIds)
        m_rootTargets[std::size_t(id)] = 0;
    m_rootIds.clear();
    const auto [lowest, highest] = std::minmax_element(ids + begin, ids + std::max(begin, end));
    m_denseRoot = count > 0 && *lowest >= 0
        && (std::size_t(*highest) < m_rootTargets.size() || std::size_t(*highest) < kDenseRootIds + 4 * count);
    if (m_denseRoot && std::size_t(*highest) >= m_rootTargets.size())
        m_rootTargets.resize(std::size_t(*highest) + 1, 0);

    // Extra transitions are those beyond a state's first: the root's one per distinct id and
    // the branches. A quarter of the range is a fair first guess; the table grows when needed.
    resetTable(count / 4 + 8);
    m_last = 0;
    for (int position = begin; position < end; ++position)
        extend(ids[position], position);
}

void SuffixAutomaton::extend(int id, int position)
{
    const int current = int(m_states.size());
    State fresh;
    fresh.length = m_states[std::size_t(m_last)].length + 1;
    fresh.firstEnd = position;
    m_states.push_back(fresh);

    int p = m_last;
    m_last = current;
    for (; p != -1; p = m_states[std::size_t(p)].link) {
        if (transition(p, id) != 0)
            break;
        addTransition(p, id, current);
    }
    if (p == -1) {
        m_states[std::size_t(current)].link = 0;
        return;
    }
    const int q = transition(p, id);
    const int extendedLength = m_states[std::size_t(p)].length + 1;
    if (m_states[std::size_t(q)].length == extendedLength) {
        m_states[std::size_t(current)].link = q;
        return;
    }
    const int clone = cloneState(q, extendedLength);
    // The suffixes of p's strings that led to q with this id now lead to the clone. Suffixes of
    // a string with the transition have it too, so the walk ends at the first one that leads
    // elsewhere.
    for (; p != -1; p = m_states[std::size_t(p)].link) {
        int* target = transitionRef(p, id);
        if (*target != q)
            break;
        *target = clone;
    }
    m_states[std::size_t(q)].link = clone;
    m_states[std::size_t(current)].link = clone;
}

int SuffixAutomaton::cloneState(int original, int length)
{
    const int clone = int(m_states.size());
    State copy = m_states[std::size_t(original)];
    copy.length = length;
    copy.extraIds = -1;
    m_states.push_back(copy);
    for (int e = m_states[std::size_t(original)].extraIds; e != -1; e = m_extraIds[std::size_t(e)].next) {
        const int id = m_extraIds[std::size_t(e)].id;
        addTransition(clone, id, transition(original, id));
    }
    return clone;
}

int* SuffixAutomaton::transitionRef(int state, int id)
{
    if (state == 0 && m_denseRoot)
        return &m_rootTargets[std::size_t(id)];
    State& s = m_states[std::size_t(state)];
    if (s.firstId == id)
        return &s.firstTarget;
    return &m_slots[slotFor(state, id)].target;
}

void SuffixAutomaton::addTransition(int state, int id, int target)
{
    if (state == 0 && m_denseRoot) {
        m_rootTargets[std::size_t(id)] = target;
        m_rootIds.push_back(id);
        return;
    }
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

void SuffixAutomaton::addSlot(int state, int id, int target)
{
    if (tableTooFull(m_used + 1, m_mask + 1)) {
        const std::vector<Slot> old(m_slots.begin(), m_slots.begin() + std::ptrdiff_t(m_mask + 1));
        const std::size_t used = m_used;
        resetTable(m_mask + 1);
        for (const Slot& slot : old) {
            if (slot.state != -1)
                m_slots[slotFor(slot.state, slot.id)] = slot;
        }
        m_used = used;
    }
    m_slots[slotFor(state, id)] = Slot{state, id, target};
    ++m_used;
}

// Makes the table empty with room for `wanted` entries at half load.
void SuffixAutomaton::resetTable(std::size_t wanted)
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
