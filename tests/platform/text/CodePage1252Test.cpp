/*
 * Checks the conversion of single Windows-1252 bytes to Unicode code points. A table of chosen
 * bytes covers the irregular block 0x80 to 0x9F and its borders, and a loop covers the remaining
 * bytes, which map to themselves.
 */
#include "platform/text/CodePage1252.h"

#include <gtest/gtest.h>

namespace {

struct ByteCase {
    uint8_t Byte;
    char32_t CodePoint;
};

class CodePage1252 : public testing::TestWithParam<ByteCase> {};

TEST_P(CodePage1252, MapsByteToUnicode)
{
    EXPECT_EQ(CodePage1252ToUnicode(GetParam().Byte), GetParam().CodePoint);
}

INSTANTIATE_TEST_SUITE_P(Bytes, CodePage1252,
                         testing::Values(ByteCase{0x00, 0x0000}, ByteCase{0x41, U'A'}, ByteCase{0x7F, 0x007F},
                                         ByteCase{0x80, 0x20AC},  // euro sign
                                         ByteCase{0x81, 0x0081},  // undefined: stays a C1 control
                                         ByteCase{0x83, 0x0192}, ByteCase{0x85, 0x2026}, ByteCase{0x8A, 0x0160},
                                         ByteCase{0x8D, 0x008D}, ByteCase{0x8F, 0x008F}, ByteCase{0x90, 0x0090},
                                         ByteCase{0x91, 0x2018}, ByteCase{0x96, 0x2013}, ByteCase{0x99, 0x2122},
                                         ByteCase{0x9D, 0x009D}, ByteCase{0x9F, 0x0178}, ByteCase{0xA0, 0x00A0},
                                         ByteCase{0xE8, 0x00E8}, ByteCase{0xFF, 0x00FF}));

TEST(CodePage1252Range, BytesOutsideTheC1BlockAreLatin1)
{
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never reach 256.
    // Skipping the 32 bytes of the block leaves 224 to check.
    for (int byte = 0; byte < 256; ++byte) {
        if (byte >= 0x80 && byte <= 0x9F) continue;
        EXPECT_EQ(CodePage1252ToUnicode(static_cast<uint8_t>(byte)), static_cast<char32_t>(byte)) << byte;
    }
}

}  // namespace
