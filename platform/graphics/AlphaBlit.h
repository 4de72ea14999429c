#pragma once
// Blending a picture with an opacity per pixel onto a DC, as Windows'
// AlphaBlend does with a per-pixel alpha that is not premultiplied.
#include <cstdint>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Gdi.h"

// Draws the whole of image (32 bits) into rect of dest, scaled by repeating or dropping pixels
// and mirrored when rect has a negative width or height. Each destination pixel becomes
// image * a + destination * (1 - a), a being the source pixel's alpha / 255; alpha holds
// one value a pixel, rows top first. Honours the DC's origin and clipping.
void AlphaBlit(HDC dest, const TRect& rect, const TSurface& image, const std::vector<uint8_t>& alpha);
