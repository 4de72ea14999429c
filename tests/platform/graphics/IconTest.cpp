// TIcon: choosing the image of an icon file, decoding BMP-style and PNG images, drawing them
// over what the canvas holds, damaged files and the bytes an icon keeps.
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

#include "platform/core/Exception.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Icon.h"
#include "tests/platform/graphics/IcoBuilder.h"
#include "tests/platform/graphics/PictureTestKit.h"

using graphics_test::DibImage;
using graphics_test::IcoFile;
using graphics_test::Plain24;
using graphics_test::PlainIndexed;
using graphics_test::PngImage;
using graphics_test::TRows;
using graphics_test::DrawInto;
using graphics_test::DrawOn;
using graphics_test::Load;
using graphics_test::TPixels;

namespace {
// Builds icon files in memory, loads them and compares the pixels they leave on a canvas of known
// colour, so choice, decoding, masking and blending are all judged by the drawn result. Files with
// one field spoilt are judged by the exact error message instead. Further tests cover stream
// positions, saved bytes, copies and the fixed size of an icon. The tests that read sample
// pictures from the corpus skip themselves when it is not there.
constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, White = 0xFFFFFF, Black = 0;
// The three channels differ from each other and from the pure colours above, so a swapped channel
// or a canvas pixel wrongly painted over shows up.
constexpr uint32_t Canvas = 0x336699;

// Loads into an icon of its own and returns the text of the exception, so a caller's icon is not
// touched by the failure.
std::string LoadFailure(const std::string& bytes)
{
    TIcon icon;
    return testing_support::MessageOf([&] { Load(icon, bytes); });
}

struct TChoiceCase {
    const char* Name;
    std::vector<std::string> Images;
    int Width, Height;
    uint32_t Color;  // of the image that should be shown
};

class IconChoice : public testing::TestWithParam<TChoiceCase> {};

TEST_P(IconChoice, ShowsTheLargestThenTheDeepestThenTheFirstImage)
{
    TIcon icon;
    Load(icon, IcoFile(GetParam().Images));
    EXPECT_EQ(icon.Width(), GetParam().Width);
    EXPECT_EQ(icon.Height(), GetParam().Height);
    // The test images are of one colour, so a single pixel tells which of them was chosen.
    EXPECT_EQ(DrawOn(icon, Canvas).At(0, 0), GetParam().Color);
}

// Size is compared before depth: the 1-bit image of 4 by 3 beats the 24-bit one of 2 by 2. IcoFile
// writes 0 for sizes and depths in the directory, so these must come from the images' own headers;
// the PNG wins with 3 by 2 that way. In the last case the 8 by 8 image would be the largest, but
// it is cut to 60 bytes and drops out.
INSTANTIATE_TEST_SUITE_P(
    Directory, IconChoice,
    testing::Values(
        TChoiceCase{"larger_beats_deeper", {Plain24(2, 2, Red), PlainIndexed(4, 3, 1, Green)}, 4, 3, Green},
        TChoiceCase{"deeper_among_equals", {PlainIndexed(2, 2, 1, Red), Plain24(2, 2, Blue), PlainIndexed(2, 2, 8, Green)}, 2, 2, Blue},
        TChoiceCase{"first_among_identical", {Plain24(3, 3, Green), Plain24(3, 3, Red)}, 3, 3, Green},
        TChoiceCase{"png_by_its_own_header",
                    {Plain24(2, 2, Red), PngImage({{0xFF0000FF, 0xFF0000FF, 0xFF0000FF}, {0xFF0000FF, 0xFF0000FF, 0xFF0000FF}})},
                    3, 2, Blue},
        TChoiceCase{"damaged_images_are_passed_over", {Plain24(2, 2, Red), Plain24(8, 8, Blue).substr(0, 60)}, 2, 2, Red}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TDepthCase {
    int Bits;
    std::vector<uint32_t> Table;
    TRows Values;     // as stored
    TRows Expected;   // colours
};

class IconDepth : public testing::TestWithParam<TDepthCase> {};

TEST_P(IconDepth, DecodesRowsBottomUpAtEveryDepth)
{
    const TDepthCase& c = GetParam();
    const int width = static_cast<int>(c.Values[0].size()), height = static_cast<int>(c.Values.size());
    TIcon icon;
    // The mask is all zeros, so each pixel is opaque and a canvas colour in the result means a
    // decoding error.
    Load(icon, IcoFile({DibImage(c.Values, c.Bits, c.Table, TRows(static_cast<size_t>(height), std::vector<uint32_t>(static_cast<size_t>(width), 0)))}));
    ASSERT_EQ(icon.Width(), width);
    ASSERT_EQ(icon.Height(), height);
    const TPixels pixels = DrawOn(icon, Canvas);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) EXPECT_EQ(pixels.At(x, y), c.Expected[y][x]) << x << "," << y;
}

// Rows three pixels wide end inside a byte at 1 and 4 bits and need padding at every depth listed,
// so wrong row lengths show in the other row. In the 8-bit case index 9 lies past the four-entry
// table and is expected as black. 0x123456 has three different channels and so fixes their order.
INSTANTIATE_TEST_SUITE_P(
    Bits, IconDepth,
    testing::Values(TDepthCase{1, {Red, Blue}, {{0, 1, 1}, {1, 0, 0}}, {{Red, Blue, Blue}, {Blue, Red, Red}}},
                    TDepthCase{4, {Black, Red, Green, Blue}, {{1, 2, 3}, {3, 0, 1}}, {{Red, Green, Blue}, {Blue, Black, Red}}},
                    TDepthCase{8, {Black, Red, Green, Blue}, {{1, 2, 3}, {3, 0, 9}}, {{Red, Green, Blue}, {Blue, Black, Black}}},
                    TDepthCase{24, {}, {{Red, Green, Blue}, {0x123456, White, Black}}, {{Red, Green, Blue}, {0x123456, White, Black}}}),
    [](const auto& info) { return std::to_string(info.param.Bits) + "_bits"; });

TEST(Icon, TheAndMaskLetsTheCanvasShowThrough)
{
    // Top left transparent (mask 1, black XOR pixel), the rest opaque.
    const std::string file = IcoFile({DibImage({{Black, Red}, {Green, Blue}}, 24, {}, {{1, 0}, {0, 0}})});
    TIcon icon;
    Load(icon, file);
    EXPECT_EQ(DrawOn(icon, Canvas).Values, (std::vector<uint32_t>{Canvas, Red, Green, Blue}));

    // Stretched to twice its size inside a larger canvas: the mask scales with the picture and
    // nothing outside the rectangle is touched.
    const TPixels big = DrawInto(icon, Canvas, Rect(1, 1, 5, 5), 6, 6);
    // Each source pixel covers 2 by 2 canvas pixels from 1, 1 on. The transparent one therefore
    // covers 1 to 2 both ways, red starts at x = 3 and blue ends at 4, 4; 0, 0 and 5, 5 lie
    // outside the rectangle.
    EXPECT_EQ(big.At(0, 0), Canvas);
    EXPECT_EQ(big.At(1, 1), Canvas);
    EXPECT_EQ(big.At(2, 2), Canvas);
    EXPECT_EQ(big.At(3, 1), Red);
    EXPECT_EQ(big.At(4, 4), Blue);
    EXPECT_EQ(big.At(5, 5), Canvas);
}

TEST(Icon, AMaskedPixelWithColourInvertsTheCanvasAsOnTheOriginalSystem)
{
    TIcon icon;
    Load(icon, IcoFile({DibImage({{White, Red}}, 24, {}, {{1, 0}})}));
    // A mask bit of 1 keeps the canvas pixel, and the XOR with the icon's colour then changes it:
    // 0x336699 ^ 0xFFFFFF is 0xCC9966. With a black XOR pixel the same step leaves the canvas as
    // it was.
    EXPECT_EQ(DrawOn(icon, Canvas).Values, (std::vector<uint32_t>{Canvas ^ White, Red}));
}

TEST(Icon, ThirtyTwoBitAlphaIsBlendedOntoTheCanvas)
{
    // Opaque red, half blue, fully transparent; the mask (all opaque) does not count.
    TIcon icon;
    Load(icon, IcoFile({DibImage({{0xFFFF0000, 0x800000FF, 0x0000FF00}}, 32, {}, {{0, 0, 0}})}));
    const TPixels pixels = DrawOn(icon, White);
    EXPECT_EQ(pixels.At(0, 0), Red);
    EXPECT_EQ(pixels.At(1, 0), 0x7F7FFFu);  // blue at 128/255 over white
    // The stored colour here is green; with alpha 0 it must neither tint nor invert the canvas.
    EXPECT_EQ(pixels.At(2, 0), White);
}

// Decision: a 32-bit image whose alpha is zero everywhere was written for systems that ignore
// alpha, where its AND mask decides; taken as alpha it would show nothing at all.
TEST(Icon, ThirtyTwoBitImagesWithoutAlphaUseTheirMask)
{
    TIcon icon;
    Load(icon, IcoFile({DibImage({{0x00000000, 0x00FF0000}, {0x0000FF00, 0x000000FF}}, 32, {}, {{1, 0}, {0, 0}})}));
    // All four alpha bytes are 0, so the mask alone decides: its single 1 keeps the canvas at the
    // top left, and the other three pixels are drawn opaque.
    EXPECT_EQ(DrawOn(icon, Canvas).Values, (std::vector<uint32_t>{Canvas, Red, Green, Blue}));
}

TEST(Icon, ThirtyTwoBitImagesWithAlphaNeedNoMask)
{
    // The empty mask adds no bytes, yet DibImage still doubles the height in the header. The
    // loader has to accept an image that ends right after its colour rows.
    std::string image = DibImage({{0xFFFF0000, 0x00000000}}, 32, {}, {});
    TIcon icon;
    Load(icon, IcoFile({image}));
    EXPECT_EQ(DrawOn(icon, Canvas).Values, (std::vector<uint32_t>{Red, Canvas}));
}

TEST(Icon, PngImagesAreDecodedAndBlended)
{
    TIcon icon;
    Load(icon, IcoFile({PngImage({{0xFFFF0000, 0x00FFFFFF}, {0x8000FF00, 0xFF0000FF}})}));
    ASSERT_EQ(icon.Width(), 2);
    const TPixels pixels = DrawOn(icon, Black);
    // Over black a pixel keeps its colour times alpha: green 255 at alpha 128 gives 128, or 0x80.
    // The transparent white pixel leaves black.
    EXPECT_EQ(pixels.Values, (std::vector<uint32_t>{Red, Black, 0x008000, Blue}));
}

// One damaged file and the full message it must give. Make runs inside the test, so the file is
// not built while the cases are being registered.
struct TBrokenCase {
    const char* Name;
    std::function<std::string()> Make;
    std::string Message;
};

class IconBroken : public testing::TestWithParam<TBrokenCase> {};

TEST_P(IconBroken, FailsWithAMessageSayingWhatIsWrong)
{
    EXPECT_EQ(LoadFailure(GetParam().Make()), GetParam().Message);
}

// Overwrites four bytes in little-endian order: 4000, or 0x0FA0, becomes A0 0F 00 00. The file is
// taken by value, so Good stays intact for the other cases. All four bytes must lie inside the
// string, since the index is not checked.
std::string WithU32(std::string file, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    return file;
}

// 86 bytes long: 22 in front of the image, a 40-byte info header, two colour rows of 6 bytes
// padded to 8, and two mask rows of 4.
const std::string Good = IcoFile({Plain24(2, 2, Red)});
// The header takes 6 bytes and the entry 16. Within the file the entry's image size is at 14 and
// its offset at 18; within the image the width is at 4, the doubled height at 8 and the
// compression at 16.
constexpr size_t FirstImage = 22;  // header and one directory entry

// The size 0xFFFFFFF9 checks for overflow: added to the offset 22 in 32 bits it wraps to 15, which
// would seem to lie inside the 86 bytes. A width of 400 needs 1200 bytes a row, far more than the
// file holds. The cut at 12 bytes falls after the header but within the directory entry. Each file
// here holds at most one image, so there is no other to turn to and its fault becomes the message.
INSTANTIATE_TEST_SUITE_P(
    Files, IconBroken,
    testing::Values(
        TBrokenCase{"empty", [] { return std::string(); }, "Icon image is not valid (the file is too short)"},
        TBrokenCase{"cut_in_the_directory", [] { return Good.substr(0, 12); }, "Icon image is not valid (the file is too short)"},
        TBrokenCase{"no_images", [] { return std::string("\0\0\1\0\0\0", 6); }, "Icon image is not valid (the file holds no images)"},
        TBrokenCase{"a_cursor", [] { return std::string("\0\0\2\0\1\0", 6) + Good.substr(6); }, "Icon image is not valid (not an icon file)"},
        TBrokenCase{"image_outside_the_file", [] { return WithU32(Good, 18, 4000); }, "Icon image is not valid (image 1 lies outside the file)"},
        TBrokenCase{"image_size_past_the_end", [] { return WithU32(Good, 14, 0xFFFFFFF9); }, "Icon image is not valid (image 1 lies outside the file)"},
        TBrokenCase{"bad_info_header_size", [] { return WithU32(Good, FirstImage, 12); }, "Icon image is not valid (image 1 has a bad header)"},
        TBrokenCase{"zero_width", [] { return WithU32(Good, FirstImage + 4, 0); }, "Icon image is not valid (image 1 has a bad header)"},
        TBrokenCase{"pixels_cut_short", [] { return WithU32(Good, FirstImage + 4, 400); }, "Icon image is not valid (image 1 is cut short)"},
        TBrokenCase{"sixteen_bits", [] { return IcoFile({DibImage({{0, 0}}, 16, {}, {{0, 0}})}); }, "Icon image is not valid (image 1 has 16 bits per pixel)"},
        TBrokenCase{"compressed", [] { return WithU32(Good, FirstImage + 16, 1); }, "Icon image is not valid (image 1 is compressed)"},
        TBrokenCase{"damaged_png",
                    [] {
                        std::string png = PngImage({{0xFFFF0000}});
                        // That byte belongs to the zlib header, which carries its own check bits,
                        // so inflating fails at once. The chunk's checksum is not renewed either,
                        // but the expected message names the zlib header.
                        png[png.find("IDAT") + 4] ^= 0x55;  // the compressed data's first byte
                        return IcoFile({png});
                    },
                    "PNG image is not valid (IDAT: incorrect header check)"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The PNG header of a size, with its checksum right, so only the size can stop it.
std::string PngClaiming(uint32_t width, uint32_t height)
{
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width starts at
    // 16 and the height at 20. PNG numbers are big-endian, unlike those WithU32 writes: 100000
    // becomes 00 01 86 A0.
    std::string png = PngImage({{0xFFFF0000}});
    for (int i = 0; i < 4; ++i) {
        png[16 + static_cast<size_t>(i)] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + static_cast<size_t>(i)] = static_cast<char>(height >> (24 - 8 * i));
    }
    // The checksum covers the 4-byte type and 13 bytes of data from offset 12, which ends at 28;
    // the stored checksum follows at 29.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);  // chunk type and data
    for (int i = 0; i < 4; ++i) png[29 + static_cast<size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

TEST(Icon, AHugeImageFailsBeforeItsMemoryIsReserved)
{
    TIcon icon;
    // A good picture is loaded first so that the last check can tell whether a failed load leaves
    // it in place.
    Load(icon, Good);
    // The claim is 10,000,000,000 pixels, or 40 GB at four bytes each, from a file of a few dozen
    // bytes. It has to be refused on the header alone.
    EXPECT_THROW(Load(icon, IcoFile({PngClaiming(100000, 100000)})), EOutOfMemory);
    // A BMP-style image cannot claim more than its bytes hold.
    EXPECT_EQ(LoadFailure(WithU32(WithU32(Good, FirstImage + 4, 65535), FirstImage + 8, 2 * 65535)),
              "Icon image is not valid (image 1 is cut short)");
    EXPECT_EQ(icon.Width(), 2) << "the picture held before stays";
}

TEST(Icon, ReadsExactlyOneIconFileAndSavesItsBytes)
{
    const std::string file = IcoFile({Plain24(2, 2, Red), PlainIndexed(3, 3, 4, Green)});
    TMemoryStream stream;
    graphics_test::Fill(stream, "ab" + file + "rest of a layout");
    stream.SetPosition(2);
    TIcon icon;
    icon.LoadFromStream(stream);
    // The stream starts at 2 and the file is 174 bytes long, so reading must stop at 176. Reading
    // on to the end of the stream would swallow the layout data that follows.
    EXPECT_EQ(stream.Position(), static_cast<int64_t>(2 + file.size()));
    TMemoryStream saved;
    icon.SaveToStream(saved);
    // Both images come back, not just the 3 by 3 one that is shown: the icon keeps the bytes it
    // was read from.
    EXPECT_EQ(graphics_test::Contents(saved), file);
    TMemoryStream stored;
    // WriteData puts no length in front, so its output equals that of SaveToStream.
    icon.WriteData(stored);
    EXPECT_EQ(graphics_test::Contents(stored), file) << "an icon file knows its own length";
}

TEST(Icon, ItsSizeIsThatOfItsImage)
{
    TIcon icon;
    Load(icon, Good);
    EXPECT_THROW(icon.SetWidth(5), EInvalidOperation);
    EXPECT_THROW(icon.SetHeight(5), EInvalidOperation);
    EXPECT_EQ(icon.Width(), 2);
}

TEST(Icon, ClonesAndCopiesHoldTheirOwnPicture)
{
    TIcon icon;
    Load(icon, IcoFile({DibImage({{Black, Red}}, 24, {}, {{1, 0}})}));
    const std::unique_ptr<TGraphic> clone = icon.Clone();
    TIcon copy;
    copy.Assign(&icon);
    // Emptying the source before drawing the other two shows that neither depends on it any
    // longer.
    icon.Assign(nullptr);
    EXPECT_TRUE(icon.Empty());
    EXPECT_EQ(DrawOn(*clone, Canvas).Values, (std::vector<uint32_t>{Canvas, Red}));
    EXPECT_EQ(DrawOn(copy, Canvas).Values, (std::vector<uint32_t>{Canvas, Red}));
    TMemoryStream saved;
    // A copy carries the file's bytes as well as the picture, so it can still be saved.
    copy.SaveToStream(saved);
    EXPECT_EQ(saved.Size(), static_cast<int64_t>(IcoFile({DibImage({{Black, Red}}, 24, {}, {{1, 0}})}).size()));
}

TEST(Icon, DrawsOnAn8BitCanvas)
{
    TIcon icon;
    Load(icon, IcoFile({DibImage({{Black, Red}}, 24, {}, {{1, 0}})}));
    graphics_test::TMemoryDC dc(2, 1, 8);
    // White is taken to be the last entry of the colour table; the check of the untouched pixel
    // below also confirms this.
    const int white = static_cast<int>(dc.Surface().ColorCount()) - 1;
    dc.Surface().Fill(static_cast<uint32_t>(white));
    TCanvas canvas;
    canvas.SetHandle(dc.DC());
    canvas.Draw(0, 0, &icon);
    // The DC belongs to dc, whose destructor deletes it, so the canvas gives up the handle first.
    canvas.SetHandle(nullptr);
    EXPECT_EQ(dc.Surface().PixelColor(0, 0), White);
    EXPECT_EQ(dc.Surface().PixelColor(1, 0), Red);
}

TEST(Icon, HopperKeepsItsColours)
{
    // The skip returns from the function it stands in, so it belongs in the test body ahead of the
    // first file access.
    SKIP_WITHOUT_CORPUS();
    TIcon icon;
    Load(icon, graphics_test::CorpusFile("pillow-tests/Tests/images/hopper.ico"));
    EXPECT_EQ(icon.Width(), 16);
    EXPECT_EQ(DrawOn(icon, Black).At(0, 0), 0x010109u);
}

struct TReferenceCase {
    const char* Name;
    // Some transparent pixels have a white XOR colour, which inverts the canvas on
    // Windows where the reference leaves it alone.
    bool InvertingPixels;
};

class IconReference : public testing::TestWithParam<TReferenceCase> {};

// The reference is the chosen image as RGBA; drawn over a black and over a white canvas the
// icon must give the reference blended onto that canvas.
TEST_P(IconReference, MatchesTheReferencePictureOverAnyBackground)
{
    SKIP_WITHOUT_CORPUS();
    const auto folder = testing_support::CorpusDir() / "image-rs-tests/tests";
    const std::string name = GetParam().Name;
    const graphics_test::TRgbaPicture reference = graphics_test::ReadPngFile(folder / "reference/ico/images" / (name + ".png"));
    TIcon icon;
    Load(icon, testing_support::ReadHostFile(folder / "images/ico/images" / name));
    ASSERT_EQ(icon.Width(), reference.Width);
    ASSERT_EQ(icon.Height(), reference.Height);
    // One background is not enough: a black pixel drawn opaque where it should be transparent
    // cannot be seen over black, but it can over white.
    for (uint32_t background : {Black, White}) {
        const TPixels pixels = DrawOn(icon, background);
        int wrong = 0;
        for (int y = 0; y < reference.Height; ++y)
            for (int x = 0; x < reference.Width; ++x) {
                const uint8_t* p = reference.At(x, y);
                uint32_t expected = 0;
                for (int c = 0; c < 3; ++c) {
                    const uint32_t b = (background >> (16 - 8 * c)) & 0xFF;
                    // Blends in whole numbers, with 127 added so that the division rounds to the
                    // nearest value. Channel 0 at alpha 128 over 255 gives (0 + 255 * 127 + 127) /
                    // 255 = 127. Channel c goes to bit 16 - 8 * c, red on top.
                    expected |= ((p[c] * p[3] + b * (255u - p[3]) + 127) / 255) << (16 - 8 * c);
                }
                // An inverted pixel is excused only where the case allows it, the reference is
                // fully transparent and the canvas is exactly flipped. Other differences at such a
                // pixel still count.
                const bool inverted = GetParam().InvertingPixels && p[3] == 0 && pixels.At(x, y) == (background ^ White);
                // A distance of 1 per channel is let through as rounding. The increment must stay
                // last in the condition, so that it counts only real differences; it goes on
                // counting after the first three, which are the ones reported in detail.
                if (!inverted && graphics_test::ChannelDistance(pixels.At(x, y), expected) > 1 && wrong++ < 3)
                    ADD_FAILURE() << name << " at " << x << "," << y << " over " << std::hex << background << ": "
                                  << pixels.At(x, y) << " instead of " << expected;
            }
        EXPECT_EQ(wrong, 0) << name;
    }
}

// GoogleTest allows only letters, digits and underscores in test names, so these file names with
// dots and hyphens go through CaseName with their index.
INSTANTIATE_TEST_SUITE_P(ImageRs, IconReference,
                         testing::Values(TReferenceCase{"bmp-24bpp-mask.ico", true}, TReferenceCase{"bmp-32bpp-alpha.ico", false},
                                         TReferenceCase{"lenient-bpp.ico", false},
                                         TReferenceCase{"multiple_entries_with_different_bit_depth.ico", false},
                                         TReferenceCase{"png-32bpp-alpha.ico", false}, TReferenceCase{"png_l8.ico", false},
                                         TReferenceCase{"png_rgb8.ico", false}, TReferenceCase{"smile.ico", false},
                                         TReferenceCase{"two-entry-order-test.ico", false}),
                         [](const auto& info) { return testing_support::CaseName(info.index, info.param.Name); });

TEST(Icon, DamagedCorpusFilesFailCleanly)
{
    SKIP_WITHOUT_CORPUS();
    for (const char* name : {"pillow-tests/Tests/images/decompression_bomb.ico",
                             "image-rs-tests/tests/bad/ico/Bad_smile-incorrect-image-length.ico",
                             "image-rs-tests/tests/regression/ico/crash-981fee302fe0fc543ee48292cc3d6ace7e97e633.ico",
                             "image-rs-tests/tests/regression/ico/oom-0d0085eb7f66ea55d9119206235cd29e089b9140.ico",
                             "image-rs-tests/tests/regression/ico/oom-ff076e7064c13ec1f8e2c5bbbfb7a77a08db2361.ico"}) {
        TIcon icon;
        // Each file gets a new icon and must be refused as an invalid graphic, including those
        // named for running out of memory.
        EXPECT_THROW(Load(icon, graphics_test::CorpusFile(name)), EInvalidGraphic) << name;
    }
}

TEST(Icon, CorpusFilesWithOddHeadersLoad)
{
    SKIP_WITHOUT_CORPUS();
    // Only the sizes are compared here, so these cases show that the files load, not that their
    // pixels are right.
    const struct {
        const char* Name;
        int Width, Height;
    } files[] = {{"image-rs-tests/tests/images/ico/images/bmp_v5_with_icc.ico", 127, 64},
                 {"image-rs-tests/tests/images/ico/images/truncated_mask_32bpp.ico", 64, 64},
                 {"pillow-tests/Tests/images/hopper_unexpected.ico", 16, 16},
                 {"pillow-tests/Tests/images/pillow.ico", 256, 256}};
    for (const auto& file : files) {
        TIcon icon;
        Load(icon, graphics_test::CorpusFile(file.Name));
        EXPECT_EQ(icon.Width(), file.Width) << file.Name;
        EXPECT_EQ(icon.Height(), file.Height) << file.Name;
    }
}
}  // namespace
