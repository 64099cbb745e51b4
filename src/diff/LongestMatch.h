#pragma once

#include <climits>
#include <cstdint>
#include <vector>

// A run of equal ids: a[leftStart + t] == b[rightStart + t] for t in [0, size).
struct CommonRun {
    int leftStart = 0;
    int rightStart = 0;
    int size = 0;
};

// Finds the longest run of equal ids inside a rectangle [alo, ahi) × [blo, bhi) of two id
// sequences in time linear in the two sides, however often ids repeat.
//
// The right range goes into a suffix automaton in which every state remembers the first position
// where its strings end; the left range is then fed through it, tracking the longest run that
// ends at each left position. A run found this way is the longest ending at its left position,
// every right end of it has exactly that length, and the automaton gives the smallest. So the
// first left position where the length grows past the best so far, with that right end, is the
// run that a search over all position pairs reports when only a strictly longer run replaces the
// best: among the longest runs the one that starts first in a, then the one that starts first in b.
//
// One finder serves many searches: its arrays keep their capacity, so a search allocates
// nothing once they have grown to the largest right range. It is not meant to be shared between
// threads; every caller uses one of its own.
class LongestMatchFinder
{
public:
    // The longest run inside the rectangle; (alo, blo, 0) when there is none. `sizeLimit` lets a
    // caller who knows that no run in the rectangle is longer (the run that split an enclosing
    // rectangle, say) stop the search at the first run of that size, the one reported anyway.
    CommonRun find(const int* a, int alo, int ahi, const int* b, int blo, int bhi,
                   int sizeLimit = INT_MAX);

private:
    // A state of the automaton. The first transition lives in the state itself, since most
    // states have exactly one; further ones go to the hash table and, so that a state can be
    // copied, onto the state's own list of extra ids.
    struct State {
        int length = 0;   // of the longest string of the state
        int link = -1;    // suffix link; -1 for the root
        int firstEnd = 0; // smallest right position where the state's strings end
        int firstId = 0;
        int firstTarget = 0; // 0: no transition at all (the root is never a target)
        int extraIds = -1;   // head of the list of further transitions in m_extraIds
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

    void build(const int* b, int blo, int bhi);
    void extend(int id, int position);
    int cloneState(int original, int length);
    int* transition(int state, int id);
    void addTransition(int state, int id, int target);
    void addSlot(int state, int id, int target);
    void resetTable(std::size_t wanted);
    Slot* slotFor(int state, int id);

    std::vector<State> m_states;
    std::vector<ExtraId> m_extraIds;
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    int m_shift = 64;
    std::size_t m_used = 0;
    int m_last = 0;
};
