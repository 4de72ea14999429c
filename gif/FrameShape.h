#pragma once
// What decoding a frame's image data needs to know of the frame: its size, the row order of
// its data and which index, if any, is transparent.
#include <cstdint>

#include "platform/graphics/DibRowBytes.h"

namespace GIFImage {

struct TFrameShape {
    int32_t Width = 0;
    int32_t Height = 0;
    bool Interlaced = false;
    bool Transparent = false;
    uint8_t TransparentIndex = 0;  // only read when Transparent

    // Bytes of one pixel row (8 bits a pixel) and one mask row (1 bit a pixel) as the
    // bitmaps store them, 4-byte aligned.
    int64_t RowBytes() const { return DibRowBytes(Width, 8); }
    int64_t MaskRowBytes() const { return DibRowBytes(Width, 1); }
};

}  // namespace GIFImage
