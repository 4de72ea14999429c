/*
 * Assembles a complete BMP file in memory and has a bitmap load itself from it. The header block
 * is filled first: SetInfo writes the info fields in little-endian order and SetColor the colour
 * entries behind them. LoadDIB then puts a 14-byte file header, the used part of that block and
 * the rows into one stream, so the rows exist twice until it returns.
 */
#include "gif/DIB.h"

#include <algorithm>

#include "platform/MemoryBudget.h"
#include "platform/MemoryStream.h"
#include "platform/graphics/Bitmap.h"

namespace GIFImage {

void TDIBHeader::Put16(int offset, uint16_t value)
{
    FBlock[offset] = static_cast<uint8_t>(value);
    FBlock[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void TDIBHeader::Put32(int offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) FBlock[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t TDIBHeader::Get32(int offset) const
{
    // The top byte is widened to unsigned before its shift, since a byte of 0x80 or more moved up
    // 24 bits does not fit a signed int.
    return FBlock[offset] | FBlock[offset + 1] << 8 | FBlock[offset + 2] << 16 |
           static_cast<uint32_t>(FBlock[offset + 3]) << 24;
}

void TDIBHeader::SetInfo(int32_t width, int32_t height, int bitCount, uint32_t colorsUsed)
{
    // Rounds each row up to whole 32-bit units: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 = 2
    // units, so 8 bytes.
    const int64_t rowBytes = (static_cast<int64_t>(width) * bitCount + 31) / 32 * 4;
    Put32(0, 40);
    Put32(4, static_cast<uint32_t>(width));
    Put32(8, static_cast<uint32_t>(height));
    Put16(12, 1);
    Put16(14, static_cast<uint16_t>(bitCount));
    Put32(16, 0);
    Put32(20, static_cast<uint32_t>(rowBytes * height));
    Put32(24, 0);
    Put32(28, 0);
    Put32(32, colorsUsed);
    Put32(36, 0);
}

void TDIBHeader::SetColor(int index, uint8_t red, uint8_t green, uint8_t blue)
{
    uint8_t* entry = FBlock.data() + 40 + 4 * index;
    entry[0] = blue;
    entry[1] = green;
    entry[2] = red;
    entry[3] = 0;
}

void LoadDIB(TBitmap& bitmap, const TDIBHeader& header, TMemoryStream& rows)
{
    constexpr uint32_t FileHeaderBytes = 14;
    const uint32_t headerBytes = std::min<uint32_t>(header.HeaderBytes(), TDIBHeader::BlockSize);
    const int64_t rowBytes = rows.Size();
    const int64_t fileSize = FileHeaderBytes + headerBytes + rowBytes;
    ReserveCheck(static_cast<uint64_t>(fileSize), "in-memory BMP file");

    const uint32_t offset = FileHeaderBytes + headerBytes;
    // Taken from the header's image size, not from the rows held, so short rows leave the file
    // smaller than it declares.
    const uint32_t declaredSize = header.SizeImage() + headerBytes + FileHeaderBytes;
    const uint8_t fileHeader[FileHeaderBytes] = {
        'B', 'M',
        static_cast<uint8_t>(declaredSize), static_cast<uint8_t>(declaredSize >> 8),
        static_cast<uint8_t>(declaredSize >> 16), static_cast<uint8_t>(declaredSize >> 24),
        0, 0, 0, 0,
        static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8),
        static_cast<uint8_t>(offset >> 16), static_cast<uint8_t>(offset >> 24)};

    TMemoryStream file;
    file.SetSize(fileSize);  // one reservation instead of growing write by write
    file.WriteBuffer(fileHeader, FileHeaderBytes);
    file.WriteBuffer(header.Bytes(), static_cast<int32_t>(headerBytes));
    if (rowBytes > 0) file.WriteBuffer(rows.Memory(), static_cast<int32_t>(rowBytes));
    file.SetPosition(0);
    bitmap.LoadFromStream(file);
}

}  // namespace GIFImage
