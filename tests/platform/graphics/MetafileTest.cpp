// TMetafile: WMF and EMF files drawn at their headers' size, on black, and what they keep.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/core/Exception.h"
#include "platform/graphics/Metafile.h"
#include "tests/platform/graphics/MetafileBuilder.h"
#include "tests/platform/graphics/PictureTestKit.h"

using namespace graphics_test;
using graphics_test::DrawOn;
using graphics_test::Load;
using graphics_test::TPixels;

namespace {
// Pixels read back are compared as 0xRRGGBB, red in the high byte; a COLORREF is the other way
// round, with red in its low byte.
constexpr uint32_t Red = 0xFF0000, Black = 0, White = 0xFFFFFF;

// One file and how it must look once drawn. Make is a function, so the bytes are built inside the
// running test. Name becomes the end of the test's name, so it has to be unique in its suite and
// hold only letters, digits and underscores.
struct TDrawingCase {
    const char* Name;
    std::function<std::string()> Make;
    bool Enhanced;
    int Width, Height;
    // Points are pixels of the finished picture, not units of the file, and keep a little off the
    // shape's edge, where rounding decides the colour.
    std::vector<TPoint> Inside;   // red
    std::vector<TPoint> Outside;  // left black
};

class MetafileDrawing : public testing::TestWithParam<TDrawingCase> {};

TEST_P(MetafileDrawing, DrawsAtItsHeadersSizeOnBlack)
{
    const TDrawingCase& c = GetParam();
    TMetafile metafile;
    Load(metafile, c.Make());
    EXPECT_EQ(metafile.Enhanced(), c.Enhanced);
    // A wrong size ends the test here, before points meant for another size are looked up in the
    // pixels.
    ASSERT_EQ(metafile.Width(), c.Width);
    ASSERT_EQ(metafile.Height(), c.Height);
    // Drawn over white: what the metafile leaves undrawn is black, not the canvas.
    const TPixels pixels = DrawOn(metafile, White);
    for (TPoint p : c.Inside) EXPECT_EQ(pixels.At(p.X, p.Y), Red) << p.X << "," << p.Y;
    for (TPoint p : c.Outside) EXPECT_EQ(pixels.At(p.X, p.Y), Black) << p.X << "," << p.Y;
}

// In the first case the rectangle's sides fall at 288 / 1440 * 96 = 19.2 and 2592 / 1440 * 96 =
// 172.8 pixels, so columns 20 and 171 are red while 18 and 174 stay black.
INSTANTIATE_TEST_SUITE_P(
    Files, MetafileDrawing,
    testing::Values(
        // 2 x 1 inches at 1440 units an inch: 192 x 96 pixels; the rectangle 0.2 inch in.
        TDrawingCase{"placeable", [] { return Wmf(WmfRedRectangle(288, 288, 2592, 1152), TPlaceable{0, 0, 2880, 1440, 1440}); },
                     false, 192, 96, {{20, 20}, {171, 75}, {96, 48}}, {{18, 18}, {174, 78}, {5, 90}}},
        TDrawingCase{"placeable_with_its_window",
                     [] {
                         // At 96 units an inch a unit is a pixel. The origin puts logical (-50,
                         // -20) at pixel (0, 0), so the rectangle starts at (50, 20) and ends at
                         // column 150; its bottom would be row 120, which the height of 100 cuts
                         // off.
                         return Wmf(Then({WmfWindowOrg(-50, -20), WmfWindowExt(200, 100)}, WmfRedRectangle(0, 0, 100, 100)),
                                    TPlaceable{-50, -20, 150, 80, 96});
                     },
                     false, 200, 100, {{51, 21}, {148, 98}}, {{48, 30}, {152, 30}, {100, 18}}},
        TDrawingCase{"plain_with_a_window",
                     [] { return Wmf(Then({WmfWindowOrg(0, 0), WmfWindowExt(100, 50)}, WmfRedRectangle(10, 10, 90, 40))); },
                     false, 100, 50, {{11, 11}, {88, 38}}, {{8, 8}, {92, 42}, {50, 45}}},
        TDrawingCase{"plain_anisotropic",
                     [] {
                         // Mode 8 is MM_ANISOTROPIC. With no viewport extent to scale to, a unit
                         // must still come out as one pixel, so the points match those of the
                         // placeable case with the same window.
                         return Wmf(Then({WmfMapMode(8), WmfWindowOrg(-50, -20), WmfWindowExt(200, 100)},
                                         WmfRedRectangle(0, 0, 100, 100)));
                     },
                     false, 200, 100, {{51, 21}, {148, 98}}, {{48, 30}, {152, 30}}},
        TDrawingCase{"emf_at_96_dpi", [] { return Emf(Screen96, EmfRedRectangle(10, 10, 90, 40)); }, true, 100, 50,
                     {{12, 12}, {87, 37}}, {{7, 7}, {93, 43}, {50, 46}}},
        TDrawingCase{"emf_recorded_at_300_dpi",
                     [] {
                         // A4 at 300 dpi; the frame is 2 x 1 inches, the rectangle covers its left half.
                         return Emf({{0, 0, 299, 299}, {0, 0, 5080, 2540}, {2480, 3508}, {210, 297}},
                                    EmfRedRectangle(0, 0, 300, 300));
                     },
                     true, 192, 96, {{3, 3}, {93, 93}}, {{100, 48}, {188, 48}}},
        TDrawingCase{"emf_with_its_own_mapping",
                     [] {
                         // The window of 1000 x 500 maps onto a viewport of 100 x 50, a tenth in
                         // both directions: 100..900 becomes 10..90 and 100..400 becomes 10..40,
                         // the same place as in the plain 96-dpi case.
                         return Emf(Screen96, Then({EmfSetMapMode(8), EmfWindowExt(1000, 500), EmfViewportExt(100, 50)},
                                                   EmfRedRectangle(100, 100, 900, 400)));
                     },
                     true, 100, 50, {{12, 12}, {87, 37}}, {{7, 7}, {93, 43}}},
        TDrawingCase{"emf_without_a_frame_uses_its_bounds",
                     [] {
                         // With an empty frame the size has to come from the bounds. They are
                         // inclusive, so 0..59 by 0..29 gives 60 x 30 pixels.
                         TEmfHeader header = Screen96;
                         std::fill(std::begin(header.Frame), std::end(header.Frame), 0);
                         header.Bounds[0] = header.Bounds[1] = 0;
                         header.Bounds[2] = 59;
                         header.Bounds[3] = 29;
                         return Emf(header, EmfRedRectangle(10, 10, 40, 20));
                     },
                     true, 60, 30, {{12, 12}, {37, 17}}, {{7, 7}, {50, 25}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Decision: without a window extent a plain WMF says nothing of its page, so the picture is
// what it draws, cropped to it (one logical unit a pixel).
TEST(Metafile, APlainWmfWithoutAWindowIsCroppedToWhatItDraws)
{
    TMetafile metafile;
    Load(metafile, Wmf(WmfRedRectangle(10, 10, 90, 40)));
    // libwmf counts half a unit of outline around a shape even without a pen.
    EXPECT_NEAR(metafile.Width(), 80, 1);
    EXPECT_NEAR(metafile.Height(), 30, 1);
    const TPixels pixels = DrawOn(metafile, Black);
    EXPECT_EQ(pixels.At(metafile.Width() / 2, metafile.Height() / 2), Red);
    // Red this close to the corner shows that the 10 units left of and above the rectangle were
    // cut away, not kept as a black margin.
    EXPECT_EQ(pixels.At(3, 3), Red);
}

TEST(Metafile, TextIsDrawn)
{
    TMetafile metafile;
    // Text is black unless a record sets its colour, and would not show on the black background.
    Load(metafile, Wmf({WmfWindowOrg(0, 0), WmfWindowExt(120, 40), {0x0209, {0xFFFF, 0x00FF}},  // text colour white
                        WmfTextOut(5, 5, "Hello")}));
    const TPixels pixels = DrawOn(metafile, Black);
    int lit = 0;
    // Anything not exactly black counts, smoothed glyph edges included. The bound below is loose
    // because the number of lit pixels depends on the font.
    for (uint32_t v : pixels.Values) lit += v != Black;
    EXPECT_GT(lit, 30);
}

TEST(Metafile, ANewSizeDrawsTheMetafileAnew)
{
    TMetafile metafile;
    // The rectangle fills the left half of the window, so at a width of 300 its edge must lie at
    // column 150, between the two points checked below.
    Load(metafile, Wmf(Then({WmfWindowOrg(0, 0), WmfWindowExt(100, 50)}, WmfRedRectangle(0, 0, 50, 50))));
    int changes = 0;
    // Attached after loading, so that the two size changes alone are counted.
    metafile.OnChange = [&](TObject*) { ++changes; };
    // Each setter changes its own dimension and reports once; the other dimension stays, so the
    // picture may be stretched out of proportion.
    metafile.SetWidth(300);
    metafile.SetHeight(20);
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(metafile.Width(), 300);
    ASSERT_EQ(metafile.Height(), 20);
    const TPixels pixels = DrawOn(metafile, Black);
    EXPECT_EQ(pixels.At(140, 10), Red);
    EXPECT_EQ(pixels.At(160, 10), Black);
    EXPECT_THROW(metafile.SetWidth(0), EInvalidOperation);
}

struct TBrokenCase {
    const char* Name;
    std::function<std::string()> Make;
};

class MetafileBroken : public testing::TestWithParam<TBrokenCase> {};

TEST_P(MetafileBroken, IsRefusedAsNotValid)
{
    TMetafile metafile;
    // The message is checked as well as the type. An exception of another type is not caught here
    // and fails the test.
    try {
        Load(metafile, GetParam().Make());
        // This records a failure without leaving the test, so the check for an empty metafile
        // still runs.
        ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Metafile is not valid");
    }
    EXPECT_TRUE(metafile.Empty());
}

// Overwrites four bytes at the given offset with the value, lowest byte first, as both formats
// store numbers. The file is taken by value, so the shared samples stay intact. There is no bounds
// check: at + 4 must not exceed the file's size.
std::string Patched(std::string file, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    return file;
}

const std::string PlainWmf = Wmf(Then({WmfWindowExt(100, 50)}, WmfRedRectangle(10, 10, 90, 40)));
const std::string Emf96 = Emf(Screen96, EmfRedRectangle(10, 10, 90, 40));

// Offsets follow the formats: a plain WMF header takes 18 bytes, so the first record's size is at
// 18; an EMF header of 88 bytes puts the first record's type at 88 and its size at 92, while the
// header's own size is at 4. The end records cut off are 6 and 20 bytes long. EMF record sizes are
// multiples of four, which 13 is not.
INSTANTIATE_TEST_SUITE_P(
    Files, MetafileBroken,
    testing::Values(
        TBrokenCase{"empty", [] { return std::string(); }},
        TBrokenCase{"no_metafile", [] { return std::string("GIF89a and some more bytes to be long enough"); }},
        TBrokenCase{"wmf_without_its_end", [] { return PlainWmf.substr(0, PlainWmf.size() - 6); }},
        TBrokenCase{"wmf_record_of_no_size", [] { return Patched(PlainWmf, 18, 0); }},
        TBrokenCase{"wmf_record_past_the_end", [] { return Patched(PlainWmf, 18, 5000); }},
        TBrokenCase{"wmf_header_of_a_wrong_size", [] { std::string f = PlainWmf; f[2] = 7; return f; }},
        TBrokenCase{"placeable_of_no_units", [] { return Wmf(WmfRedRectangle(1, 1, 5, 5), TPlaceable{0, 0, 10, 10, 0}); }},
        TBrokenCase{"placeable_of_no_size", [] { return Wmf(WmfRedRectangle(1, 1, 5, 5), TPlaceable{0, 0, 0, 10, 96}); }},
        TBrokenCase{"wmf_drawing_nothing_anywhere", [] { return Wmf({}); }},
        TBrokenCase{"emf_without_its_end", [] { return Emf96.substr(0, Emf96.size() - 20); }},
        TBrokenCase{"emf_record_of_odd_size", [] { return Patched(Emf96, 92, 13); }},
        TBrokenCase{"emf_record_past_the_end", [] { return Patched(Emf96, 92, 4000); }},
        TBrokenCase{"emf_header_too_small", [] { return Patched(Emf96, 4, 40); }},
        TBrokenCase{"emf_of_no_size", [] {
            TEmfHeader header = Screen96;
            std::fill(std::begin(header.Frame), std::end(header.Frame), 0);
            // Inclusive bounds from 0 to -1 are 0 pixels wide, and the frame is empty too, so
            // neither source yields a size.
            std::fill(std::begin(header.Bounds), std::end(header.Bounds), -1);
            header.Bounds[0] = header.Bounds[1] = 0;
            return Emf(header, {});
        }}),
    [](const auto& info) { return std::string(info.param.Name); });

// The header's description is text no one draws; wherever it says the text lies, outside the
// file included, the picture draws as it would without it.
TEST(Metafile, AnEmfDescriptionOutsideTheFileIsNotRead)
{
    const struct {
        const char* name;
        uint32_t length, offset;
    } cases[] = {
        {"no length, at the last byte", 0, static_cast<uint32_t>(Emf96.size() - 1)},
        {"no length, at the end", 0, static_cast<uint32_t>(Emf96.size())},
        {"a length past the end", 1000, 80},
        {"far away", 5, 0x7FFFFFF0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMetafile metafile;
        // Offset 60 holds the description's length and 64 its place in the file.
        Load(metafile, Patched(Patched(Emf96, 60, c.length), 64, c.offset));
        ASSERT_EQ(metafile.Width(), 100);
        const TPixels pixels = DrawOn(metafile, White);
        EXPECT_EQ(pixels.At(50, 25), Red);
        // Black on a white canvas: the background was filled, so the whole picture was drawn and
        // not just the rectangle.
        EXPECT_EQ(pixels.At(5, 5), Black);
    }
}

TEST(Metafile, AHugeFrameFailsBeforeItsPixelsAreReserved)
{
    TMetafile metafile;
    // This gives the metafile a picture 100 pixels wide, which the failed loads below must leave
    // in place.
    Load(metafile, PlainWmf);
    TEmfHeader huge = Screen96;
    huge.Frame[2] = huge.Frame[3] = 2000000000;  // 20 km
    // Such files are well formed but too large, hence EOutOfMemory and not EInvalidGraphic. The
    // second spans 65535 inches, over six million pixels a side; the third asks for 32767 x 32767,
    // more than a thousand million pixels.
    EXPECT_THROW(Load(metafile, Emf(huge, EmfRedRectangle(0, 0, 10, 10))), EOutOfMemory);
    EXPECT_THROW(Load(metafile, Wmf(WmfRedRectangle(0, 0, 10, 10), TPlaceable{-32768, -32768, 32767, 32767, 1})), EOutOfMemory);
    EXPECT_THROW(Load(metafile, Wmf(Then({WmfWindowExt(32767, 32767)}, WmfRedRectangle(0, 0, 10, 10)))), EOutOfMemory);
    EXPECT_EQ(metafile.Width(), 100) << "the picture held before stays";
}

TEST(Metafile, KeepsAndStoresTheBytesItRead)
{
    for (const std::string& file : {PlainWmf, Emf96}) {
        TMetafile metafile;
        TMemoryStream stream;
        // Two foreign bytes come first, so loading has to begin at the stream's position and not
        // at its start.
        graphics_test::Fill(stream, "xx" + file);
        stream.SetPosition(2);
        metafile.LoadFromStream(stream);
        TMemoryStream saved;
        metafile.SaveToStream(saved);
        EXPECT_EQ(graphics_test::Contents(saved), file);

        TMemoryStream stored;
        metafile.WriteData(stored);
        const auto length = static_cast<uint32_t>(file.size());
        // The stored form is the file's length in four bytes, lowest first, followed by the
        // unchanged file.
        EXPECT_EQ(graphics_test::Contents(stored),
                  std::string({char(length), char(length >> 8), char(length >> 16), char(length >> 24)}) + file);
        // Bytes after the picture belong to whatever is stored next; ReadData must stop at the
        // length it read, which the position check confirms.
        graphics_test::Fill(stored, graphics_test::Contents(stored) + "more");
        TMetafile copy;
        copy.ReadData(stored);
        EXPECT_EQ(stored.Position(), static_cast<int64_t>(4 + file.size()));
        EXPECT_EQ(copy.Enhanced(), metafile.Enhanced());
        EXPECT_EQ(DrawOn(copy, Black).Values, DrawOn(metafile, Black).Values);
    }
}

TEST(Metafile, ClonesAndCopiesHoldTheirOwnPicture)
{
    TMetafile metafile;
    Load(metafile, Emf96);
    const std::unique_ptr<TGraphic> clone = metafile.Clone();
    TMetafile copy;
    copy.Assign(&metafile);
    // Taken before the source is emptied, as the reference for both copies.
    const std::vector<uint32_t> pixels = DrawOn(metafile, Black).Values;
    metafile.Assign(nullptr);
    EXPECT_TRUE(metafile.Empty());
    // Clone returns the base type; this assertion has to pass before the static_cast below may be
    // used.
    ASSERT_NE(dynamic_cast<TMetafile*>(clone.get()), nullptr);
    EXPECT_TRUE(static_cast<TMetafile&>(*clone).Enhanced());
    EXPECT_EQ(DrawOn(*clone, Black).Values, pixels);
    EXPECT_EQ(DrawOn(copy, Black).Values, pixels);
}
}  // namespace
