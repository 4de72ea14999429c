// Arbitrary bytes as a JPEG file, decoded through libjpeg by the saver's loader and drawn.
// Inputs of odd length are decoded for a screen of 256 colours, which takes the loader's
// 8-bit path with a palette of the picture's own; the others for a true-colour screen.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/PictureTarget.h"
#include "platform/core/MemoryBudget.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/JPEGImage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetMemoryCeiling(fuzz::PictureBudget);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetScreenDevice(800, 600, size % 2 ? 8 : 32);
    fuzz::LoadAndDraw<TJPEGImage>(data, size);
    return 0;
}
