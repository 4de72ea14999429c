#pragma once
// Assembles BMP files field by field for the reader tests.
#include <cstdint>
#include <string>

#include "platform/files/MemoryStream.h"

namespace graphics_test {

class TBytes {
public:
    TBytes& U8(uint32_t v)
    {
        FData.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    TBytes& U16(uint32_t v) { return U8(v).U8(v >> 8); }
    TBytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    TBytes& Text(const std::string& s)
    {
        FData += s;
        return *this;
    }
    TBytes& Zeros(size_t n)
    {
        FData.append(n, '\0');
        return *this;
    }
    // A colour-table entry: blue, green, red, 0.
    TBytes& Rgbq(uint32_t rgb) { return U8(rgb).U8(rgb >> 8).U8(rgb >> 16).U8(0); }
    size_t Size() const { return FData.size(); }
    const std::string& Data() const { return FData; }

private:
    std::string FData;
};

// The 40-byte info header in its field order.
inline TBytes& InfoHeader(TBytes& b, int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                          uint32_t imageSize, uint32_t colorsUsed)
{
    return b.U32(40)                        // header size
        .U32(static_cast<uint32_t>(width))  // width
        .U32(static_cast<uint32_t>(height)) // height; negative = top-down
        .U16(1)                             // planes
        .U16(bits)                          // bits per pixel
        .U32(compression)                   // 0 RGB, 1 RLE8, 2 RLE4, 3 BITFIELDS
        .U32(imageSize)                     // bytes of pixel data (0 allowed when uncompressed)
        .U32(0)                             // x pixels per metre
        .U32(0)                             // y pixels per metre
        .U32(colorsUsed)                    // colour-table entries; 0 = all 2^bits
        .U32(0);                            // important colours
}

// The 14-byte file header.
inline TBytes& FileHeader(TBytes& b, uint32_t fileSize, uint32_t pixelOffset)
{
    return b.Text("BM").U32(fileSize).U16(0).U16(0).U32(pixelOffset);
}

inline TMemoryStream StreamOf(const std::string& bytes)
{
    TMemoryStream s;
    s.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    s.SetPosition(0);
    return s;
}

}  // namespace graphics_test
