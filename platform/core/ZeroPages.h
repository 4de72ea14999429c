#pragma once
// Large blocks of zeroed memory straight from the system, for pixels and stream buffers: a
// block taken this way costs nothing until it is written, and is never cleared by hand.
#include <cstddef>

// bytes of zeroed, writable memory, or null when the system refuses. hugePages asks the
// system to back the block with large pages where it can (a hint; ignored where it cannot).
void* MapZeroPages(size_t bytes, bool hugePages);
// Returns a block from MapZeroPages with its size.
void UnmapZeroPages(void* block, size_t bytes);
