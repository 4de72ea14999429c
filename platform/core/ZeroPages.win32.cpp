#include "platform/core/ZeroPages.h"

#include <windows.h>

// Committed at once, so that a block the system cannot back fails here and not at its first
// write; large pages need a privilege users lack, so the hint is not taken.
void* MapZeroPages(size_t bytes, bool /*hugePages*/)
{
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void UnmapZeroPages(void* block, size_t /*bytes*/) { VirtualFree(block, 0, MEM_RELEASE); }
