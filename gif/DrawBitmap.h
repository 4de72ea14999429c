#pragma once
// Copies a whole bitmap into a rectangle of a device context with a raster operation,
// realizing the bitmap's palette on the destination and choosing the stretch mode when the
// sizes differ. Frame composition and painting draw every bitmap through here.
#include "platform/core/Types.h"
#include "platform/graphics/Gdi.h"

class TBitmap;

namespace GIFImage {

void DrawBitmap(const TBitmap& bitmap, HDC dest, const TRect& rect, DWORD rop);

}  // namespace GIFImage
