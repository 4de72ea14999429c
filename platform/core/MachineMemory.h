#pragma once
// What the machine can still give this process, as the memory checks (MemoryBudget.h) read it.
#include <cstdint>

// Bytes a new allocation can still be backed with now; 0 when the system does not say.
uint64_t MachineMemory();
