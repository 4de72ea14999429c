#pragma once
// Picture buffers ask here before they reserve memory. Windows refuses an
// allocation it cannot commit, so a picture too large for the machine fails its load; Linux
// would grant the reservation and kill the process later, so the check is made up front.
#include <cstdint>

// Raises EOutOfMemory("Out of memory") when bytes is 2^31 or more, or more than the machine
// can give now: a reading of at most 100 ms ago less what the checks since have granted, and
// a fresh reading before any refusal. what names the buffer for whoever reads the code at
// the call site.
void ReserveCheck(uint64_t bytes, const char* what);

// The memory the machine can give now: MemAvailable of /proc/meminfo, else physical memory,
// and never more than the ceiling while one is set.
uint64_t AvailableMemory();

// Tests and fuzz targets lower the budget so that refusals come without filling the machine;
// the program itself never sets it. 0 lifts the ceiling. Returns the ceiling it replaces.
uint64_t SetMemoryCeiling(uint64_t bytes);

// Buffers that are held together, such as one picture's frames: their sum obeys the rule of
// ReserveCheck, against what the machine could give when the total was started (read once,
// since the buffers charged so far may not have been reserved yet).
class TMemoryTotal {
public:
    TMemoryTotal();
    // Raises EOutOfMemory("Out of memory") when the total with bytes added would be refused.
    void Add(uint64_t bytes, const char* what);
    uint64_t Total() const { return FTotal; }

private:
    uint64_t FLimit;
    uint64_t FTotal = 0;
};
