// Arbitrary bytes as a BMP file (all header versions, RLE, bit fields), loaded and drawn.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/PictureTarget.h"
#include "platform/core/MemoryBudget.h"
#include "platform/graphics/Bitmap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetMemoryCeiling(fuzz::PictureBudget);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LoadAndDraw<TBitmap>(data, size);
    return 0;
}
