#pragma once
// The LZW decoder of GIF image data: variable-length codes, least significant bit first,
// carried in data sub-blocks (a length byte, then that many bytes; a length of 0 ends the
// data).
//
//   minimum code size (1 byte) | sub-block | sub-block | ... | 00
//
// The caller reads the minimum code size; the decoder takes the sub-blocks after it.
#include <climits>
#include <cstdint>

#include "gif/lzw/ByteSource.h"

namespace lzw {

// The coder state and its three inner steps. Codes come from the source's sub-blocks as
// one bit stream, whatever the sub-blocks' lengths.
class TLzwDecoder {
public:
    static constexpr int32_t TableSize = 4096;
    static constexpr int32_t EndOfData = -1;  // NextPixel and ReadCode: the data ran out
    static constexpr int32_t EndOfImage = -2; // NextPixel: the end code, or a string that
                                              // cannot be expanded (see NextPixel)

    // minimumCodeSize must be 11 or less. Reads the first sub-block.
    TLzwDecoder(TByteSource& source, int minimumCodeSize);
    TLzwDecoder(const TLzwDecoder&) = delete;
    TLzwDecoder& operator=(const TLzwDecoder&) = delete;

    // Reads one sub-block to place (at least 255 bytes of room) and says how many bytes
    // came. False at the terminator, and at the end of the stream, which ends the data as a
    // terminator would; a sub-block cut by the end of the stream gives what is there.
    bool ReadSubBlock(uint8_t* place, int32_t& bytesRead);
    // The next code, or EndOfData when the data holds no whole code any more.
    int32_t ReadCode()
    {
        if (FBitPosition + FCodeWidth >= FBitsHeld) return ReadCodeAfterRefill();
        return TakeCode();
    }
    // The next colour index (the whole value, which may exceed 8 bits in damaged data),
    // EndOfData or EndOfImage. A string longer than the stack, which only a prefix chain
    // that runs in a circle can make, ends the image as the end code does.
    int32_t NextPixel();

    // Bulk access for the row writer: the pixels NextPixel would hand out next, in order,
    // are Pending()[0 .. PendingCount()). Refill expands the next code when none are
    // pending and returns 0, or a negative NextPixel result; Expand does the same for a
    // code already read.
    int32_t Refill();
    int32_t Expand(int32_t code);
    // The quick way for the common case, with nothing pending: reads codes and writes their
    // strings straight to out as 8-bit indices, while they fit in room bytes, and returns
    // how many bytes it wrote. Strings go eight bytes a store where the stores stay inside
    // the room (nothing is ever written at out + room or past it), so the bytes of out past
    // those written must be zero on entry, as rows still to be filled are: they are left zero. It stops when room is used up (held = NoCode), at
    // the end of the data (held = EndOfData), or at a code read that Expand must take (held = that
    // code): a string longer than the room left, clear and end codes, and everything after
    // damaged codes (a first code that is no literal, a code past NextCode) up to the next
    // clear, when strings may hold values past 8 bits or table entries may point ahead.
    static constexpr int32_t NoCode = INT32_MIN;
    int32_t DecodeRun(uint8_t* out, int32_t room, int32_t& held);
    const uint16_t* Pending() const { return FStackTop; }
    int32_t PendingCount() const { return static_cast<int32_t>(FStackEnd - FStackTop); }
    void Consume(int32_t count) { FStackTop += count; }

    // The value that starts the image or follows a clear code: clear codes in a row skipped,
    // the code after them taken as it is. A value that is not negative is left pending, as
    // the first pixel.
    int32_t FirstPixel();

    int32_t ClearCode() const { return FClearCode; }
    int32_t EndCode() const { return FEndCode; }
    int32_t NextCode() const { return FNextCode; }
    int32_t CodeWidth() const { return FCodeWidth; }

private:
    struct TEntry {
        uint16_t Prefix;  // code of the string without its last index
        uint16_t Suffix;  // last index of the string
    };

    void ResetCoder();
    // Entries at or above FNextCode still hold what was added before the last clear; they
    // read as zero, as if the clear had emptied them.
    TEntry Entry(int32_t code) const { return code < FNextCode ? FTable[code] : TEntry{0, 0}; }
    void AddEntry();
    // Makes code's pieces those of old's string followed by last.
    void AddPieces(int32_t code, int32_t old, uint8_t last)
    {
        const uint32_t used = FLength[old] & 7;
        FTail[code] = used != 0 ? FTail[old] | static_cast<uint64_t>(last) << (8 * used) : last;
        FHead[code] = used != 0 ? FHead[old] : static_cast<uint16_t>(old);
    }
    int32_t ReadCodeAfterRefill();
    int32_t TakeCode()
    {
        const uint8_t* p = FData + (FBitPosition >> 3);
        const uint32_t bits = p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
        const auto code = static_cast<int32_t>((bits >> (FBitPosition & 7)) & ((1u << FCodeWidth) - 1));
        FBitPosition += FCodeWidth;
        return code;
    }
    void RefillData();
    void SkipToTerminator();
    void Push(uint16_t value) { *--FStackTop = value; }

    TByteSource& FSource;
    const int32_t FMinimumCodeSize;
    int32_t FClearCode;
    int32_t FEndCode;
    int32_t FNextCode = 0;
    int32_t FCodeWidth = 0;
    int32_t FCodeLimit = 0;
    int32_t FFirstChar = 0;
    int32_t FOldCode = 0;
    // While set, every entry's prefix lies below it and every string holds indices below the
    // clear code of at most 8 bits, so FLength is exact and DecodeRun may be used.
    bool FRegular = false;

    // Entries below FClearCode hold their own index as suffix, those of the clear and end
    // codes are zero, and those from FNextCode up are read through Entry, so a reset clears
    // nothing.
    TEntry FTable[TableSize];
    uint32_t FLength[TableSize];  // string length of each entry; 1 for literals
    // The same strings in pieces of eight for DecodeRun: an entry's last (length - 1) % 8 + 1
    // indices, first in the lowest byte and zeros above, and the entry holding the rest, whose
    // length is a multiple of eight. Only kept exact while FRegular; outside it, not read.
    //
    // For example, an entry E for the ten indices 1 2 ... 10 has FTail[E] = 0x0A09 (its last
    // two) and FHead[E] = H, the entry for 1 ... 8, whose FTail[H] = 0x0807060504030201.
    // DecodeRun stores FTail[E] eight bytes wide at out + 8 (9, 10 and six zeros), then
    // FTail[H] at out + 0: two stores for ten indices. Adding 11 to E gives an entry whose
    // tail is 0x0B0A09 and whose head is H again; adding to H (eight used) starts a new tail
    // with the one index and makes H the head.
    uint64_t FTail[TableSize];
    uint16_t FHead[TableSize];
    // Grows downwards, so the string of one code lies in output order at [FStackTop, end).
    uint16_t FStack[TableSize];
    uint16_t* FStackTop = nullptr;
    uint16_t* const FStackEnd = FStack + TableSize;

    // The last two bytes of the previous sub-block, then the current one; a code may start
    // in the carried bytes. Room past the end lets a code be read with one 8-byte load.
    uint8_t FData[2 + 255 + 8] = {};
    int32_t FBitPosition = 0;
    int32_t FBitsHeld = 0;
    int32_t FBytesHeld = 0;
    bool FTerminatorSeen = false;
    bool FEndOfData = false;
};

}  // namespace lzw
