#pragma once
// Lowers the memory budget for the object's lifetime, so that a test can see a buffer or a
// picture refused without the machine having to run short of memory.
#include <cstdint>

#include "platform/core/MemoryBudget.h"

namespace testing_support {

class ScopedMemoryCeiling {
public:
    explicit ScopedMemoryCeiling(uint64_t bytes) : FPrevious(SetMemoryCeiling(bytes)) {}
    ~ScopedMemoryCeiling() { SetMemoryCeiling(FPrevious); }
    ScopedMemoryCeiling(const ScopedMemoryCeiling&) = delete;
    ScopedMemoryCeiling& operator=(const ScopedMemoryCeiling&) = delete;

private:
    uint64_t FPrevious;
};

}  // namespace testing_support
