#pragma once
// Scaling pictures down to fit a box, through libvips: Lanczos-3 resampling, and for JPEGs
// the decoder's own reduction by 2, 4 or 8 first where the result stays at least twice the
// target, which keeps the quality and makes a camera's picture quick to shrink.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace corvessa_pak {

// Pixels as three bytes a pixel, red, green, blue, rows top-down and packed.
struct TRgbPixels {
    TSize Size;
    std::vector<uint8_t> Bytes;
};

// The picture turned upright by its EXIF orientation, scaled down to fit inside box when it
// is larger (never up), written again at quality (1 to 100) with the colour halved both ways
// (4:2:0). Its colour profile and metadata stay; its orientation says normal. Raises
// Exception saying why for a file cut short or one libvips cannot read.
std::string FitJpeg(const std::string& jpeg, TSize box, int quality);

// pixels scaled down to fit inside box (never up).
TRgbPixels FitPixels(const TRgbPixels& pixels, TSize box);

// The size that fits inside box, keeping the proportions, never larger than size.
TSize FittedSize(TSize size, TSize box);

}  // namespace corvessa_pak
