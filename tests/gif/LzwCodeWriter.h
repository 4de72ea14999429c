#pragma once
// LZW codes packed for hand-made image data, least significant bit first, each at the width
// the decoder will read it at: the writer keeps the decoder's count of table entries, so a
// test chooses codes and leaves the widths to it.
#include <cstdint>
#include <vector>

namespace gif_test {

class TLzwCodeWriter {
public:
    explicit TLzwCodeWriter(int minimumCodeSize) : FMinimumCodeSize(minimumCodeSize) { Reset(); }

    // Packs code at the present width, then counts the entry the decoder makes of it: none
    // for a clear code, which starts the table afresh, nor for the first code after it; one
    // for every other code, the end code and codes past the table included.
    void Put(int code)
    {
        PutBits(code, FWidth);
        if (code == Clear()) {
            Reset();
        } else if (FFirst) {
            FFirst = false;
        } else if (FNext < TableSize && ++FNext >= FLimit && FLimit < TableSize) {
            FLimit *= 2;
            ++FWidth;
        }
    }
    // Packs code at the given width; the count of entries is left alone.
    void PutBits(int code, int width)
    {
        FBits |= static_cast<uint64_t>(code) << FHeld;
        FHeld += width;
        while (FHeld >= 8) {
            FPacked.push_back(static_cast<uint8_t>(FBits));
            FBits >>= 8;
            FHeld -= 8;
        }
    }

    int Clear() const { return 1 << FMinimumCodeSize; }
    int End() const { return Clear() + 1; }
    int Width() const { return FWidth; }
    // The code the next entry gets.
    int Next() const { return FNext; }
    // True at the start and after a clear code, until the first code is put.
    bool First() const { return FFirst; }

    // Everything packed so far, a partly filled last byte included.
    std::vector<uint8_t> Packed() const
    {
        std::vector<uint8_t> out = FPacked;
        if (FHeld > 0) out.push_back(static_cast<uint8_t>(FBits));
        return out;
    }

private:
    static constexpr int TableSize = 4096;

    void Reset()
    {
        FWidth = FMinimumCodeSize + 1;
        FNext = Clear() + 2;
        FLimit = 2 * Clear();
        FFirst = true;
    }

    const int FMinimumCodeSize;
    int FWidth = 0;
    int FNext = 0;
    int FLimit = 0;
    bool FFirst = true;
    std::vector<uint8_t> FPacked;
    uint64_t FBits = 0;  // the FHeld bits that do not fill a whole byte
    int FHeld = 0;
};

}  // namespace gif_test
