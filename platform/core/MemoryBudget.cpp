#include "platform/core/MemoryBudget.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

#include "platform/core/Exception.h"
#include "platform/core/MachineMemory.h"

namespace {
// The whole address space of the original's 32-bit process, so no buffer, and no set of
// buffers held together, could ever reach it there.
constexpr uint64_t LargestBuffer = uint64_t{1} << 31;

std::atomic<uint64_t> Ceiling{0};

bool Refused(uint64_t bytes, uint64_t available) { return bytes >= LargestBuffer || bytes > available; }

// What the machine's figure allows while a ceiling is set.
uint64_t UnderCeiling(uint64_t machine)
{
    const uint64_t ceiling = Ceiling.load();
    return ceiling == 0 ? machine : std::min(machine, ceiling);
}

// Reading the machine's figure costs tens of microseconds, and a picture of many frames
// checks a few buffers a frame. A reading therefore serves the checks that follow it for a
// short while, less what those checks have granted; a check it would refuse reads the
// machine again, so a refusal is always decided on a fresh figure.
struct TRecentReading {
    std::mutex Lock;
    std::chrono::steady_clock::time_point At{};
    uint64_t Machine = 0;
    uint64_t Granted = 0;
    bool Valid = false;
};
constexpr std::chrono::milliseconds ReadingLife{100};
}  // namespace

uint64_t AvailableMemory() { return UnderCeiling(MachineMemory()); }

uint64_t SetMemoryCeiling(uint64_t bytes) { return Ceiling.exchange(bytes); }

void ReserveCheck(uint64_t bytes, const char* /*what*/)
{
    static TRecentReading recent;
    const std::lock_guard guard(recent.Lock);
    const auto now = std::chrono::steady_clock::now();
    const auto left = [&] { return recent.Machine - std::min(recent.Granted, recent.Machine); };
    if (!recent.Valid || now - recent.At > ReadingLife || bytes > left()) {
        recent.Machine = MachineMemory();
        recent.At = now;
        recent.Granted = 0;
        recent.Valid = true;
    }
    if (Refused(bytes, UnderCeiling(left()))) throw EOutOfMemory("Out of memory");
    recent.Granted += bytes;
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
