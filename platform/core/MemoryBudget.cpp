#include "platform/core/MemoryBudget.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>

#include "platform/core/Exception.h"

namespace {
// The whole address space of the original's 32-bit process, so no buffer, and no set of
// buffers held together, could ever reach it there.
constexpr uint64_t LargestBuffer = uint64_t{1} << 31;

std::atomic<uint64_t> Ceiling{0};

uint64_t PhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

uint64_t MachineMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    const std::string key = "MemAvailable:";
    while (std::getline(meminfo, line))
        if (line.compare(0, key.size(), key) == 0) return std::stoull(line.substr(key.size())) * 1024;
    return PhysicalMemory();
}

bool Refused(uint64_t bytes, uint64_t available) { return bytes >= LargestBuffer || bytes > available; }
}  // namespace

uint64_t AvailableMemory()
{
    const uint64_t machine = MachineMemory();
    const uint64_t ceiling = Ceiling.load();
    return ceiling == 0 ? machine : std::min(machine, ceiling);
}

uint64_t SetMemoryCeiling(uint64_t bytes) { return Ceiling.exchange(bytes); }

void ReserveCheck(uint64_t bytes, const char* /*what*/)
{
    if (Refused(bytes, AvailableMemory())) throw EOutOfMemory("Out of memory");
}

TMemoryTotal::TMemoryTotal() : FLimit(AvailableMemory()) {}

void TMemoryTotal::Add(uint64_t bytes, const char* /*what*/)
{
    // The total stays below 2^31, and an addend that large is refused whatever its size, so
    // clamping it keeps the sum from wrapping.
    const uint64_t total = FTotal + std::min(bytes, LargestBuffer);
    if (Refused(total, FLimit)) throw EOutOfMemory("Out of memory");
    FTotal = total;
}
