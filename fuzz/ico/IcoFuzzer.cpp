// Arbitrary bytes as an icon or cursor file (BMP and PNG images), loaded and drawn with its masks.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/PictureTarget.h"
#include "platform/core/MemoryBudget.h"
#include "platform/graphics/Icon.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetMemoryCeiling(fuzz::PictureBudget);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LoadAndDraw<TIcon>(data, size);
    return 0;
}
