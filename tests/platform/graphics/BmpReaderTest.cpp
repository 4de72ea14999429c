// Reading and writing BMP files through TBitmap, on pictures built here byte by byte.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Exception.h"
#include "platform/graphics/Bitmap.h"
#include "tests/platform/graphics/BmpBuilder.h"

using namespace graphics_test;

namespace {
// Builds small BMP files in memory, loads them through TBitmap and checks size, format, palette
// and pixels, then saves bitmaps and compares the result. Load serves the files that must be
// accepted and ExpectInvalid those that must be refused; both take the bytes from a TBytes that
// the test fills in file order. Unless a height is negative, the first row written is the bottom
// one, and each uncompressed row is padded to four bytes. Colours are 0xRRGGBB, as PixelColor
// returns them.
constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, White = 0xFFFFFF, Black = 0;

// Here y counts from the top row, whichever row order the file used.
uint32_t ColorAt(const TBitmap& bitmap, int x, int y) { return bitmap.Surface()->PixelColor(x, y); }

// The stream is gone when this returns, so everything the tests read afterwards must live in the
// bitmap. A refusal propagates and fails the test.
std::unique_ptr<TBitmap> Load(const TBytes& file)
{
    TMemoryStream stream = StreamOf(file.Data());
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromStream(stream);
    return bitmap;
}

// Passes only when loading throws EInvalidGraphic with exactly this message. A successful load is
// recorded as a failure, and any other exception type escapes to the test framework.
void ExpectInvalid(const TBytes& file)
{
    TMemoryStream stream = StreamOf(file.Data());
    TBitmap bitmap;
    try {
        bitmap.LoadFromStream(stream);
        ADD_FAILURE() << "loaded a malformed file";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
}

TEST(BmpReader, OneBitBlackThenWhiteIsMonochrome)
{
    TBytes b;
    // Pixels start at 14 + 40 + 2 * 4 = 62, after both headers and two colour entries; two rows of
    // 4 bytes bring the file to 70.
    FileHeader(b, 70, 62);
    InfoHeader(b, 3, 2, 1, 0, 8, 2);
    b.Rgbq(Black).Rgbq(White);
    // The highest bit is the leftmost pixel. Three pixels fit in one byte, and three zero bytes
    // complete the row.
    b.U8(0b01000000).Zeros(3);  // bottom row: . X .
    b.U8(0b10100000).Zeros(3);  // top row:    X . X
    const auto loaded = Load(b);
    const TBitmap& bitmap = *loaded;
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_TRUE(bitmap.Monochrome());
    EXPECT_EQ(bitmap.PixelFormat(), pf1bit);
    EXPECT_EQ(ColorAt(bitmap, 0, 0), White);
    EXPECT_EQ(ColorAt(bitmap, 1, 0), Black);
    EXPECT_EQ(ColorAt(bitmap, 1, 1), White);
    ASSERT_NE(bitmap.Palette(), nullptr);
    // With a null buffer GetPaletteEntries copies nothing and returns the number of entries.
    EXPECT_EQ(GetPaletteEntries(bitmap.Palette(), 0, 0, nullptr), 2u);
}

TEST(BmpReader, OneBitWithOtherColoursKeepsThemAndIsNotMonochrome)
{
    TBytes b;
    FileHeader(b, 70, 62);
    InfoHeader(b, 2, 1, 1, 0, 4, 2);
    b.Rgbq(White).Rgbq(Black);  // white first: not the monochrome order
    // Index 0 then index 1. With the table swapped, the left pixel has to come out white, so the
    // indices must be looked up in the file's own table.
    b.U8(0b01000000).Zeros(3);
    const auto loaded = Load(b);
    const TBitmap& bitmap = *loaded;
    EXPECT_FALSE(bitmap.Monochrome());
    EXPECT_EQ(bitmap.PixelFormat(), pf1bit);
    EXPECT_EQ(ColorAt(bitmap, 0, 0), White);
    EXPECT_EQ(ColorAt(bitmap, 1, 0), Black);
}

TEST(BmpReader, FourBitsWithAShortTableBecomeEightBits)
{
    TBytes b;
    // Three entries take 12 bytes. A row of three 4-bit pixels needs 12 bits, padded to 4 bytes,
    // so two rows take 8.
    FileHeader(b, 14 + 40 + 12 + 8, 14 + 40 + 12);
    InfoHeader(b, 3, 2, 4, 0, 0, 3);  // image size 0: rows x stride
    b.Rgbq(Red).Rgbq(Green).Rgbq(Blue);
    // The high nibble is the left pixel, so 0x21 0x00 reads as 2, 1, 0 and an unused nibble.
    b.U8(0x21).U8(0x00).Zeros(2);  // bottom row: 2 1 0
    b.U8(0x01).U8(0x20).Zeros(2);  // top row:    0 1 2
    const auto loaded = Load(b);
    const TBitmap& bitmap = *loaded;
    // The indices are widened to a byte each, while the table keeps its three colours and isn't
    // filled up to 16 or 256.
    EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
    EXPECT_EQ(bitmap.Surface()->ColorCount(), 3);
    EXPECT_EQ(ColorAt(bitmap, 0, 0), Red);
    EXPECT_EQ(ColorAt(bitmap, 2, 0), Blue);
    EXPECT_EQ(ColorAt(bitmap, 0, 1), Blue);
    EXPECT_EQ(ColorAt(bitmap, 1, 1), Green);
    EXPECT_EQ(GetPaletteEntries(bitmap.Palette(), 0, 0, nullptr), 3u);
}

TEST(BmpReader, TwentyFourBitsTopDownHaveNoPalette)
{
    TBytes b;
    FileHeader(b, 54 + 16, 54);
    // The height of -2 puts the top row first in the file. Two pixels take 6 bytes, padded to 8,
    // hence the image size of 16.
    InfoHeader(b, 2, -2, 24, 0, 16, 0);
    b.U8(0xFF).U8(0).U8(0).U8(0).U8(0xFF).U8(0).Zeros(2);  // top row: blue, green
    b.U8(0).U8(0).U8(0xFF).U8(0x10).U8(0x20).U8(0x30).Zeros(2);  // bottom row: red, 0x302010
    const auto loaded = Load(b);
    const TBitmap& bitmap = *loaded;
    // 24-bit files are held as 32-bit surfaces, so no pf24bit is expected back.
    EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
    EXPECT_EQ(bitmap.Palette(), nullptr);
    EXPECT_EQ(ColorAt(bitmap, 0, 0), Blue);
    EXPECT_EQ(ColorAt(bitmap, 1, 0), Green);
    EXPECT_EQ(ColorAt(bitmap, 0, 1), Red);
    EXPECT_EQ(ColorAt(bitmap, 1, 1), 0x302010u);
}

TEST(BmpReader, SixteenBitFieldsScaleEachChannelToEightBits)
{
    TBytes b;
    FileHeader(b, 54 + 12 + 4, 54 + 12);
    // Compression 3 places three 32-bit masks directly after the 40-byte header, which moves the
    // pixels to 54 + 12 = 66.
    InfoHeader(b, 2, 1, 16, 3, 4, 0);
    b.U32(0xF800).U32(0x07E0).U32(0x001F);  // red, green, blue masks: 5-6-5
    b.U16(0xFFFF).U16(0x8410);               // white; half of each channel
    const auto loaded = Load(b);
    const TBitmap& bitmap = *loaded;
    EXPECT_EQ(ColorAt(bitmap, 0, 0), White);
    // 0x8410 splits into red 16, green 32 and blue 16. 16 * 255 / 31 is 131.6, rounded to 132
    // (0x84); 32 * 255 / 63 is 129.5, rounded to 130 (0x82). Truncating would give 0x83 and 0x81.
    EXPECT_EQ(ColorAt(bitmap, 1, 0), 0x848284u);  // 16/31, 32/63, 16/31 of 255, rounded
}

TEST(BmpReader, RunLengthEightBitsWithEndOfLineAndDelta)
{
    TBytes b;
    FileHeader(b, 54 + 8 + 16, 62);
    // For compressed data the image size counts the encoded bytes: 2 + 2 + 4 + 6 + 2 = 16. It must
    // change with the codes below.
    InfoHeader(b, 4, 3, 8, 1, 16, 2);
    b.Rgbq(Black).Rgbq(White);
    b.U8(3).U8(1);               // bottom row: three pixels of index 1
    b.U8(0).U8(0);               // end of line
    // The end of line has already moved to x 0 in the middle row, so this step lands on x 1 of the
    // top row.
    b.U8(0).U8(2).U8(1).U8(1);   // delta: one right, one up (row 2 from the bottom, x 1)
    // A zero followed by a count of 3 or more introduces literal indices; the odd count needs one
    // padding byte.
    b.U8(0).U8(3).U8(1).U8(0).U8(1).U8(0);  // three literal pixels 1 0 1, padded to 16 bits
    b.U8(0).U8(1);               // end of picture
    const auto loaded = Load(b);
    const TBitmap& bitmap = *loaded;
    const TSurface& s = *bitmap.Surface();
    // Value returns the table index, not the colour. Pixels that no code reaches, such as (3, 2),
    // are expected to be index 0.
    EXPECT_EQ(s.Value(0, 2), 1u);
    EXPECT_EQ(s.Value(3, 2), 0u);
    EXPECT_EQ(s.Value(0, 1), 0u) << "the middle row was skipped";
    EXPECT_EQ(s.Value(0, 0), 0u) << "skipped by the delta";
    EXPECT_EQ(s.Value(1, 0), 1u);
    EXPECT_EQ(s.Value(2, 0), 0u);
    EXPECT_EQ(s.Value(3, 0), 1u);
}

TEST(BmpReader, RunLengthFourBitsAlternatesTheTwoNibbles)
{
    TBytes b;
    FileHeader(b, 54 + 8 + 10, 62);
    // The image size is again the encoded length: 2 + 2 + 4 + 2 = 10.
    InfoHeader(b, 8, 1, 4, 2, 10, 2);
    b.Rgbq(Black).Rgbq(White);
    b.U8(3).U8(0x10);                 // run of three: 1 0 1
    // Each run starts again at its high nibble, even after an odd run: the first covers x 0 to 2,
    // this one x 3 and 4, and the literals x 5 to 7.
    b.U8(2).U8(0x01);                 // run of two: 0 1
    // Three nibbles already fill two bytes, so no further padding follows; the last nibble is
    // ignored.
    b.U8(0).U8(3).U8(0x11).U8(0x10);  // three literal nibbles 1 1 1 in two bytes
    b.U8(0).U8(1);                    // end of picture
    const auto loaded = Load(b);
    const TBitmap& bitmap = *loaded;
    const TSurface& s = *bitmap.Surface();
    EXPECT_EQ(s.Value(0, 0), 1u);
    EXPECT_EQ(s.Value(1, 0), 0u);
    EXPECT_EQ(s.Value(2, 0), 1u);
    EXPECT_EQ(s.Value(3, 0), 0u);
    EXPECT_EQ(s.Value(4, 0), 1u);
    EXPECT_EQ(s.Value(5, 0), 1u);
    EXPECT_EQ(s.Value(7, 0), 1u);
}

TEST(BmpReader, Os2CoreHeaderWithThreeByteColours)
{
    TBytes b;
    FileHeader(b, 14 + 12 + 6 + 4, 14 + 12 + 6);
    // This 12-byte header has no colour count, so the reader must derive it from the space before
    // the pixels: (32 - 26) / 3 = 2 entries.
    b.U32(12).U16(2).U16(1).U16(1).U16(8);  // size, width, height, planes, bits (16-bit fields)
    b.U8(0xFF).U8(0).U8(0);                   // entry 0: blue (blue, green, red)
    b.U8(0).U8(0).U8(0xFF);                   // entry 1: red; the table ends at the pixel offset
    b.U8(1).U8(0).Zeros(2);
    const auto loaded = Load(b);
    const TBitmap& bitmap = *loaded;
    EXPECT_EQ(bitmap.Surface()->ColorCount(), 2);
    EXPECT_EQ(ColorAt(bitmap, 0, 0), Red);
    EXPECT_EQ(ColorAt(bitmap, 1, 0), Blue);
}

TEST(BmpReader, RowsShorterThanTheHeaderSaysAreInvalid)
{
    // 3x2 8-bit: two rows of 4 bytes are promised, one and a half are there.
    TBytes b;
    FileHeader(b, 62 + 8, 62);
    InfoHeader(b, 3, 2, 8, 0, 8, 2);
    b.Rgbq(Black).Rgbq(White);
    b.U8(1).U8(1).U8(1).U8(0).U8(1).U8(1);
    ExpectInvalid(b);

    // Enough for rows x stride but not for the image size the header gives.
    TBytes c;
    // All 8 bytes of the two rows are there, but the header declares 12. The larger, declared size
    // is the one that must be met.
    FileHeader(c, 62 + 8, 62);
    InfoHeader(c, 3, 2, 8, 0, 12, 2);
    c.Rgbq(Black).Rgbq(White).Zeros(8);
    ExpectInvalid(c);
}

// Name becomes the last part of the test name, so it must be unique and use only characters the
// framework accepts there. Build appends a whole file to an empty TBytes.
struct TMalformed {
    const char* Name;
    std::function<void(TBytes&)> Build;
};

// Has no state of its own; the test body runs once for each TMalformed listed below.
class BmpMalformedHeader : public ::testing::TestWithParam<TMalformed> {};

TEST_P(BmpMalformedHeader, IsRejectedAsInvalid)
{
    TBytes b;
    GetParam().Build(b);
    ExpectInvalid(b);
}

// Each case is a 2x1 8-bit picture with one thing wrong.
void Good(TBytes& b, int32_t width, int32_t height, uint16_t planes, uint16_t bits, uint32_t compression,
          uint32_t colors, uint32_t offset = 62, uint32_t headerSize = 40)
{
    FileHeader(b, 70, offset);
    // Written field by field because InfoHeader fixes the header size at 40 and the planes at 1,
    // both of which some cases change.
    b.U32(headerSize).U32(static_cast<uint32_t>(width)).U32(static_cast<uint32_t>(height)).U16(planes).U16(bits);
    b.U32(compression).U32(0).U32(0).U32(0).U32(colors).U32(0);
    b.Rgbq(Black).Rgbq(White).U8(1).U8(0).Zeros(2);
}

// The offsets are measured against the layout in Good: headers end at 54 and two entries end at
// 62. So 40 lies inside the header, 58 leaves room for one entry only, and 500 is beyond the data.
// AbsurdSize asks for 3000000 * 2000000 = 6000000000000 bytes, more than 32 bits can hold.
// Compression 1 needs 8 bits per pixel and a bottom-up picture, hence the two run-length cases.
INSTANTIATE_TEST_SUITE_P(
    Gdi, BmpMalformedHeader,
    ::testing::Values(
        TMalformed{"NotBM", [](TBytes& b) { b.Text("XX").Zeros(60); }},
        TMalformed{"TooShortForTheHeader", [](TBytes& b) { FileHeader(b, 20, 54).U32(40).U32(2); }},
        TMalformed{"UnknownHeaderSize", [](TBytes& b) { Good(b, 2, 1, 1, 8, 0, 2, 62, 66); }},
        TMalformed{"BadBitCount", [](TBytes& b) { Good(b, 2, 1, 1, 7, 0, 2); }},
        TMalformed{"PlanesNotOne", [](TBytes& b) { Good(b, 2, 1, 2, 8, 0, 2); }},
        TMalformed{"ZeroWidth", [](TBytes& b) { Good(b, 0, 1, 1, 8, 0, 2); }},
        TMalformed{"ZeroHeight", [](TBytes& b) { Good(b, 2, 0, 1, 8, 0, 2); }},
        TMalformed{"NegativeWidth", [](TBytes& b) { Good(b, -2, 1, 1, 8, 0, 2); }},
        TMalformed{"AbsurdSize", [](TBytes& b) { Good(b, 3000000, 2000000, 1, 8, 0, 2); }},
        TMalformed{"PixelsInsideTheHeader", [](TBytes& b) { Good(b, 2, 1, 1, 8, 0, 2, 40); }},
        TMalformed{"TableRunsIntoThePixels", [](TBytes& b) { Good(b, 2, 1, 1, 8, 0, 2, 58); }},
        TMalformed{"PixelsPastTheEnd", [](TBytes& b) { Good(b, 2, 1, 1, 8, 0, 2, 500); }},
        TMalformed{"AbsurdColourCount", [](TBytes& b) { Good(b, 2, 1, 1, 8, 0, 0x12345678); }},
        TMalformed{"RunLengthTopDown", [](TBytes& b) { Good(b, 2, -1, 1, 8, 1, 2); }},
        TMalformed{"RunLengthWithWrongDepth", [](TBytes& b) { Good(b, 2, 1, 1, 4, 1, 2); }},
        TMalformed{"EmbeddedJpeg", [](TBytes& b) { Good(b, 2, 1, 1, 8, 4, 2); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// The about window's picture has this shape: 200x172, 8 bits, a full 256-colour table.
TBytes AboutPicture()
{
    TBytes b;
    // The pixels start at 1078 and take 34400 bytes. A width of 200 is a multiple of four, so the
    // rows need no padding.
    const uint32_t offset = 14 + 40 + 1024, image = 200 * 172;
    FileHeader(b, offset + image, offset);
    InfoHeader(b, 200, 172, 8, 0, image, 256);
    // Gives 0x010203, 0x020406 and so on, so a shifted or reordered table shows up. Only i 255
    // exceeds 24 bits: 0x10100FD is masked to 0x0100FD.
    for (uint32_t i = 0; i < 256; ++i) b.Rgbq(i * 0x010203u & 0xFFFFFF);
    for (uint32_t y = 0; y < 172; ++y)
        for (uint32_t x = 0; x < 200; ++x) b.U8((x * 7 + y * 3) & 0xFF);
    return b;
}

TEST(BmpWriter, EightBitPictureSavesBackByteForByte)
{
    const TBytes file = AboutPicture();
    // 1078 + 34400. Checked first so that a mistake in the builder isn't taken for one in the
    // writer.
    ASSERT_EQ(file.Size(), 35478u);
    const auto loaded = Load(file);
    const TBitmap& bitmap = *loaded;
    EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
    EXPECT_EQ(GetPaletteEntries(bitmap.Palette(), 0, 0, nullptr), 256u);

    TMemoryStream saved;
    bitmap.SaveToStream(saved);
    // Equality covers the headers too: the writer has to store the image size and the colour count
    // 256 explicitly, and write the rows bottom-up, as AboutPicture does.
    EXPECT_EQ(std::string(saved.Memory(), static_cast<size_t>(saved.Size())), file.Data());
}

TEST(BmpWriter, EveryDepthLoadsBackAsTheSameSurface)
{
    for (int bits : {1, 8, 32}) {
        SCOPED_TRACE(bits);
        TBitmap original;
        original.SetPixelFormat(bits == 1 ? pf1bit : bits == 8 ? pf8bit : pf32bit);
        // Five pixels don't fill a four-byte row at 1 or 8 bits, so the padding is exercised as
        // well: 8-bit rows grow from 5 to 8 bytes.
        original.SetSize(5, 3);
        // The formula gives values too large for 1 and 8 bits, so the copy is compared with what
        // the original surface kept, not with the formula.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                SurfaceOf(original.Handle())->SetValue(x, y, static_cast<uint32_t>((x * 31 + y * 77) * 0x010305));
        TMemoryStream stream;
        original.SaveToStream(stream);
        // Saving leaves the position after the data, and loading reads from the current position.
        stream.SetPosition(0);
        TBitmap copy;
        copy.LoadFromStream(stream);
        ASSERT_EQ(copy.Surface()->BitsPerPixel(), bits);
        EXPECT_TRUE(copy.Surface()->SameFormat(*original.Surface()));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(copy.Surface()->Value(x, y), original.Surface()->Value(x, y));
    }
}

}  // namespace
