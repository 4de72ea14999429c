/*
 * Takes the MemAvailable figure from /proc/meminfo, and falls back to total physical memory when
 * no such line can be read.
 */
#include "platform/core/MachineMemory.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace {
uint64_t PhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1, which would turn into a huge number in the unsigned product.
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}
}  // namespace

uint64_t MachineMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    const std::string key = "MemAvailable:";
    while (std::getline(meminfo, line))
        if (line.compare(0, key.size(), key) == 0) return std::stoull(line.substr(key.size())) * 1024;
    return PhysicalMemory();
}
