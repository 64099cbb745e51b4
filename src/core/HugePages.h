#pragma once

#include <QtGlobal>

// Asks the system to back the 2 MiB-aligned interior of a large buffer with huge pages, before
// the buffer is first written. On a virtual machine every first touch of a small page costs a
// fault that is far dearer than the copy that follows; a huge page costs one fault in 512.
// Nothing happens for small buffers, or where the system has no such advice.
void adviseHugePages(const void* data, qsizetype bytes);
