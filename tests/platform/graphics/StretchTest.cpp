// Scaling copies: which source pixels reach a destination pixel in each stretch mode.
#include <gtest/gtest.h>

#include "tests/platform/graphics/GdiFixtures.h"

using graphics_test::TMemoryDC;
using graphics_test::TRows;

namespace {
// An 8x2 monochrome mask, black with a one-pixel white line at column 3.
TRows ThinWhiteLine() { return {{0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}}; }

// Each destination column covers two source columns, and WHITEONBLACK combines them with OR.
// Columns 2 and 3 hold 0 and 1, so destination column 1 becomes 1.
TEST(Stretch, WhiteOnBlackKeepsAThinWhiteLineWhenShrinking)
{
    TMemoryDC source(ThinWhiteLine(), 1);
    TMemoryDC dest(4, 2, 1);
    SetStretchBltMode(dest.DC(), WHITEONBLACK);
    ASSERT_TRUE(StretchBlt(dest.DC(), 0, 0, 4, 2, source.DC(), 0, 0, 8, 2, SRCCOPY));
    EXPECT_EQ(dest.Values(), (TRows{{0, 1, 0, 0}, {0, 1, 0, 0}}));
}

TEST(Stretch, ColorOnColorDropsColumnsAndBlackOnWhiteKeepsBlack)
{
    TMemoryDC source(ThinWhiteLine(), 1);
    TMemoryDC dropped(4, 2, 1);
    SetStretchBltMode(dropped.DC(), COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(dropped.DC(), 0, 0, 4, 2, source.DC(), 0, 0, 8, 2, SRCCOPY));
    // One column of each pair is kept and the other dropped; the white line sits in a dropped one
    // and vanishes.
    EXPECT_EQ(dropped.Values(), (TRows{{0, 0, 0, 0}, {0, 0, 0, 0}}));

    TMemoryDC inverse({{1, 1, 1, 0, 1, 1, 1, 1}}, 1);  // a thin black line on white
    TMemoryDC anded(4, 1, 1);
    SetStretchBltMode(anded.DC(), BLACKONWHITE);
    ASSERT_TRUE(StretchBlt(anded.DC(), 0, 0, 4, 1, inverse.DC(), 0, 0, 8, 1, SRCCOPY));
    // BLACKONWHITE combines with AND: the pair 1, 0 gives 0, so the black line survives in column
    // 1.
    EXPECT_EQ(anded.Values(), (TRows{{1, 0, 1, 1}}));
}

TEST(Stretch, ShrinkingAMaskIntoColourKeepsTheWhiteLine)
{
    TMemoryDC source(ThinWhiteLine(), 1);
    TMemoryDC dest(4, 1, 32);
    SetStretchBltMode(dest.DC(), WHITEONBLACK);
    // Both rows are squeezed into one as well, so column 1 combines 0, 1, 0, 1. The resulting 1
    // turns white through the destination's default background colour.
    ASSERT_TRUE(StretchBlt(dest.DC(), 0, 0, 4, 1, source.DC(), 0, 0, 8, 2, SRCCOPY));
    EXPECT_EQ(dest.Values(), (TRows{{0, 0xFFFFFF, 0, 0}}));
}

TEST(Stretch, HalftoneAveragesTheCoveredPixels)
{
    TMemoryDC source({{0x000000, 0x646464, 0xFF0000, 0xFF0000}, {0xC8C8C8, 0x646464, 0x0000FF, 0x0000FF}}, 32);
    TMemoryDC dest(2, 1, 32);
    SetStretchBltMode(dest.DC(), HALFTONE);
    // Each destination pixel covers a block of 2 by 2 source pixels, averaged separately for red,
    // green and blue.
    ASSERT_TRUE(StretchBlt(dest.DC(), 0, 0, 2, 1, source.DC(), 0, 0, 4, 2, SRCCOPY));
    // (0 + 100 + 200 + 100) / 4 = 100 per channel; (255 + 255 + 0 + 0) / 4 rounds to 128.
    EXPECT_EQ(dest.Values(), (TRows{{0x646464, 0x800080}}));
}

TEST(Stretch, EnlargingRepeatsPixelsInEveryMode)
{
    for (int mode : {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR, HALFTONE}) {
        // Adds the mode to any failure message, as the same checks run for four modes.
        SCOPED_TRACE(mode);
        TMemoryDC source({{0x111111, 0x222222}}, 32);
        TMemoryDC dest(4, 2, 32);
        SetStretchBltMode(dest.DC(), mode);
        ASSERT_TRUE(StretchBlt(dest.DC(), 0, 0, 4, 2, source.DC(), 0, 0, 2, 1, SRCCOPY));
        // Every source pixel fills a block of 2 by 2. No destination pixel covers two source
        // pixels, so even HALFTONE blends nothing.
        EXPECT_EQ(dest.Values(), (TRows{{0x111111, 0x111111, 0x222222, 0x222222},
                                        {0x111111, 0x111111, 0x222222, 0x222222}}));
    }
}

TEST(Stretch, SameSizeIsAPlainCopyWhateverTheMode)
{
    TMemoryDC source(ThinWhiteLine(), 1);
    TMemoryDC dest(8, 2, 1);
    // HALFTONE would average when shrinking, but at equal size each pixel covers exactly one
    // source pixel.
    SetStretchBltMode(dest.DC(), HALFTONE);
    ASSERT_TRUE(StretchBlt(dest.DC(), 0, 0, 8, 2, source.DC(), 0, 0, 8, 2, SRCCOPY));
    EXPECT_EQ(dest.Values(), ThinWhiteLine());
}

TEST(Stretch, NegativeSizesMirror)
{
    TMemoryDC source({{1, 2, 3}, {4, 5, 6}}, 32);
    TMemoryDC flipped(3, 2, 32);
    // Starting at x = 3 with width -3 covers columns 2, 1, 0, so source column 0 lands in column
    // 2.
    ASSERT_TRUE(StretchBlt(flipped.DC(), 3, 0, -3, 2, source.DC(), 0, 0, 3, 2, SRCCOPY));
    EXPECT_EQ(flipped.Values(), (TRows{{3, 2, 1}, {6, 5, 4}}));

    TMemoryDC upsideDown(3, 2, 32);
    // A negative source height mirrors as well: starting at y = 2 and going up reads row 1 first,
    // then row 0.
    ASSERT_TRUE(StretchBlt(upsideDown.DC(), 0, 0, 3, 2, source.DC(), 0, 2, 3, -2, SRCCOPY));
    EXPECT_EQ(upsideDown.Values(), (TRows{{4, 5, 6}, {1, 2, 3}}));
}

TEST(Stretch, SourceOutsideItsSurfaceLeavesTheDestinationAlone)
{
    TMemoryDC source({{7, 8}}, 32);
    TMemoryDC dest({{9, 9, 9, 9}}, 32);
    // Destination column x reads source column x - 1, so columns 0 and 3 fall on -1 and 2, outside
    // the source, and keep their 9. The call still succeeds.
    ASSERT_TRUE(BitBlt(dest.DC(), 0, 0, 4, 1, source.DC(), -1, 0, SRCCOPY));
    EXPECT_EQ(dest.Values(), (TRows{{9, 7, 8, 9}}));
}

}  // namespace
