#include "gif/lzw/LzwDecoder.h"

#include <cstring>

namespace lzw {

TLzwDecoder::TLzwDecoder(TByteSource& source, int minimumCodeSize)
    : FSource(source),
      FMinimumCodeSize(minimumCodeSize),
      FClearCode(1 << minimumCodeSize),
      FEndCode(FClearCode + 1)
{
    for (int32_t code = 0; code < TableSize; ++code) {
        FTable[code] = {0, static_cast<uint16_t>(code < FClearCode ? code : 0)};
        FLength[code] = code < FClearCode ? 1 : 2;
        FTail[code] = code < FClearCode ? static_cast<uint64_t>(code) : 0;
        FHead[code] = 0;
    }
    ResetCoder();
    int32_t length = 0;
    FEndOfData = !ReadSubBlock(FData, length);
    FBytesHeld = length;
    FBitsHeld = 8 * length;
}

void TLzwDecoder::ResetCoder()
{
    FCodeWidth = FMinimumCodeSize + 1;
    FNextCode = FClearCode + 2;
    FCodeLimit = 2 * FClearCode;
    FStackTop = FStackEnd;
    FRegular = FMinimumCodeSize <= 8;
}

inline void TLzwDecoder::AddEntry()
{
    if (FNextCode >= TableSize) return;  // a full table takes no more; the width stays
    FTable[FNextCode] = {static_cast<uint16_t>(FOldCode), static_cast<uint16_t>(FFirstChar)};
    FLength[FNextCode] = FLength[FOldCode] + 1;
    AddPieces(FNextCode, FOldCode, static_cast<uint8_t>(FFirstChar));
    ++FNextCode;
    if (FNextCode >= FCodeLimit && FCodeLimit < TableSize) {
        FCodeLimit *= 2;
        ++FCodeWidth;
    }
}

bool TLzwDecoder::ReadSubBlock(uint8_t* place, int32_t& bytesRead)
{
    uint8_t length = 0;
    bytesRead = 0;
    if (FSource.Read(&length, 1) != 1 || length == 0) {
        FTerminatorSeen = true;
        return false;
    }
    FTerminatorSeen = false;
    bytesRead = FSource.Read(place, length);
    return true;
}

// Keeps the last two bytes, which hold every untaken bit: a refill happens only when at
// most one code's worth (at most 12 bits) is left.
void TLzwDecoder::RefillData()
{
    const uint8_t carried0 = FBytesHeld >= 2 ? FData[FBytesHeld - 2] : 0;
    const uint8_t carried1 = FBytesHeld >= 1 ? FData[FBytesHeld - 1] : 0;
    FData[0] = carried0;
    FData[1] = carried1;
    int32_t length = 0;
    FEndOfData = !ReadSubBlock(FData + 2, length);
    FBitPosition = FBitPosition - FBitsHeld + 16;
    FBytesHeld = length + 2;
    FBitsHeld = 8 * FBytesHeld;
}

int32_t TLzwDecoder::ReadCodeAfterRefill()
{
    if (!FEndOfData) {
        // A sub-block shorter than two bytes can leave a code still short: it then takes
        // its remaining bits from the sub-blocks after it.
        do RefillData();
        while (FBitPosition + FCodeWidth > FBitsHeld && !FEndOfData);
    }
    if (FBitPosition + FCodeWidth > FBitsHeld) return EndOfData;
    return TakeCode();
}

void TLzwDecoder::SkipToTerminator()
{
    uint8_t scratch[255];
    int32_t length = 0;
    while (ReadSubBlock(scratch, length)) {
    }
}

int32_t TLzwDecoder::FirstPixel()
{
    int32_t code;
    do code = ReadCode();
    while (code == FClearCode);
    FFirstChar = FOldCode = code;
    if (code >= FClearCode) FRegular = false;
    if (code >= 0) Push(static_cast<uint16_t>(code));
    return code;
}

int32_t TLzwDecoder::NextPixel()
{
    if (FStackTop == FStackEnd) {
        const int32_t result = Refill();
        if (result < 0) return result;
    }
    return *FStackTop++;
}

int32_t TLzwDecoder::Refill()
{
    const int32_t code = ReadCode();
    return code < 0 ? code : Expand(code);
}

int32_t TLzwDecoder::Expand(int32_t code)
{
    if (code == FClearCode) {
        ResetCoder();
        const int32_t first = FirstPixel();
        return first < 0 ? first : 0;
    }
    if (code == FEndCode) {
        if (!FTerminatorSeen) SkipToTerminator();
        return EndOfImage;
    }
    const int32_t incoming = code;
    if (code >= FNextCode) {
        // Only NextCode itself is valid here: the previous string plus its own first index.
        if (code > FNextCode) FRegular = false;
        Push(static_cast<uint16_t>(FFirstChar));
        code = FOldCode;
    }
    while (code >= FClearCode) {
        if (FStackTop == FStack) break;
        const TEntry entry = Entry(code);
        Push(entry.Suffix);
        code = entry.Prefix;
    }
    if (FStackTop == FStack) {
        // Damaged data whose prefix chain runs in a circle: nothing sensible follows.
        FStackTop = FStackEnd;
        if (!FTerminatorSeen) SkipToTerminator();
        return EndOfImage;
    }
    FFirstChar = FTable[code].Suffix;
    Push(static_cast<uint16_t>(FFirstChar));
    AddEntry();
    FOldCode = incoming;
    return 0;
}

// The coder's state is held in locals here: every index stored through out could alias the
// members as far as the compiler knows, and would make it read them all again.
int32_t TLzwDecoder::DecodeRun(uint8_t* out, int32_t room, int32_t& held)
{
    held = NoCode;
    if (!FRegular) {
        held = ReadCode();
        return 0;
    }
    const uint32_t clear = static_cast<uint32_t>(FClearCode);
    int32_t bitPosition = FBitPosition, bitsHeld = FBitsHeld, width = FCodeWidth;
    uint32_t next = static_cast<uint32_t>(FNextCode), limit = static_cast<uint32_t>(FCodeLimit);
    uint32_t oldCode = static_cast<uint32_t>(FOldCode), firstChar = static_cast<uint32_t>(FFirstChar);
    uint8_t* cursor = out;
    uint8_t* const end = out + room;
    while (cursor < end) {
        uint32_t code;
        if (bitPosition + width >= bitsHeld) {
            FBitPosition = bitPosition;
            FCodeWidth = width;
            const int32_t read = ReadCodeAfterRefill();
            bitPosition = FBitPosition;
            bitsHeld = FBitsHeld;
            if (read < 0) {
                held = read;
                break;
            }
            code = static_cast<uint32_t>(read);
        } else {
            uint64_t bits;
            std::memcpy(&bits, FData + (bitPosition >> 3), sizeof bits);
            code = static_cast<uint32_t>(bits >> (bitPosition & 7)) & ((1u << width) - 1);
            bitPosition += width;
        }
        // Clear, end, or past the table.
        if (code - clear < 2u || code > next) {
            held = static_cast<int32_t>(code);
            break;
        }
        // Literals and table entries alike: a literal is a string of length one.
        const bool repeat = code == next;  // the previous string plus its own first index
        const uint32_t source = repeat ? oldCode : code;
        const uint32_t sourceLength = FLength[source];
        const uint32_t length = sourceLength + (repeat ? 1 : 0);
        const auto left = static_cast<size_t>(end - cursor);
        if (sourceLength + 8 <= left) {
            // Eight indices a store, the last piece first. Each store's bytes past the string
            // stay inside the room and are zeros, as the rows beyond the decoded ones are, so a
            // decode that stops after this string leaves the rows as a byte-wise one would;
            // the byte after the string is written the same way, holding a repeat's last index.
            // The string's first index is the low byte of the piece stored last, taken from
            // the register rather than read back from the row just written.
            uint32_t offset = (sourceLength - 1) & ~7u;
            uint32_t link = source;
            uint64_t piece = FTail[link];
            std::memcpy(cursor + offset, &piece, 8);
            while (offset != 0) {
                offset -= 8;
                link = FHead[link];
                piece = FTail[link];
                std::memcpy(cursor + offset, &piece, 8);
            }
            cursor[sourceLength] = static_cast<uint8_t>(repeat ? firstChar : 0);
            firstChar = static_cast<uint8_t>(piece);
        } else if (length <= left) {
            // Near the end of the room: one index at a time, from the end back along the
            // prefix chain.
            uint8_t* p = cursor + sourceLength - 1;
            uint32_t link = source;
            while (link >= clear) {
                const TEntry entry = FTable[link];
                *p-- = static_cast<uint8_t>(entry.Suffix);
                link = entry.Prefix;
            }
            *p = static_cast<uint8_t>(link);
            if (repeat) cursor[sourceLength] = static_cast<uint8_t>(firstChar);
            firstChar = link;
        } else {
            held = static_cast<int32_t>(code);
            break;
        }
        if (next < TableSize) {
            FTable[next] = {static_cast<uint16_t>(oldCode), static_cast<uint16_t>(firstChar)};
            FLength[next] = FLength[oldCode] + 1;
            AddPieces(static_cast<int32_t>(next), static_cast<int32_t>(oldCode), static_cast<uint8_t>(firstChar));
            if (++next >= limit && limit < TableSize) {
                limit *= 2;
                ++width;
            }
        }
        oldCode = code;
        cursor += length;
    }
    FBitPosition = bitPosition;
    FCodeWidth = width;
    FNextCode = static_cast<int32_t>(next);
    FCodeLimit = static_cast<int32_t>(limit);
    FFirstChar = static_cast<int32_t>(firstChar);
    FOldCode = static_cast<int32_t>(oldCode);
    return static_cast<int32_t>(cursor - out);
}

}  // namespace lzw
