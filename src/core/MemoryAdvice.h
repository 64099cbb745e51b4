#pragma once

#include <QtGlobal>

// Hints to the system about large buffers, for work whose cost is in faulting memory in rather
// than in computing. Where the system takes no such hints they do nothing.

// Asks the system to back the 2 MiB-aligned interior of a large buffer with huge pages, before
// the buffer is first written. On a virtual machine every first touch of a small page costs a
// fault that is far dearer than the copy that follows; a huge page costs one fault in 512.
// Nothing happens for small buffers.
void adviseHugePages(const void* data, qsizetype bytes);

// Gives freed heap memory back to the system. The allocator keeps tens of megabytes of freed
// tables resident once large blocks have come and gone; a stage that frees its tables just
// before the next one allocates the result hands them back here, so they do not count twice
// towards the peak.
void returnFreedMemory();

// Gives every block of a megabyte or more a mapping of its own, for the rest of the process's
// life: growing such a block then moves its pages (mremap) instead of copying them into pages
// faulted in afresh, and freeing it hands it back to the system at once. Qt's text document keeps
// its text and its block and fragment tables in buffers that double as they grow; left to itself
// the allocator kept them in its heap (after large frees it maps apart only blocks over up to
// 32 MiB, and keeps a large heap top), where at a million lines each doubling was one copy that
// held the window 100-230 ms in a single event.
void keepLargeBlocksMapped();
// The size from which a block has its own mapping then: far above the small allocations that
// come and go by the million, which a mapping each would slow.
constexpr int kLargeBlockBytes = 1 << 20;

// Has the allocator merge the small blocks freed so far into its free lists now. glibc keeps
// small freed blocks aside and merges them all at once only when a larger block is asked for or
// freed: after hundreds of thousands of frees spread over many turns of the event loop, that one
// merge holds the window for a tenth of a second or more. Called after each batch of frees, it
// merges one batch at a time.
void mergeFreedBlocks();
