/*
 * Mixes a colour into a pixel channel by channel, weighted by coverage; the top byte of the result
 * is always 0.
 */
#include "platform/text/CoverageBlend.h"

namespace {

uint8_t Blend(uint32_t under, uint32_t over, int shift, uint32_t coverage)
{
    const uint32_t u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
    // Adding 127 rounds to nearest: 200 over 100 at coverage 128 is 38427 / 255, giving 150.
    return static_cast<uint8_t>((o * coverage + u * (255 - coverage) + 127) / 255);
}

}  // namespace

void BlendPixel(uint32_t& pixel, uint32_t colour, uint32_t coverage)
{
    if (coverage == 255) {
        pixel = colour & 0xFFFFFF;
        return;
    }
    pixel = (static_cast<uint32_t>(Blend(pixel, colour, 16, coverage)) << 16) |
            (static_cast<uint32_t>(Blend(pixel, colour, 8, coverage)) << 8) | Blend(pixel, colour, 0, coverage);
}
