/*
 * Presents a frame's header block and its decoded rows to a bitmap as one BMP file, without
 * joining them in memory. SetInfo and SetColor fill the block, LoadDib copies its used part behind
 * a 14-byte file header, and TDibFileStream serves reads first from that copy and then from the
 * caller's rows. The stream owns neither part, so both must stay in place until the load returns.
 */
#include "gif/Dib.h"

#include <algorithm>
#include <cstring>

#include "platform/core/LittleEndian.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DibRowBytes.h"

namespace GIFImage {

void TDibHeader::Put16(int offset, uint16_t value)
{
    FBlock[offset] = static_cast<uint8_t>(value);
    FBlock[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void TDibHeader::Put32(int offset, uint32_t value)
{
    StoreLE32(&FBlock[offset], value);
}

uint32_t TDibHeader::Get32(int offset) const
{
    return LoadLE32(&FBlock[offset]);
}

void TDibHeader::SetInfo(int32_t width, int32_t height, int bitCount, uint32_t colorsUsed)
{
    const int64_t rowBytes = DibRowBytes(width, bitCount);
    Put32(0, 40);
    Put32(4, static_cast<uint32_t>(width));
    Put32(8, static_cast<uint32_t>(height));
    Put16(12, 1);
    Put16(14, static_cast<uint16_t>(bitCount));
    Put32(16, 0);
    // Counts padded rows, not pixels: 5 x 3 pixels of 8 bits give 8 x 3 = 24 bytes.
    Put32(20, static_cast<uint32_t>(rowBytes * height));
    Put32(24, 0);
    Put32(28, 0);
    Put32(32, colorsUsed);
    Put32(36, 0);
}

void TDibHeader::SetColor(int index, uint8_t red, uint8_t green, uint8_t blue)
{
    // Index must be 0 to 255: entry 255 takes bytes 1060 to 1063, the last of the block.
    uint8_t* entry = FBlock.data() + 40 + 4 * index;
    entry[0] = blue;
    entry[1] = green;
    entry[2] = red;
    entry[3] = 0;
}

namespace {

// The BMP file as the bitmap reads it: the headers, then the rows read where they lie, so a
// large frame's rows are not copied once more on their way into the bitmap.
class TDibFileStream : public TStream {
public:
    TDibFileStream(const uint8_t* headers, int64_t headerSize, const char* rows, int64_t rowSize)
        : FHeaders(headers), FHeaderSize(headerSize), FRows(rows), FRowSize(rowSize)
    {
    }

    int32_t Read(void* buffer, int32_t count) override
    {
        auto* out = static_cast<uint8_t*>(buffer);
        int32_t done = 0;
        // One round serves one part, so a read across the seam takes two: with 1078 header bytes,
        // 20 bytes asked for at 1070 are 8 from the headers, then 12 from the rows. A position
        // outside the file, which Seek allows, reads nothing, and a read past the end comes back
        // short.
        while (done < count && FPosition >= 0 && FPosition < FHeaderSize + FRowSize) {
            const bool inHeaders = FPosition < FHeaderSize;
            const int64_t left = inHeaders ? FHeaderSize - FPosition : FHeaderSize + FRowSize - FPosition;
            const auto n = static_cast<int32_t>(std::min<int64_t>(left, count - done));
            const uint8_t* from = inHeaders ? FHeaders + FPosition
                                            : reinterpret_cast<const uint8_t*>(FRows) + (FPosition - FHeaderSize);
            std::memcpy(out + done, from, static_cast<size_t>(n));
            done += n;
            FPosition += n;
        }
        return done;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        switch (origin) {
        case soBeginning: FPosition = offset; break;
        case soCurrent: FPosition += offset; break;
        case soEnd: FPosition = FHeaderSize + FRowSize + offset; break;
        }
        return FPosition;
    }

private:
    const uint8_t* FHeaders;
    int64_t FHeaderSize;
    const char* FRows;
    int64_t FRowSize;
    int64_t FPosition = 0;
};

}  // namespace

void LoadDib(TBitmap& bitmap, const TDibHeader& header, TMemoryStream& rows)
{
    constexpr uint32_t FileHeaderBytes = 14;
    // Capped so that the copy below fits the headers array, whatever colour count the block holds.
    const uint32_t headerBytes = std::min<uint32_t>(header.HeaderBytes(), TDibHeader::BlockSize);
    const uint32_t offset = FileHeaderBytes + headerBytes;
    const uint32_t declaredSize = header.SizeImage() + headerBytes + FileHeaderBytes;
    std::array<uint8_t, FileHeaderBytes + TDibHeader::BlockSize> headers{
        'B', 'M',
        static_cast<uint8_t>(declaredSize), static_cast<uint8_t>(declaredSize >> 8),
        static_cast<uint8_t>(declaredSize >> 16), static_cast<uint8_t>(declaredSize >> 24),
        0, 0, 0, 0,
        static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8),
        static_cast<uint8_t>(offset >> 16), static_cast<uint8_t>(offset >> 24)};
    std::memcpy(headers.data() + FileHeaderBytes, header.Bytes(), headerBytes);
    // Only the first offset bytes of the array belong to the file; the rows follow them directly,
    // even when the colour table is short.
    TDibFileStream file(headers.data(), offset, rows.Memory(), rows.Size());
    bitmap.LoadFromStream(file);
}

}  // namespace GIFImage
