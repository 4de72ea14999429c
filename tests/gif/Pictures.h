#pragma once
// Hand-made pictures for the composition, painting and animation tests, and readers for
// the composite and for what landed on a surface.
#include <cstdint>
#include <vector>

#include "tests/gif/GifStreams.h"

class TSurface;
namespace GIFImage {
class TGIFImage;
}

namespace gif_test {

// Header and logical screen descriptor with a global table of these colours (0x00RRGGBB),
// padded with black to a power of two.
Bytes HeadWithColors(const char* version, int width, int height, const std::vector<uint32_t>& colors);
// The NETSCAPE2.0 block asking for a number of passes (0 = for ever).
Bytes LoopBlock(int loops);
// A graphic control extension from its parts: disposal 0-3, delay in 1/100 s, and the
// transparent index when transparent is set.
Bytes Frame(int disposal, int delay, bool transparent = false, uint8_t transparentIndex = 0);

// The composite at (x, y): its colour, or -1 where its mask says transparent.
int64_t CompositeAt(const GIFImage::TGIFImage& image, int x, int y);
// Every pixel of the composite, top row first, as CompositeAt reads them.
std::vector<int64_t> Composite(const GIFImage::TGIFImage& image);
// True when the image is black wherever the mask is white.
bool MaskedAreasAreBlack(const GIFImage::TGIFImage& image);

}  // namespace gif_test
