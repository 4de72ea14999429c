#pragma once
// A block of pixels in one of the three formats the drawing services work on:
//   1 bit:  8 pixels a byte, the leftmost in the high bit, with a 2-entry colour table;
//   8 bits: one colour-table index a byte, with a table of up to 256 entries;
//   32 bits: one uint32_t 0x00RRGGBB a pixel (bytes B, G, R, 0 in memory, as a 32-bit BMP
//           and SDL's XRGB8888 store them).
// Rows run top-down and each starts on a 4-byte boundary, so a 32-bit row is a plain array
// of uint32_t and a whole 32-bit surface can be handed to a presenter without copying.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

class TSurface {
public:
    // Zero-filled pixels; the colour table starts as black and white for 1 bit and empty
    // (all black) for 8 bits. Sizes are checked against the memory budget first.
    TSurface(int width, int height, int bitsPerPixel);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int BitsPerPixel() const { return FBitsPerPixel; }
    int Stride() const { return FStride; }  // bytes from one row to the next

    uint8_t* ScanLine(int y) { return reinterpret_cast<uint8_t*>(FPixels.get()) + static_cast<std::size_t>(y) * FStride; }
    const uint8_t* ScanLine(int y) const
    {
        return reinterpret_cast<const uint8_t*>(FPixels.get()) + static_cast<std::size_t>(y) * FStride;
    }
    // 32-bit surfaces only: row y as pixels, and the whole block with Stride32 pixels a row.
    uint32_t* Pixels32(int y) { return FPixels.get() + static_cast<std::size_t>(y) * (FStride / 4); }
    const uint32_t* Pixels32(int y) const { return FPixels.get() + static_cast<std::size_t>(y) * (FStride / 4); }
    uint32_t* Pixels32() { return FPixels.get(); }
    int Stride32() const { return FStride / 4; }

    // The colour table, as 0x00RRGGBB entries. Entries at or past ColorCount are black, so an
    // index the table does not cover reads as black.
    int ColorCount() const { return FColorCount; }
    uint32_t Color(int index) const { return FColors[static_cast<std::size_t>(index) & 0xFF]; }
    const std::array<uint32_t, 256>& Colors() const { return FColors; }
    void SetColors(const std::vector<uint32_t>& colors);  // at most 2^BitsPerPixel entries
    // 1 bit with black as entry 0 and white as entry 1.
    bool IsMonochrome() const;

    // Raw pixel values: an index for 1 and 8 bits, 0x00RRGGBB for 32. No bounds checks.
    uint32_t Value(int x, int y) const;
    void SetValue(int x, int y, uint32_t value);
    // The colour of a pixel as 0x00RRGGBB, through the table for indexed formats.
    uint32_t PixelColor(int x, int y) const;

    void Fill(uint32_t value);
    bool SameFormat(const TSurface& other) const;  // depth and colour table

private:
    int FWidth;
    int FHeight;
    int FBitsPerPixel;
    int FStride;
    // Releases the pixels the way they were taken: a mapping of Bytes bytes, or a block
    // from the allocator when Bytes is 0.
    struct FreeBlock {
        size_t Bytes;  // value-initialised to 0 with the pointer
        void operator()(uint32_t* p) const;
    };
    // Zero pages straight from the system for a large block: making a big surface costs
    // nothing until it is drawn on, whatever the allocator has learnt from earlier blocks
    // (glibc moves its mapping threshold up after a large free and would then clear a heap
    // block by hand). uint32_t storage keeps rows 4-byte aligned.
    std::unique_ptr<uint32_t[], FreeBlock> FPixels;
    size_t FWords = 0;
    std::array<uint32_t, 256> FColors{};
    int FColorCount = 0;
};

// The nearest entry of a colour table to a colour (squared distance in RGB; the first of
// equally near entries).
int NearestColorIndex(const TSurface& surface, uint32_t color);
