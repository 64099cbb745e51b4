#pragma once

#include <atomic>

// The cancel flag of one background run. Engines take a pointer to it and poll it; a null
// pointer means the run cannot be cancelled.
using CancelFlag = std::atomic_bool;

inline bool isCancelled(const CancelFlag* flag)
{
    return flag && flag->load(std::memory_order_relaxed);
}
