#pragma once
// Bytes of one row of a device-independent bitmap: width pixels of bitsPerPixel bits each,
// padded to a whole number of 32-bit words, the layout bitmaps, surfaces, BMP files and icons
// all keep.
#include <cstdint>

constexpr int64_t DibRowBytes(int64_t width, int64_t bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }
