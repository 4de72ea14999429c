// Writing BMP files: a 40-byte info header, the colour table of indexed pictures, rows
// bottom-up.
#include <vector>

#include "platform/files/Stream.h"
#include "platform/graphics/BmpFormat.h"
#include "platform/graphics/DibRowBytes.h"

namespace {
// Bits of v above the low 16 are dropped by the casts. Bytes go out low first whatever the
// machine's own byte order.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
}  // namespace

// Builds the headers and colour table in memory, writes them in one call, then writes the rows one
// by one in file order.
void WriteBmp(TStream& stream, const TSurface& surface)
{
    const int width = surface.Width(), height = surface.Height();
    const uint32_t bits = surface.BitsPerPixel() == 32 ? 24 : static_cast<uint32_t>(surface.BitsPerPixel());
    // Row length with padding to 4 bytes: 5 pixels at 24 bits take 15 bytes, so the stride is 16.
    const auto stride = static_cast<uint32_t>(DibRowBytes(width, bits));
    // An indexed surface without colours still needs a table: a count of 0 would mean a full one.
    const uint32_t colors = bits > 8 ? 0 : surface.ColorCount() > 0 ? static_cast<uint32_t>(surface.ColorCount()) : 1u << bits;
    const uint32_t headerBytes = 14 + 40 + 4 * colors;
    const uint32_t imageBytes = stride * static_cast<uint32_t>(height);

    std::vector<uint8_t> head;
    head.reserve(headerBytes);
    head.push_back('B');
    head.push_back('M');
    Put32(head, headerBytes + imageBytes);
    Put32(head, 0);  // reserved
    Put32(head, headerBytes);
    Put32(head, 40);
    Put32(head, static_cast<uint32_t>(width));
    // A positive height declares bottom-up rows, so it must agree with the loop below that starts
    // at height - 1.
    Put32(head, static_cast<uint32_t>(height));
    Put16(head, 1);  // planes
    Put16(head, bits);
    Put32(head, 0);  // uncompressed
    Put32(head, imageBytes);
    Put32(head, 0);  // pixels per metre, x and y: unknown
    Put32(head, 0);
    Put32(head, colors);
    Put32(head, 0);  // all colours important
    // Low byte first turns 0x00RRGGBB into blue, green, red, 0, the order ReadColorTable unpacks.
    for (uint32_t i = 0; i < colors; ++i) Put32(head, surface.Color(static_cast<int>(i)));
    stream.WriteBuffer(head.data(), static_cast<int32_t>(head.size()));

    // Zeroed once: the loop overwrites only the first 3 * width bytes, so the padding stays 0 in
    // each row.
    std::vector<uint8_t> row(stride, 0);
    for (int y = height - 1; y >= 0; --y) {
        if (bits == 24) {
            const uint32_t* pixels = surface.Pixels32(y);
            for (int x = 0; x < width; ++x) {
                row[static_cast<size_t>(3 * x)] = static_cast<uint8_t>(pixels[x]);
                row[static_cast<size_t>(3 * x + 1)] = static_cast<uint8_t>(pixels[x] >> 8);
                row[static_cast<size_t>(3 * x + 2)] = static_cast<uint8_t>(pixels[x] >> 16);
            }
            stream.WriteBuffer(row.data(), static_cast<int32_t>(stride));
        } else {
            // Written straight from the surface, so its rows must span stride bytes, padding
            // included.
            stream.WriteBuffer(surface.ScanLine(y), static_cast<int32_t>(stride));
        }
    }
}
