#pragma once
// Frame bitmaps are built the way Windows builds a bitmap from memory: a
// complete BMP file is assembled around the decoded rows and the bitmap loads itself from it.
//
// The header block (1064 bytes, little-endian), a BITMAPINFOHEADER and room for 256 colours:
//   0 biSize | 4 biWidth | 8 biHeight (positive: rows bottom-up) | 12 biPlanes (16 bits)
//   14 biBitCount (16 bits) | 16 biCompression | 20 biSizeImage | 24 biXPelsPerMeter
//   28 biYPelsPerMeter | 32 biClrUsed | 36 biClrImportant | 40 colour entries: blue, green, red, 0
//
// The file LoadDib builds:
//   0 "BM" | 2 file size | 6 reserved, 0 | 8 reserved, 0 | 10 offset of the rows
//   14 the first biSize + 4 x biClrUsed bytes of the header block | then every row
#include <array>
#include <cstdint>

class TBitmap;
class TMemoryStream;

namespace GIFImage {

class TDibHeader {
public:
    static constexpr int BlockSize = 40 + 256 * 4;

    // Fills the info header for rows of the given depth; the rows' total size follows from it.
    void SetInfo(int32_t width, int32_t height, int bitCount, uint32_t colorsUsed);
    void SetColor(int index, uint8_t red, uint8_t green, uint8_t blue);

    uint32_t InfoSize() const { return Get32(0); }
    uint32_t ColorsUsed() const { return Get32(32); }
    uint32_t SizeImage() const { return Get32(20); }
    // biSize + 4 x biClrUsed, the part of the block that goes into the file.
    uint32_t HeaderBytes() const { return InfoSize() + 4 * ColorsUsed(); }
    const uint8_t* Bytes() const { return FBlock.data(); }

private:
    void Put16(int offset, uint16_t value);
    void Put32(int offset, uint32_t value);
    uint32_t Get32(int offset) const;

    std::array<uint8_t, BlockSize> FBlock{};
};

// Loads bitmap from a BMP file made of header and the whole of rows (from its first byte).
// Errors of the bitmap's loader, rows shorter than the header says among them, go on. The
// rows are read where they lie in their stream, which must outlive the call.
void LoadDib(TBitmap& bitmap, const TDibHeader& header, TMemoryStream& rows);

}  // namespace GIFImage
