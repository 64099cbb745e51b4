#pragma once

#include "disktools/engine/SameContentFiles.h"

#include <xxhash.h>

#include <memory>

// The fast hash behind ContentKey, fed block by block.
using ContentHashState = std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)>;

// A state ready to take bytes; null when the library has no memory to give.
inline ContentHashState startContentHash()
{
    ContentHashState state(XXH3_createState(), &XXH3_freeState);
    if (state && XXH3_128bits_reset(state.get()) == XXH_ERROR)
        state.reset();
    return state;
}

inline void addToContentHash(XXH3_state_t* state, const char* data, qint64 count)
{
    XXH3_128bits_update(state, data, std::size_t(count));
}

inline ContentKey keyOf(const XXH128_hash_t& hash)
{
    return ContentKey{hash.low64, hash.high64};
}

inline ContentKey contentHashResult(const XXH3_state_t* state)
{
    return keyOf(XXH3_128bits_digest(state));
}
