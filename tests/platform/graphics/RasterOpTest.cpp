// Raster operations and the format conversions that come before them.
#include <gtest/gtest.h>

#include "tests/platform/graphics/GdiFixtures.h"

using graphics_test::TMemoryDC;
using graphics_test::TRows;

namespace {
// Runs GDI block transfers, fills and pixel writes on tiny in-memory surfaces and compares the raw
// pixel values left behind. A TMemoryDC is made from rows of values or from a size, plus a bit
// depth; calls go through its DC(), and results are read with Values() or Surface().Value(). At 32
// bits a value is 0x00RRGGBB, at 8 bits it is an index into the colour table, and at 1 bit it is
// the bit itself. Colours, tables and brushes must therefore be set before the transfer that uses
// them.
constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, White = 0xFFFFFF, Black = 0;

struct TRopCase {
    const char* Name;
    DWORD Rop;
    // SRCERASE, for example, is source AND NOT destination: F0 & 33 = 30, F0 & CC = C0, 0F & 55 =
    // 05, giving 0x30C005.
    uint32_t Expected;  // for source 0x00F0F00F, destination 0x00CC33AA, brush 0x00123456
};

class RasterOperation : public ::testing::TestWithParam<TRopCase> {};

TEST_P(RasterOperation, CombinesSourceDestinationAndBrushBitwise)
{
    TMemoryDC source({{0xF0F00F}}, 32);
    TMemoryDC dest({{0xCC33AA}}, 32);
    // GDI colours hold red in the low byte, so the pixel value is converted first; 0x123456
    // becomes 0x563412. Passed unconverted, red and blue would be swapped in the PATCOPY and
    // PATINVERT results.
    HBRUSH brush = CreateSolidBrush(PixelToColorRef(0x123456));
    HGDIOBJ previous = SelectObject(dest.DC(), brush);

    ASSERT_TRUE(BitBlt(dest.DC(), 0, 0, 1, 1, source.DC(), 0, 0, GetParam().Rop));
    EXPECT_EQ(dest.Surface().Value(0, 0), GetParam().Expected);

    // The old brush goes back first, because a brush should not be deleted while a DC still has it
    // selected.
    SelectObject(dest.DC(), previous);
    EXPECT_TRUE(DeleteObject(brush));
}

INSTANTIATE_TEST_SUITE_P(
    Gdi, RasterOperation,
    ::testing::Values(TRopCase{"SRCCOPY", SRCCOPY, 0xF0F00F}, TRopCase{"SRCAND", SRCAND, 0xC0300A},
                      TRopCase{"SRCINVERT", SRCINVERT, 0x3CC3A5}, TRopCase{"SRCPAINT", SRCPAINT, 0xFCF3AF},
                      TRopCase{"NOTSRCCOPY", NOTSRCCOPY, 0x0F0FF0}, TRopCase{"DSTINVERT", DSTINVERT, 0x33CC55},
                      TRopCase{"PATCOPY", PATCOPY, 0x123456}, TRopCase{"PATINVERT", PATINVERT, 0xDE07FC},
                      TRopCase{"BLACKNESS", BLACKNESS, 0x000000}, TRopCase{"WHITENESS", WHITENESS, 0xFFFFFF},
                      TRopCase{"SRCERASE", SRCERASE, 0x30C005}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RasterOps, FillsUseEachFormatsOwnAllOnesAndZeros)
{
    TMemoryDC mono(1, 1, 1), indexed(1, 1, 8);
    ASSERT_TRUE(PatBlt(mono.DC(), 0, 0, 1, 1, WHITENESS));
    ASSERT_TRUE(PatBlt(indexed.DC(), 0, 0, 1, 1, WHITENESS));
    // White is stored as all ones for the depth: 1 in one bit, 255 in eight.
    EXPECT_EQ(mono.Surface().Value(0, 0), 1u);
    EXPECT_EQ(indexed.Surface().Value(0, 0), 255u);
    EXPECT_EQ(GetPixel(indexed.DC(), 0, 0), RGB(255, 255, 255));

    // Inversion works on the stored index, not on the colour: 255 becomes 0.
    ASSERT_TRUE(PatBlt(indexed.DC(), 0, 0, 1, 1, DSTINVERT));
    EXPECT_EQ(indexed.Surface().Value(0, 0), 0u);
}

TEST(RasterOps, PatBltRefusesOperationsThatReadASource)
{
    TMemoryDC dest({{Red}}, 32);
    // PatBlt has no source DC, so an operation that needs one fails and leaves the pixel as it
    // was.
    EXPECT_FALSE(PatBlt(dest.DC(), 0, 0, 1, 1, SRCCOPY));
    EXPECT_EQ(dest.Surface().Value(0, 0), Red);
}

TEST(RasterOps, MonochromeSourceTakesTheDestinationsTextAndBackgroundColours)
{
    TMemoryDC mask({{0, 1, 0, 1}}, 1);
    TMemoryDC dest(4, 1, 32);
    SetTextColor(dest.DC(), RGB(255, 0, 0));
    SetBkColor(dest.DC(), RGB(0, 0, 255));
    // The source DC's own colours play no part in this direction.
    SetTextColor(mask.DC(), RGB(0, 255, 0));
    // Green appears nowhere in the expected row, so any use of the source DC's colours would show.
    SetBkColor(mask.DC(), RGB(0, 255, 0));

    ASSERT_TRUE(BitBlt(dest.DC(), 0, 0, 4, 1, mask.DC(), 0, 0, SRCCOPY));
    // A 0 bit takes the destination's text colour, red, and a 1 bit its background colour, blue.
    EXPECT_EQ(dest.Values(), (TRows{{Red, Blue, Red, Blue}}));
}

TEST(RasterOps, ColourToMonochromeSetsThePixelsOfTheSourceBackgroundColour)
{
    TMemoryDC source({{Green, White, Green, Red}}, 32);
    TMemoryDC mask(4, 1, 1);
    SetBkColor(source.DC(), RGB(0, 255, 0));
    SetBkColor(mask.DC(), RGB(255, 0, 0));  // the destination's colour does not count

    ASSERT_TRUE(BitBlt(mask.DC(), 0, 0, 4, 1, source.DC(), 0, 0, SRCCOPY));
    // Only an exact match with the source's background, green, gives 1. White becomes 0 just as
    // red does, so brightness plays no part.
    EXPECT_EQ(mask.Values(), (TRows{{1, 0, 1, 0}}));
}

TEST(RasterOps, IndexedSourcesGoThroughTheirColourTables)
{
    TMemoryDC source({{0, 1, 2}}, 8);
    source.Surface().SetColors({Red, Green, Blue});
    TMemoryDC colour(3, 1, 32);
    ASSERT_TRUE(BitBlt(colour.DC(), 0, 0, 3, 1, source.DC(), 0, 0, SRCCOPY));
    EXPECT_EQ(colour.Values(), (TRows{{Red, Green, Blue}}));

    // Into another table: the nearest entry.
    TMemoryDC other(3, 1, 8);
    other.Surface().SetColors({Black, 0x0000F0, 0xF00000, 0x00F000});
    ASSERT_TRUE(BitBlt(other.DC(), 0, 0, 3, 1, source.DC(), 0, 0, SRCCOPY));
    // Red is closest to 0xF00000 at index 2, green to 0x00F000 at 3 and blue to 0x0000F0 at 1.
    EXPECT_EQ(other.Values(), (TRows{{2, 3, 1}}));
}

TEST(RasterOps, TrueColourIntoEightBitsTakesTheNearestEntry)
{
    TMemoryDC source({{0x101010, 0xEEEEEE, 0x00FF10}}, 32);
    TMemoryDC dest(3, 1, 8);
    dest.Surface().SetColors({Black, White, Green});
    ASSERT_TRUE(BitBlt(dest.DC(), 0, 0, 3, 1, source.DC(), 0, 0, SRCCOPY));
    // 0x00FF10 differs from green only by 16 in blue, so it takes index 2.
    EXPECT_EQ(dest.Values(), (TRows{{0, 1, 2}}));
}

TEST(RasterOps, EightBitsIntoTheSameTableKeepsIndicesEvenForRepeatedColours)
{
    TMemoryDC source({{0, 1, 2}}, 8);
    // All three entries are the same colour, so matching by colour would give one index for every
    // pixel; equal tables must copy the indices as they are.
    source.Surface().SetColors({Black, Black, Black});
    TMemoryDC dest(3, 1, 8);
    dest.Surface().SetColors({Black, Black, Black});
    ASSERT_TRUE(BitBlt(dest.DC(), 0, 0, 3, 1, source.DC(), 0, 0, SRCCOPY));
    EXPECT_EQ(dest.Values(), (TRows{{0, 1, 2}}));
}

TEST(RasterOps, ColouredOneBitPictureKeepsItsColours)
{
    TMemoryDC source({{0, 1}}, 1);
    source.Surface().SetColors({Red, Blue});  // not black then white: a colour picture
    TMemoryDC dest(2, 1, 32);
    ASSERT_TRUE(BitBlt(dest.DC(), 0, 0, 2, 1, source.DC(), 0, 0, SRCCOPY));
    // Under a new DC's default text and background colours the pixels would come out black and
    // white, so red and blue show that the source's own table was used.
    EXPECT_EQ(dest.Values(), (TRows{{Red, Blue}}));
}

// A picture with a transparency mask, put on a background the way pictures are composed:
// the mask (white = transparent) with AND, then the image (black where transparent) with XOR.
TEST(RasterOps, MaskAndThenImageLeaveTheBackgroundWhereTheMaskIsWhite)
{
    const uint32_t Bg1 = 0x336699, Bg2 = 0xC08040;
    TMemoryDC screen({{Bg1, Bg2, Bg1}, {Bg2, Bg1, Bg2}}, 32);
    TMemoryDC mask({{1, 0, 1}, {0, 1, 0}}, 1);
    TMemoryDC image({{0, 1, 0}, {2, 0, 1}}, 8);
    image.Surface().SetColors({Black, Red, Green});

    // Mask bits become black for 0 and white for 1 through the screen DC's default colours. The
    // first row turns into Bg1, 0, Bg1.
    ASSERT_TRUE(BitBlt(screen.DC(), 0, 0, 3, 2, mask.DC(), 0, 0, SRCAND));
    // Must follow the AND: XOR with black keeps the background, and XOR onto the cleared pixels
    // gives the image colour itself.
    ASSERT_TRUE(BitBlt(screen.DC(), 0, 0, 3, 2, image.DC(), 0, 0, SRCINVERT));
    EXPECT_EQ(screen.Values(), (TRows{{Bg1, Red, Bg1}, {Green, Bg1, Red}}));
}

TEST(RasterOps, PatCopyFillsWithTheSelectedBrushWhateverTheBrushOrigin)
{
    TMemoryDC dest(3, 2, 32);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ previous = SelectObject(dest.DC(), brush);
    // A solid brush looks the same from any origin, so shifting it must not alter the fill.
    SetBrushOrgEx(dest.DC(), 1, 1, nullptr);

    ASSERT_TRUE(PatBlt(dest.DC(), 0, 0, 3, 2, PATCOPY));
    EXPECT_EQ(dest.Values(), (TRows{{0x010203, 0x010203, 0x010203}, {0x010203, 0x010203, 0x010203}}));

    SelectObject(dest.DC(), previous);
    DeleteObject(brush);
}

TEST(RasterOps, FillRectUsesTheGivenBrushAndAHollowBrushPaintsNothing)
{
    TMemoryDC dest({{Black, Black, Black}}, 32);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    // The right edge is exclusive, so columns 1 and 2 are painted and column 0 stays black.
    EXPECT_EQ(FillRect(dest.DC(), Rect(1, 0, 3, 1), brush), 1);
    // Reports success although nothing is painted. The brush is a stock object and, unlike the
    // created one, is not deleted.
    EXPECT_EQ(FillRect(dest.DC(), Rect(0, 0, 3, 1), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
    EXPECT_EQ(dest.Values(), (TRows{{Black, Red, Red}}));
    DeleteObject(brush);
}

TEST(RasterOps, SetPixelOnIndexedSurfacesStoresTheNearestEntry)
{
    TMemoryDC mono(2, 1, 1);
    // The return value is the colour really stored: 200 is nearer to 255 than to 0, so white comes
    // back.
    EXPECT_EQ(SetPixel(mono.DC(), 0, 0, RGB(200, 200, 200)), RGB(255, 255, 255));
    EXPECT_EQ(SetPixel(mono.DC(), 1, 0, RGB(40, 40, 40)), RGB(0, 0, 0));
    EXPECT_EQ(mono.Values(), (TRows{{1, 0}}));
    // Column 2 lies just outside the two-pixel surface.
    EXPECT_EQ(GetPixel(mono.DC(), 2, 0), CLR_INVALID);
}

TEST(RasterOps, CopyWithinOneSurfaceReadsEachRowBeforeOverwritingIt)
{
    TMemoryDC dest({{1}, {2}, {3}, {4}}, 32);
    // Moves rows 0 to 2 down by one. Copying from the top without care for the overlap would
    // spread the first row and give 1, 1, 1, 1.
    ASSERT_TRUE(BitBlt(dest.DC(), 0, 1, 1, 3, dest.DC(), 0, 0, SRCCOPY));
    EXPECT_EQ(dest.Values(), (TRows{{1}, {1}, {2}, {3}}));
    // The opposite direction, moving up; here copying from the bottom would give 3, 3, 3, 3.
    ASSERT_TRUE(BitBlt(dest.DC(), 0, 0, 1, 3, dest.DC(), 0, 1, SRCCOPY));
    EXPECT_EQ(dest.Values(), (TRows{{1}, {2}, {3}, {3}}));
}

}  // namespace
