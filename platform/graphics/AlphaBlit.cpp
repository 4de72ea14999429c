/*
 * Blends an image onto a DC's surface pixel by pixel. The rectangle is first made positive and
 * moved by the viewport origin, then clipped; lookup tables built for the visible part give each
 * destination pixel its source column and row.
 */
#include "platform/graphics/AlphaBlit.h"

#include <vector>

#include "platform/graphics/GdiObjects.h"

namespace {
// The source position for each destination position from first to last (counted from the
// start of the destination run) along one axis.
std::vector<int> SourceIndices(int first, int last, int destLength, int sourceLength, bool mirror)
{
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(last - first));
    for (int j = first; j < last; ++j) {
        // With 4 destination and 2 source pixels the indices are 0, 0, 1, 1, or 1, 1, 0, 0 when
        // mirrored. The 64-bit k keeps the product from overflowing.
        const int64_t k = mirror ? destLength - 1 - j : j;
        indices.push_back(static_cast<int>(k * sourceLength / destLength));
    }
    return indices;
}

uint32_t Blend(uint32_t source, uint32_t dest, uint32_t a)
{
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t s = (source >> shift) & 0xFF, d = (dest >> shift) & 0xFF;
        // Adding 127 rounds to nearest: s 200, d 100 and a 127 give 38327 / 255 = 150, where plain
        // division would give 149.
        result |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return result;
}
}  // namespace

void AlphaBlit(HDC dest, const TRect& rect, const TSurface& image, const std::vector<uint8_t>& alpha)
{
    TSurface* target = TargetOf(dest);
    if (!target || image.Width() == 0 || image.Height() == 0) return;
    int left = rect.Left, top = rect.Top, width = rect.Width(), height = rect.Height();
    const bool mirrorX = width < 0, mirrorY = height < 0;
    if (mirrorX) {
        // Left 10 with width -4 becomes left 6 with width 4.
        left += width;
        width = -width;
    }
    if (mirrorY) {
        top += height;
        height = -height;
    }
    if (width == 0 || height == 0) return;
    left += dest->State.ViewportOrg.X;
    top += dest->State.ViewportOrg.Y;

    TRect area = IntersectRect(Bounds(left, top, width, height), {0, 0, target->Width(), target->Height()});
    if (dest->State.Clip) area = IntersectRect(area, *dest->State.Clip);
    if (area.IsEmpty()) return;

    // Positions count from the unclipped corner, so clipping hides pixels without shifting or
    // rescaling the rest.
    const std::vector<int> columns = SourceIndices(area.Left - left, area.Right - left, width, image.Width(), mirrorX);
    const std::vector<int> rows = SourceIndices(area.Top - top, area.Bottom - top, height, image.Height(), mirrorY);
    const bool trueColor = target->BitsPerPixel() == 32;
    for (int y = area.Top; y < area.Bottom; ++y) {
        const int sy = rows[static_cast<size_t>(y - area.Top)];
        const uint32_t* source = image.Pixels32(sy);
        // Needs alpha to hold Width * Height entries in the image's row order.
        const uint8_t* opacity = alpha.data() + static_cast<size_t>(sy) * static_cast<size_t>(image.Width());
        for (int x = area.Left; x < area.Right; ++x) {
            const int sx = columns[static_cast<size_t>(x - area.Left)];
            const uint32_t a = opacity[sx];
            if (a == 0) continue;
            const uint32_t color = a == 255 ? source[sx] : Blend(source[sx], target->PixelColor(x, y), a);
            target->SetValue(x, y, trueColor ? color : ColorToValue(*target, PixelToColorRef(color)));
        }
    }
}
