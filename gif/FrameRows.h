#pragma once
// Where a frame's decoded pixels go: its rows in bottom-up order, 4-byte aligned, filled in
// the order the stream stores them (plain, or the four interlace passes), and for a
// transparent frame the mask rows beside them.
#include <algorithm>
#include <cstdint>

#include "gif/FrameShape.h"
#include "platform/core/MemoryBudget.h"
#include "platform/files/MemoryStream.h"

namespace GIFImage {

class TFrameRows {
public:
    // Reserves the zero-filled rows in the streams, asking the machine's memory first: rows
    // that cannot be had raise EOutOfMemory, which fails the load.
    TFrameRows(const TFrameShape& shape, TMemoryStream& pixels, TMemoryStream* mask)
        : FWidth(shape.Width),
          FHeight(shape.Height),
          FInterlaced(shape.Interlaced),
          FRowBytes(shape.RowBytes()),
          FMaskRowBytes(shape.MaskRowBytes()),
          FTransparentIndex(shape.TransparentIndex)
    {
        const int64_t pixelBytes = FRowBytes * FHeight;
        ReserveCheck(static_cast<uint64_t>(pixelBytes), "GIF frame rows");
        if (mask) ReserveCheck(static_cast<uint64_t>(FMaskRowBytes * FHeight), "GIF frame mask rows");
        pixels.SetSize(pixelBytes);
        FPixels = reinterpret_cast<uint8_t*>(pixels.Memory());
        if (mask) {
            mask->SetSize(FMaskRowBytes * FHeight);
            FMask = reinterpret_cast<uint8_t*>(mask->Memory());
        }
    }

    int32_t Row() const { return FY; }
    bool Complete() const { return FComplete; }

    // Stores up to the end of the current row; returns how many values were taken.
    int32_t Put(const uint16_t* values, int32_t count)
    {
        const int32_t n = std::min(count, FWidth - FX);
        const int64_t row = FHeight - 1 - FY;
        uint8_t* out = FPixels + row * FRowBytes + FX;
        for (int32_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(values[i]);
        if (FMask) {
            // The whole value counts: an index past 8 bits never matches.
            uint8_t* maskRow = FMask + row * FMaskRowBytes;
            for (int32_t i = 0; i < n; ++i)
                if (values[i] == FTransparentIndex) {
                    const int32_t x = FX + i;
                    maskRow[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
                }
        }
        FX += n;
        return n;
    }

    bool RowFull() const { return FX == FWidth; }
    uint8_t* Cursor() const { return FPixels + (FHeight - 1 - static_cast<int64_t>(FY)) * FRowBytes + FX; }
    int32_t Room() const { return FWidth - FX; }
    // Takes n indices written at Cursor by the decoder itself.
    void Advance(int32_t n)
    {
        if (FMask) {
            const uint8_t* written = Cursor();
            uint8_t* maskRow = FMask + (FHeight - 1 - static_cast<int64_t>(FY)) * FMaskRowBytes;
            for (int32_t i = 0; i < n; ++i)
                if (written[i] == FTransparentIndex) {
                    const int32_t x = FX + i;
                    maskRow[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
                }
        }
        FX += n;
    }

    void NextRow()
    {
        static constexpr int32_t PassStart[4] = {0, 4, 2, 1};
        static constexpr int32_t PassStep[4] = {8, 8, 4, 2};
        FX = 0;
        if (!FInterlaced) {
            FComplete = ++FY >= FHeight;
            return;
        }
        FY += PassStep[FPass];
        while (FY >= FHeight) {
            if (++FPass > 3) {
                FComplete = true;
                return;
            }
            FY = PassStart[FPass];
        }
    }

private:
    const int32_t FWidth;
    const int32_t FHeight;
    const bool FInterlaced;
    const int64_t FRowBytes;
    const int64_t FMaskRowBytes;
    const uint16_t FTransparentIndex;
    uint8_t* FPixels = nullptr;
    uint8_t* FMask = nullptr;
    int32_t FX = 0;
    int32_t FY = 0;
    int FPass = 0;
    bool FComplete = false;
};

}  // namespace GIFImage
