/*
 * Packs a surface's pixels into rows of four-byte RGBA, top row first, and has the Windows Imaging
 * Component write the PNG.
 */
#include "platform/headless/HeadlessBackend.h"

#include <vector>

#include "platform/graphics/Surface.h"
#include "platform/graphics/WicEncoder.h"

void SaveSurfacePng(const TSurface& surface, const std::string& hostPath)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(surface.Width()) * static_cast<size_t>(surface.Height()) * 4);
    size_t at = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x, at += 4) {
            const uint32_t p = surface.PixelColor(x, y);
            rgba[at] = static_cast<uint8_t>(p >> 16);
            rgba[at + 1] = static_cast<uint8_t>(p >> 8);
            rgba[at + 2] = static_cast<uint8_t>(p);
            // The pixel's top byte is ignored, and each pixel is written fully opaque.
            rgba[at + 3] = 255;
        }
    WritePngWithWic(hostPath, surface.Width(), surface.Height(), rgba.data());
}
