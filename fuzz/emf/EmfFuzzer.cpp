// Arbitrary bytes as an enhanced metafile, turned into SVG through libemf2svg, rasterised and
// drawn. Only inputs whose header LooksLikeEmf accepts are run; the others are kept out of the
// corpus, since the metafile picture tells its two formats apart by their headers and the
// Windows format has a target of its own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/PictureTarget.h"
#include "platform/core/MemoryBudget.h"
#include "platform/graphics/EmfConverter.h"
#include "platform/graphics/Metafile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetMemoryCeiling(fuzz::PictureBudget);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!LooksLikeEmf(std::string(reinterpret_cast<const char*>(data), size))) return -1;
    fuzz::LoadAndDraw<TMetafile>(data, size);
    return 0;
}
