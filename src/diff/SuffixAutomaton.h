#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The suffix automaton of a range of an id sequence: every substring of the range leads from
// the root to one state, and the strings of a state end at the same set of positions. Each
// state keeps the smallest of those positions.
//
// Feeding another sequence through it id by id yields, at each step, the longest suffix of what
// was fed that occurs in the range: a common run and where it first ends.
//
// An automaton is rebuilt in place for each range; its arrays keep their capacity, so building
// allocates nothing once they have grown to the largest range.
class SuffixAutomaton
{
public:
    // Builds the automaton of ids[begin, end).
    void build(const int* ids, int begin, int end);

    // A position in the automaton: a state and the length of the run it stands for.
    struct Match {
        int state = 0;
        int length = 0;
    };

    // Extends the run by `id`, shortening it from the front as far as needed; a run that no
    // suffix of can be extended ends up empty (the root).
    Match feed(Match match, int id) const
    {
        for (;;) {
            const int target = transition(match.state, id);
            if (target != 0)
                return Match{target, match.length + 1};
            if (match.state == 0)
                return Match{};
            match.state = m_states[std::size_t(match.state)].link;
            match.length = m_states[std::size_t(match.state)].length;
        }
    }

    // The smallest position of the range where the run of a non-empty match ends.
    int firstEnd(Match match) const { return m_states[std::size_t(match.state)].firstEnd; }

private:
    // The first transition of a state lives in the state itself, since most states have exactly
    // one; further ones go to the hash table and, so that a state can be copied, onto the
    // state's own list of extra ids.
    struct State {
        int length = 0;      // of the longest string of the state
        int link = -1;       // suffix link; -1 for the root
        int firstEnd = 0;    // smallest position where the state's strings end
        int firstId = 0;
        int firstTarget = 0; // 0: no transition at all (the root is never a target)
        int extraIds = -1;   // head of the state's list of further transitions in m_extraIds
    };
    struct Slot {
        int state; // -1: empty
        int id;
        int target;
    };
    struct ExtraId {
        int id;
        int next;
    };

    int transition(int state, int id) const
    {
        if (state == 0 && m_denseRoot)
            return std::size_t(unsigned(id)) < m_rootTargets.size() ? m_rootTargets[std::size_t(id)] : 0;
        const State& s = m_states[std::size_t(state)];
        if (s.firstId == id || s.extraIds == -1)
            return s.firstId == id ? s.firstTarget : 0;
        return m_slots[slotFor(state, id)].target;
    }
    int* transitionRef(int state, int id);
    void extend(int id, int position);
    int cloneState(int original, int length);
    void addTransition(int state, int id, int target);
    void addSlot(int state, int id, int target);
    void resetTable(std::size_t wanted);

    // The slot that holds (state, id), or the empty one where it belongs.
    std::size_t slotFor(int state, int id) const
    {
        const std::uint64_t key = (std::uint64_t(std::uint32_t(state)) << 32) | std::uint32_t(id);
        std::size_t index = std::size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift); // Fibonacci hashing
        for (;;) {
            const Slot& slot = m_slots[index];
            if (slot.state == -1 || (slot.state == state && slot.id == id))
                return index;
            index = (index + 1) & m_mask;
        }
    }

    // The root leads to every distinct id of the range, far more than any other state, and is
    // left and reached again at every break of a run. While the ids are small enough, its
    // transitions sit in an array indexed by id instead of the hash table.
    bool m_denseRoot = false;
    std::vector<int> m_rootTargets; // by id; 0: none
    std::vector<int> m_rootIds;     // the ids set in m_rootTargets, to clear them for the next range

    std::vector<State> m_states;
    std::vector<ExtraId> m_extraIds;
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    int m_shift = 64;
    std::size_t m_used = 0;
    int m_last = 0;
};
