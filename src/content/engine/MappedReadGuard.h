#pragma once

#include <cstddef>

// Another process may shrink a file while we hold a mapping of it. On POSIX systems the next touch
// of a page past the new end raises SIGBUS, which would end the program. Work on mapped bytes runs
// inside runGuardedRead: such a fault then abandons the body and runGuardedRead returns false.
//
// The body must only read memory and write to storage the caller already owns: it may be left at
// any instruction, so it must not allocate, lock or build objects with destructors.
bool runGuardedRead(void (*body)(void* context), void* context);

// memcmp over mapped bytes: 0 equal, 1 different, -1 when the mapping faulted.
int guardedCompare(const void* a, const void* b, std::size_t len);

// memcpy out of mapped bytes: false when the mapping faulted.
bool guardedCopy(void* destination, const void* mapped, std::size_t len);
