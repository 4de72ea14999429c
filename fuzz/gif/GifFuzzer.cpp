// Each input is a GIF stream handed to TGIFImage::LoadFromStream. The load must report its
// result without crashing, hanging or leaking, and leave the control in a state that agrees
// with it: loaded with its frames decoded, or cleared.
// The pictures load under fuzz::PictureBudget.
#include <cstdint>
#include <cstdlib>

#include "fuzz/support/FuzzSupport.h"
#include "gif/GIFImage.h"
#include "platform/core/MemoryBudget.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Bitmap.h"

using namespace GIFImage;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetMemoryCeiling(fuzz::PictureBudget);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One control for every input: loads always start from the reset, as a slideshow's do.
    static TGIFImage* image = new TGIFImage(nullptr);
    TMemoryStream stream;
    fuzz::FillStream(stream, data, size);
    const bool loaded = image->LoadFromStream(stream);
    if (loaded == image->Empty()) std::abort();
    if (image->WorkStream().Size() != 0) std::abort();
    if (!loaded) {
        if (image->FrameCount() != 0 || image->DataStream().Size() != 0) std::abort();
        return 0;
    }
    if (image->DataStream().Size() != static_cast<int64_t>(size)) std::abort();
    for (int n = 1; n <= image->FrameCount(); ++n) {
        const TGIFFrame* frame = image->Frames(n);
        if (!frame || frame->Bitmap->Width() != frame->Width || frame->Bitmap->Height() != frame->Height) std::abort();
        if (frame->Transparent != static_cast<bool>(frame->Mask)) std::abort();
    }
    return 0;
}
