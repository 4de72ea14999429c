/*
 * Builds GIF streams byte by byte for tests and reads back what a load made of them. Concat joins
 * the pieces in the order a stream needs: Head first, then a Control before the Image it applies
 * to, then a trailer that the caller adds. Pixel indices pass through LiteralImageData, where
 * TLzwCodeWriter picks the code widths, and then ImageData and SubBlocks frame the packed codes.
 * Load feeds the bytes to an image, and Indices and MaskBits flatten a decoded frame for
 * comparison.
 */
#include "tests/gif/GifStreams.h"

#include <algorithm>

#include "gif/GIFImage.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "tests/gif/LzwCodeWriter.h"

namespace gif_test {

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The writer serves only as a bit packer: PutBits takes each width as given and leaves the table
// count alone, so the minimum code size of 0 plays no part.
Bytes PackCodes(const std::vector<std::pair<int, int>>& codes)
{
    TLzwCodeWriter writer(0);
    for (const auto& [code, width] : codes) writer.PutBits(code, width);
    return writer.Packed();
}

// Lengths must lie between 1 and 255, as each is written as one byte and a zero would read as the
// terminator. Five bytes with lengths {2} become sub-blocks of 2, 2 and 1, then the 0; empty data
// gives the 0 alone.
Bytes SubBlocks(const Bytes& data, std::vector<size_t> lengths)
{
    if (lengths.empty()) lengths.push_back(255);
    Bytes out;
    size_t at = 0;
    for (size_t i = 0; at < data.size(); ++i) {
        const size_t n = std::min(lengths[std::min(i, lengths.size() - 1)], data.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
        at += n;
    }
    out.push_back(0);
    return out;
}

Bytes ImageData(int minimumCodeSize, const Bytes& packedCodes, std::vector<size_t> lengths)
{
    return Concat({Bytes{static_cast<uint8_t>(minimumCodeSize)}, SubBlocks(packedCodes, std::move(lengths))});
}

// Indices must be below 1 << minimumCodeSize; the next two values are the clear and end codes.
Bytes LiteralImageData(int minimumCodeSize, const std::vector<int>& indices, std::vector<size_t> lengths)
{
    TLzwCodeWriter writer(minimumCodeSize);
    writer.Put(writer.Clear());
    for (const int index : indices) writer.Put(index);
    writer.Put(writer.End());
    return ImageData(minimumCodeSize, writer.Packed(), std::move(lengths));
}

Bytes Head(const char* version, int width, int height)
{
    return Concat({Text(version),
                   Bytes{static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),  // screen width
                         static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8),  // screen height
                         0x00,                                                            // no global table
                         0, 0}});  // background index, aspect
}

Bytes Image(int left, int top, int width, int height, const std::vector<int>& indices, uint8_t flags)
{
    auto word = [](int v) { return Bytes{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; };
    return Concat({Bytes{0x2C}, word(left), word(top), word(width), word(height), Bytes{flags},
                   LiteralImageData(8, indices)});
}

Bytes Control(uint8_t flags, int delay, uint8_t transparentIndex)
{
    return Bytes{0x21, 0xF9, 4, flags, static_cast<uint8_t>(delay), static_cast<uint8_t>(delay >> 8),
                 transparentIndex, 0};
}

std::vector<uint8_t> Indices(const GIFImage::TGIFFrame& frame)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < frame.Height; ++y) {
        const uint8_t* row = frame.Bitmap->ScanLine(y);
        out.insert(out.end(), row, row + frame.Width);
    }
    return out;
}

std::vector<uint8_t> MaskBits(const GIFImage::TGIFFrame& frame)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < frame.Height; ++y) {
        const uint8_t* row = frame.Mask->ScanLine(y);
        // The leftmost pixel sits in the top bit: x = 9 reads byte 1, bit 6.
        for (int x = 0; x < frame.Width; ++x) out.push_back((row[x / 8] >> (7 - x % 8)) & 1);
    }
    return out;
}

bool Load(GIFImage::TGIFImage& image, const Bytes& bytes)
{
    TMemoryStream stream;
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return image.LoadFromStream(stream);
}

}  // namespace gif_test
