#include "platform/core/MachineMemory.h"

#include <windows.h>

// Windows refuses an allocation past its commit limit, whatever memory is free, so what is
// left below that limit is what an allocation can still have.
uint64_t MachineMemory()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return status.ullAvailPageFile;
}
