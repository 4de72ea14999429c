// Each input is a GIF stream handed to TGIFImage::LoadFromStream. The load must report its
// result without crashing, hanging or leaking, and leave the control in a state that agrees
// with it: loaded with its frames decoded, or cleared.
//
// Run with a scratch corpus first (libFuzzer adds to it), then the seeds and any pictures:
//   gif_fuzzer /tmp/gif-corpus fuzz/gif/seeds ../shared/corpus -max_total_time=600
// Inputs whose screen is wider or higher than 8192, or where any byte run that could be an
// image descriptor asks for more than 16 million pixels or reaches past 8192, are skipped:
// they spend seconds filling memory and teach the fuzzer nothing about the parser (the
// tests cover frames too large for memory).
#include <cstdint>
#include <cstdlib>

#include "gif/GIFImage.h"
#include "platform/MemoryStream.h"
#include "platform/graphics/Bitmap.h"

using namespace GIFImage;

namespace {

constexpr uint64_t MostPixels = uint64_t{1} << 24;

uint64_t Area(const uint8_t* p) { return uint64_t(p[0] | p[1] << 8) * uint64_t(p[2] | p[3] << 8); }

bool TooLarge(const uint8_t* data, size_t size)
{
    if (size >= 10 && (data[6] | data[7] << 8) > 8192) return true;
    if (size >= 10 && (data[8] | data[9] << 8) > 8192) return true;
    for (size_t i = 0; i + 9 < size; ++i)
        if (data[i] == 0x2C && (Area(data + i + 5) > MostPixels ||
                                uint64_t(data[i + 1] | data[i + 2] << 8) + (data[i + 5] | data[i + 6] << 8) > 8192 ||
                                uint64_t(data[i + 3] | data[i + 4] << 8) + (data[i + 7] | data[i + 8] << 8) > 8192))
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (TooLarge(data, size)) return -1;  // not added to the corpus
    // One control for every input: loads always start from the reset, as a slideshow's do.
    static TGIFImage* image = new TGIFImage(nullptr);
    TMemoryStream stream;
    if (size > 0) stream.WriteBuffer(data, static_cast<int32_t>(size));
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
