#pragma once
// What a frame is handed to read itself: the facts of the stream so far that decide how its
// image reads, and the load's reusable buffers.
#include <cstdint>
#include <functional>

#include "gif/GIFTypes.h"

class TMemoryStream;

namespace GIFImage {

struct TFrameContext {
    TGIFVersion Version = gvGIF87a;
    // Bits of the largest colour table seen so far: a frame without a table of its own gets
    // that many colours.
    int32_t ColorBits = 0;
    TGifPalette* GlobalPalette = nullptr;
    // The graphic control extension that applies to this frame (zeros when none came).
    TControlExtension ControlExtension{};
    // Streams the rows are decoded into, emptied by the frame before use and reused from one
    // frame to the next. Not needed to read the layout alone.
    TMemoryStream* PixelRows = nullptr;
    TMemoryStream* MaskRows = nullptr;
    // Called as rows are finished (see DecodeImageData); empty when nobody listens.
    std::function<void()> Progress;
};

}  // namespace GIFImage
