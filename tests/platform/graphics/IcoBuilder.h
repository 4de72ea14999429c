#pragma once
// Assembles icon files field by field: BMP-style images with their masks, PNG images, and the
// directory in front of them.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/platform/graphics/BmpBuilder.h"
#include "tests/platform/graphics/PictureTestKit.h"

namespace graphics_test {

using graphics_test::TBytes;
using TRows = std::vector<std::vector<uint32_t>>;  // top row first

// Rows of pixel values packed as a BMP stores them: bottom row first, each padded to 4 bytes.
// Values are colour-table indices up to 8 bits, raw 16-bit words, 0x00RRGGBB for 24 and
// 0xAARRGGBB for 32.
inline std::string PackRows(const TRows& rows, int bits)
{
    TBytes b;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const size_t start = b.Size();
        uint32_t accumulator = 0;
        int used = 0;
        for (uint32_t v : *row) {
            if (bits == 16) {
                b.U16(v);
                continue;
            }
            if (bits >= 24) {
                b.U8(v).U8(v >> 8).U8(v >> 16);  // blue, green, red
                if (bits == 32) b.U8(v >> 24);    // alpha
                continue;
            }
            accumulator = accumulator << bits | v;
            used += bits;
            if (used == 8) {
                b.U8(accumulator);
                accumulator = 0;
                used = 0;
            }
        }
        if (used > 0) b.U8(accumulator << (8 - used));
        while ((b.Size() - start) % 4 != 0) b.U8(0);
    }
    return b.Data();
}

// A BMP-style icon image: the info header (height doubled), the colour table, the XOR image,
// then the AND mask (1 = transparent); a mask of no rows leaves it out.
inline std::string DibImage(const TRows& pixels, int bits, const std::vector<uint32_t>& table, const TRows& mask)
{
    const int width = static_cast<int>(pixels.at(0).size()), height = static_cast<int>(pixels.size());
    TBytes b;
    graphics_test::InfoHeader(b, width, 2 * height, static_cast<uint16_t>(bits), 0, 0, static_cast<uint32_t>(table.size()));
    for (uint32_t c : table) b.Rgbq(c);
    b.Text(PackRows(pixels, bits));
    if (!mask.empty()) b.Text(PackRows(mask, 1));
    return b.Data();
}

// A 24-bit image of one colour with an all-opaque mask.
inline std::string Plain24(int width, int height, uint32_t color)
{
    return DibImage(TRows(static_cast<size_t>(height), std::vector<uint32_t>(static_cast<size_t>(width), color)), 24, {},
                    TRows(static_cast<size_t>(height), std::vector<uint32_t>(static_cast<size_t>(width), 0)));
}

// An indexed image of one colour (entry 1 of a two-entry table) with an all-opaque mask.
inline std::string PlainIndexed(int width, int height, int bits, uint32_t color)
{
    return DibImage(TRows(static_cast<size_t>(height), std::vector<uint32_t>(static_cast<size_t>(width), 1)), bits,
                    {0x000000, color}, TRows(static_cast<size_t>(height), std::vector<uint32_t>(static_cast<size_t>(width), 0)));
}

// The icon file: header, directory, then the images in order.
inline std::string IcoFile(const std::vector<std::string>& images)
{
    TBytes b;
    b.U16(0)                                     // reserved
        .U16(1)                                  // type: icon
        .U16(static_cast<uint32_t>(images.size()));  // image count
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (const std::string& image : images) {
        b.U8(0).U8(0)      // width, height: left 0, the reader believes the image's own header
            .U8(0).U8(0)   // colour count, reserved
            .U16(1)        // planes
            .U16(0)        // bits per pixel, often left 0 by writers
            .U32(static_cast<uint32_t>(image.size()))  // bytes of the image
            .U32(offset);  // where it starts
        offset += static_cast<uint32_t>(image.size());
    }
    for (const std::string& image : images) b.Text(image);
    return b.Data();
}

// A PNG file of red, green, blue, alpha pixels (0xAARRGGBB), rows top first.
inline std::string PngImage(const TRows& rows)
{
    std::vector<uint8_t> rgba;
    for (const auto& row : rows)
        for (uint32_t v : row) rgba.insert(rgba.end(), {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)});
    return graphics_test::PngBytes(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()), rgba);
}

}  // namespace graphics_test
