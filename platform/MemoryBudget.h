#pragma once
// Picture buffers ask here before they reserve memory. The original platform refuses an
// allocation it cannot commit, so a picture too large for the machine fails its load; Linux
// would grant the reservation and kill the process later, so the check is made up front.
#include <cstdint>

// Raises EOutOfMemory("Out of memory") when bytes is 2^31 or more, or more than the machine
// can give now. what names the buffer for whoever reads the code at the call site.
void ReserveCheck(uint64_t bytes, const char* what);

// The memory the machine can give now: MemAvailable of /proc/meminfo, else physical memory.
uint64_t AvailableMemory();
