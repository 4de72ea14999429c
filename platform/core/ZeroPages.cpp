/*
 * Maps private anonymous memory, which the system hands out zeroed.
 */
#include "platform/core/ZeroPages.h"

#include <sys/mman.h>

void* MapZeroPages(size_t bytes, bool hugePages)
{
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // MAP_FAILED is not null, so it is translated for callers.
    if (block == MAP_FAILED) return nullptr;
    if (hugePages) madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void UnmapZeroPages(void* block, size_t bytes) { munmap(block, bytes); }
