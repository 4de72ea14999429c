#pragma once
// Text drawn by coverage: each pixel of a glyph says how much of it the glyph covers (0 to
// 255), and the text's colour is laid over the pixel beneath in that proportion.
#include <cstdint>

// pixel and colour are 0x00RRGGBB; coverage 255 puts the colour itself.
void BlendPixel(uint32_t& pixel, uint32_t colour, uint32_t coverage);
