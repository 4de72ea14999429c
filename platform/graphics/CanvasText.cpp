// Text on a canvas, through the font engine.
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Surface.h"
#include "platform/text/FontEngine.h"

namespace {
// The DC's clip box and origin in device coordinates.
TRect DeviceClip(HDC dc, TPoint& origin)
{
    TRect clip;
    GetViewportOrgEx(dc, &origin);
    GetClipBox(dc, &clip);
    return OffsetRect(clip, origin.X, origin.Y);
}

// The engine draws on 32-bit pixels; indexed surfaces get the text through a 32-bit copy of
// the cell, mapped back to their nearest colours.
void DrawOnIndexed(TSurface& surface, const TFontRequest& request, const std::string& text, TPoint at, uint32_t colour,
                   const TRect& area)
{
    const int w = area.Width(), h = area.Height();
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y * w + x)] = surface.PixelColor(area.Left + x, area.Top + y);
    const TPixelTarget target{pixels.data(), w, h, w};
    TFontEngine::Instance().DrawText(request, text, at.X - area.Left, at.Y - area.Top, colour, target, {0, 0, w, h});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = pixels[static_cast<size_t>(y * w + x)];
            if (c != surface.PixelColor(area.Left + x, area.Top + y))
                surface.SetValue(area.Left + x, area.Top + y, static_cast<uint32_t>(NearestColorIndex(surface, c)));
        }
}
}  // namespace

TSize TCanvas::TextExtent(const std::string& text) const
{
    return TFontEngine::Instance().TextExtent(FFont->Request(), text);
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    HDC dc = Handle();
    TSurface* surface = SurfaceOfDC(dc);
    if (!surface || text.empty()) return;
    const TFontRequest request = FFont->Request();
    const TSize extent = TFontEngine::Instance().TextExtent(request, text);
    if (FBrush->Style() == bsSolid) FillRect(Bounds(x, y, extent.cx, extent.cy));

    TPoint origin;
    const TRect clip = DeviceClip(dc, origin);
    const TPoint at{x + origin.X, y + origin.Y};
    const uint32_t colour = ColorRefToPixel(ColorToRGB(FFont->Color()));
    if (surface->BitsPerPixel() == 32) {
        const TPixelTarget target{surface->Pixels32(), surface->Width(), surface->Height(), surface->Stride32()};
        TFontEngine::Instance().DrawText(request, text, at.X, at.Y, colour, target, clip);
        return;
    }
    // Glyphs may reach past the advance width (italics); allow a margin of one line height.
    const TRect cell = IntersectRect(Bounds(at.X - extent.cy, at.Y, extent.cx + 2 * extent.cy, extent.cy), clip);
    if (!cell.IsEmpty()) DrawOnIndexed(*surface, request, text, at, colour, cell);
}
