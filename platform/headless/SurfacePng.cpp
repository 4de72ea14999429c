/*
 * Packs a surface's pixels into rows of three-byte RGB, top row first, and hands them to the PNG
 * encoder.
 */
#include "platform/headless/HeadlessBackend.h"

#include <vector>

#include "platform/graphics/PngEncoder.h"
#include "platform/graphics/Surface.h"

void SaveSurfacePng(const TSurface& surface, const std::string& hostPath)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(surface.Width()) * static_cast<size_t>(surface.Height()) * 3);
    size_t at = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x, at += 3) {
            const uint32_t p = surface.PixelColor(x, y);
            // Red is in bits 16 to 23, so 0x00FF8000 is stored as 255, 128, 0.
            rgb[at] = static_cast<uint8_t>(p >> 16);
            rgb[at + 1] = static_cast<uint8_t>(p >> 8);
            rgb[at + 2] = static_cast<uint8_t>(p);
        }
    WritePngFile(hostPath, surface.Width(), surface.Height(), rgb.data(), false);
}
