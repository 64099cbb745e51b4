#include "core/MemoryAdvice.h"

#ifdef Q_OS_LINUX
#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#endif

void adviseHugePages(const void* data, qsizetype bytes)
{
#ifdef Q_OS_LINUX
    constexpr std::uintptr_t kHugePage = 2u << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + std::uintptr_t(bytes)) & ~(kHugePage - 1);
    // The advice is a hint: where it is refused, the buffer simply keeps small pages.
    if (bytes > 0 && end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

void returnFreedMemory()
{
#if defined(Q_OS_LINUX) && defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void keepLargeBlocksMapped()
{
#if defined(Q_OS_LINUX) && defined(__GLIBC__)
    // A fixed threshold also stops the allocator from raising it after each large free.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

void mergeFreedBlocks()
{
#if defined(Q_OS_LINUX) && defined(__GLIBC__)
    // A request above the small sizes (1 KiB), served neither from the per-thread cache nor by
    // mmap, is where glibc merges the blocks set aside. The volatile keeps the pair from being
    // optimised away.
    constexpr size_t kAboveSmallSizes = 4096;
    void* volatile block = std::malloc(kAboveSmallSizes);
    std::free(block);
#endif
}
