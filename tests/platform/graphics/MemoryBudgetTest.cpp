/*
 * Checks the limits on large allocations: a request is refused from 2 GB up, or when it exceeds
 * the memory available now, and a bitmap beyond the limit stays empty.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/Exception.h"
#include "platform/core/MemoryBudget.h"
#include "platform/graphics/Bitmap.h"

namespace {
void ExpectOutOfMemory(uint64_t bytes)
{
    try {
        ReserveCheck(bytes, "test buffer");
        ADD_FAILURE() << bytes << " bytes were granted";
    } catch (const EOutOfMemory& e) {
        EXPECT_EQ(e.Message(), "Out of memory");
    }
}

TEST(MemoryBudget, RefusesTwoGigabytesAndMoreWhateverTheMachine)
{
    ExpectOutOfMemory(uint64_t{1} << 31);
    // The largest 64-bit value would wrap to a small one if the check added anything to it.
    ExpectOutOfMemory(~uint64_t{0});
    EXPECT_NO_THROW(ReserveCheck((uint64_t{1} << 20), "test buffer"));
}

TEST(MemoryBudget, AvailableMemoryIsWhatTheKernelReportsAsAvailable)
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key, unit;
    uint64_t kilobytes = 0, reported = 0;
    // Reading the rest of the line removes the unit, so the next key starts cleanly.
    while (meminfo >> key >> kilobytes && std::getline(meminfo, unit))
        if (key == "MemAvailable:") reported = kilobytes * 1024;
    if (reported == 0) GTEST_SKIP() << "no MemAvailable on this kernel";
    const uint64_t available = AvailableMemory();
    // Other processes move the figure between the two readings.
    EXPECT_GT(available, reported / 2);
    EXPECT_LT(available, reported * 2);
    // From 2 GB up the fixed limit would refuse the request anyway and prove nothing about
    // available memory.
    if (available + 1 < (uint64_t{1} << 31)) ExpectOutOfMemory(available + 1);
}

TEST(MemoryBudget, APictureTooLargeFailsInsteadOfBeingReserved)
{
    TBitmap bitmap;
    EXPECT_THROW(bitmap.SetSize(40000, 40000), EOutOfMemory);  // 6.4 GB at 32 bits
    EXPECT_TRUE(bitmap.Empty());
}

}  // namespace
