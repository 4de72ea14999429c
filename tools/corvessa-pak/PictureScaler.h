#pragma once
// Scaling pictures down to fit a box, through libvips: Lanczos-3 resampling, and for JPEGs
// the decoder's own reduction by 2, 4 or 8 first where the result stays at least twice the
// target, which keeps the quality and makes a camera's picture quick to shrink.
#include <cstdint>
#include <optional>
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

// A picture of any kind libvips reads (PNG, WebP, TIFF, HEIF...) as a JPEG the saver shows:
// its first page or frame, turned upright by its orientation, scaled down to fit inside box
// when one is given, in sRGB, with any transparency laid on black (the show's background),
// written at quality with 4:2:0 colour and without metadata. Raises Exception saying why
// when libvips cannot read it.
std::string ConvertToJpeg(const std::string& picture, std::optional<TSize> box, int quality);

// pixels scaled down to fit inside box (never up).
TRgbPixels FitPixels(const TRgbPixels& pixels, TSize box);

// Starts libvips once for the process; raises Exception when it cannot be loaded or started.
void StartVips();

// The size that fits inside box, keeping the proportions, never larger than size.
TSize FittedSize(TSize size, TSize box);

}  // namespace corvessa_pak
