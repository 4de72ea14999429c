// TMetafile: WMF and EMF files drawn at their headers' size, on black, and what they keep.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/Exception.h"
#include "platform/graphics/Metafile.h"
#include "tests/platform/graphics/BmpBuilder.h"
#include "tests/platform/graphics/PictureTestKit.h"

using bmp_builder::TBytes;
using picture_kit::DrawOn;
using picture_kit::Load;
using picture_kit::TPixels;

namespace {
// Pixel values and the colours given to SolidBrush are 0xRRGGBB. The EMF brush takes a COLORREF
// instead, with red in the low byte.
constexpr uint32_t Red = 0xFF0000, Black = 0, White = 0xFFFFFF;

// ---- WMF: records of u32 size in words, u16 function, 16-bit parameters ----

struct TWmfRecord {
    // The function number and the parameters in the order they are stored. The record's size is
    // not kept here; Wmf works it out from the number of parameters.
    uint16_t Function;
    std::vector<uint16_t> Params;
};

// Splits 0xRRGGBB into the two words of a COLORREF. The low word has red in its low byte and green
// above it, the high word has blue: 0x123456 gives 0x3412 and 0x0056, which are stored as the
// bytes 12 34 56 00.
constexpr uint16_t ColorLow(uint32_t rgb) { return static_cast<uint16_t>((rgb >> 16 & 0xFF) | (rgb >> 8 & 0xFF) << 8); }
constexpr uint16_t ColorHigh(uint32_t rgb) { return static_cast<uint16_t>(rgb & 0xFF); }
// Keeps the low 16 bits in two's complement, so -50 becomes 0xFFCE. Values must fit a signed
// 16-bit number, or they wrap to another coordinate without notice.
uint16_t W(int v) { return static_cast<uint16_t>(static_cast<int16_t>(v)); }

TWmfRecord SetMapMode(int mode) { return {0x0103, {W(mode)}}; }
// WMF stores the parameters of a call last to first, so y comes before x here, height before
// width, and a rectangle runs from bottom to left.
TWmfRecord SetWindowOrg(int x, int y) { return {0x020B, {W(y), W(x)}}; }
TWmfRecord SetWindowExt(int width, int height) { return {0x020C, {W(height), W(width)}}; }
// Solid brush: style, COLORREF (red, green, blue, 0), hatch.
TWmfRecord SolidBrush(uint32_t rgb) { return {0x02FC, {0, ColorLow(rgb), ColorHigh(rgb), 0}}; }
// Pen of style PS_NULL: style, width (x, y), COLORREF.
TWmfRecord NullPen() { return {0x02FA, {5, 0, 0, 0, 0}}; }
// The index is a slot in the metafile's object table. A created object takes the lowest free slot,
// so the numbers follow from the order of the create records.
TWmfRecord SelectObject(int index) { return {0x012D, {W(index)}}; }
TWmfRecord Rectangle(int left, int top, int right, int bottom) { return {0x041B, {W(bottom), W(right), W(top), W(left)}}; }
// The text's length comes first, then its characters two to a word with the earlier one in the low
// byte, then y and x. An odd length is padded with a zero byte: "Hello" gives 5, 0x6548, 0x6C6C,
// 0x006F.
TWmfRecord TextOut(int x, int y, const std::string& text)
{
    TWmfRecord record{0x0521, {W(static_cast<int>(text.size()))}};
    // The casts to uint8_t keep a character above 0x7F from being sign-extended over its neighbour
    // in the word.
    for (size_t i = 0; i < text.size(); i += 2)
        record.Params.push_back(static_cast<uint16_t>(static_cast<uint8_t>(text[i]) |
                                                      (i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0) << 8));
    record.Params.push_back(W(y));
    record.Params.push_back(W(x));
    return record;
}

// The box is in logical units, and box / UnitsPerInch is the size in inches: 2880 units at 1440 an
// inch are 2 inches, or 192 pixels at 96 dpi.
struct TPlaceable {
    int Left, Top, Right, Bottom, UnitsPerInch;
};

// Builds a whole WMF file. The records are written first, because the header in front of them
// states their total size and the largest one. The end record is added here, so callers pass
// drawing records only; an empty list still gives a well-formed file.
std::string Wmf(const std::vector<TWmfRecord>& records, std::optional<TPlaceable> placeable = std::nullopt)
{
    TBytes body;
    // The end record's three words are the least any file contains, so an empty list of records
    // also gets a correct maximum.
    uint32_t largest = 3;
    for (const TWmfRecord& r : records) {
        // A record's size counts its own head: two words of size and one of function, then the
        // parameters. A rectangle with four parameters takes 7 words.
        const auto words = static_cast<uint32_t>(3 + r.Params.size());
        largest = std::max(largest, words);
        body.U32(words).U16(r.Function);
        for (uint16_t p : r.Params) body.U16(p);
    }
    body.U32(3).U16(0);  // the end record
    TBytes b;
    if (placeable) {
        TBytes head;
        head.U32(0x9AC6CDD7)                                  // key
            .U16(0)                                           // handle
            .U16(W(placeable->Left)).U16(W(placeable->Top))   // bounding box
            .U16(W(placeable->Right)).U16(W(placeable->Bottom))
            .U16(static_cast<uint32_t>(placeable->UnitsPerInch))  // logical units per inch
            .U32(0);                                          // reserved
        // The checksum is the exclusive or of the ten words before it, 20 bytes in all, and is
        // stored as the eleventh word. It has to be computed after every other field of the
        // placeable head is written.
        uint16_t checksum = 0;
        for (size_t i = 0; i < 20; i += 2)
            checksum ^= static_cast<uint16_t>(static_cast<uint8_t>(head.Data()[i]) | static_cast<uint8_t>(head.Data()[i + 1]) << 8);
        b.Text(head.Data()).U16(checksum);
    }
    // The size in words covers this header and the records but not the 22 placeable bytes in
    // front. PlainWmf below has 38 words of records, so 9 + 38 = 47 words, or 94 bytes. The object
    // count is fixed at 2, enough for the brush and the pen of RedRectangle.
    b.U16(1)                                                // type: in memory
        .U16(9)                                             // header size in words
        .U16(0x0300)                                        // version
        .U32(static_cast<uint32_t>(9 + body.Size() / 2))    // file size in words
        .U16(2)                                             // objects
        .U32(largest)                                       // largest record in words
        .U16(0);                                            // unused
    return b.Text(body.Data()).Data();
}

// A red rectangle drawn without an outline.
std::vector<TWmfRecord> RedRectangle(int left, int top, int right, int bottom)
{
    // The brush is created first and takes slot 0, the pen takes slot 1. Records put in front must
    // not create objects, or both SelectObject calls would pick the wrong ones.
    return {SolidBrush(Red), SelectObject(0), NullPen(), SelectObject(1), Rectangle(left, top, right, bottom)};
}

// Appends one list to another. Order matters to the result, as window and mapping records act only
// on the drawing records that follow them.
std::vector<TWmfRecord> Then(std::vector<TWmfRecord> first, const std::vector<TWmfRecord>& next)
{
    first.insert(first.end(), next.begin(), next.end());
    return first;
}

// ---- EMF: records of u32 type, u32 size in bytes, then their data ----

struct TEmfRecord {
    uint32_t Type;
    std::vector<uint32_t> Data;
};

// Frame gives the picture's physical size, while Device over Millimetres gives the resolution of
// the recording: 2480 pixels over 210 mm is 300 dpi.
struct TEmfHeader {
    int Bounds[4];      // device pixels, inclusive
    int Frame[4];       // 0.01 mm
    int Device[2];      // recording device, pixels
    int Millimetres[2]; // recording device, mm
};

// A 96-dpi screen of 1920 x 1080 pixels: 508 x 285.75 mm, given as 508 x 286.
constexpr TEmfHeader Screen96{{10, 10, 89, 39}, {0, 0, 2646, 1323}, {1920, 1080}, {508, 286}};

uint32_t U(int v) { return static_cast<uint32_t>(v); }
// The data are handle, style (0 is solid), colour and hatch. Unlike in WMF, the file names the
// handle itself; 0 stands for the metafile, so objects start at 1.
TEmfRecord EmfBrush(int handle, COLORREF color) { return {39, {U(handle), 0, color, 0}}; }
TEmfRecord EmfSelect(uint32_t handle) { return {37, {handle}}; }
// The high bit marks a stock object, which needs no create record and no place in the handle
// table.
constexpr uint32_t NULL_PEN = 0x80000008;
TEmfRecord EmfRectangle(int left, int top, int right, int bottom) { return {43, {U(left), U(top), U(right), U(bottom)}}; }
TEmfRecord EmfSetMapMode(int mode) { return {17, {U(mode)}}; }
TEmfRecord EmfWindowExt(int cx, int cy) { return {9, {U(cx), U(cy)}}; }
TEmfRecord EmfViewportExt(int cx, int cy) { return {11, {U(cx), U(cy)}}; }

// Builds a whole EMF file from the header's values and the drawing records. The list is taken by
// value, as the end record is appended to it.
std::string Emf(const TEmfHeader& h, std::vector<TEmfRecord> records)
{
    // The end record states its size twice: in its head, as 8 + 3 * 4 = 20, and again in its last
    // value.
    records.push_back({14, {0, 16, 20}});  // end: palette entries, their offset, this record's size
    TBytes body;
    for (const TEmfRecord& r : records) {
        // Sizes are in bytes and include the type and the size themselves: a rectangle takes 8 + 4
        // * 4 = 24.
        body.U32(r.Type).U32(static_cast<uint32_t>(8 + 4 * r.Data.size()));
        for (uint32_t v : r.Data) body.U32(v);
    }
    TBytes b;
    // The fields have to add up to the 88 bytes stated. File size and record count include the
    // header, and the count already holds the end record: Emf96 has 92 bytes of records, so 180
    // bytes and 6 records. Two handles are declared, the reserved 0 and the brush's 1.
    b.U32(1).U32(88);                                                      // header record, 88 bytes
    for (int v : h.Bounds) b.U32(U(v));                                   // bounds
    for (int v : h.Frame) b.U32(U(v));                                    // frame
    b.U32(0x464D4520)                                                      // " EMF"
        .U32(0x10000)                                                      // version
        .U32(static_cast<uint32_t>(88 + body.Size()))                      // file size
        .U32(static_cast<uint32_t>(1 + records.size()))                    // records
        .U16(2).U16(0)                                                     // handles, reserved
        .U32(0).U32(0)                                                     // description length, offset
        .U32(0)                                                            // palette entries
        .U32(U(h.Device[0])).U32(U(h.Device[1]))                           // device, pixels
        .U32(U(h.Millimetres[0])).U32(U(h.Millimetres[1]));                // device, mm
    return b.Text(body.Data()).Data();
}

std::vector<TEmfRecord> EmfRedRectangle(int left, int top, int right, int bottom)
{
    // Only the brush needs a handle, since the missing outline comes from the stock pen.
    return {EmfBrush(1, RGB(255, 0, 0)), EmfSelect(1), EmfSelect(NULL_PEN), EmfRectangle(left, top, right, bottom)};
}

// The overload for EMF records; the type of the second list picks it when the first is given in
// braces.
std::vector<TEmfRecord> Then(std::vector<TEmfRecord> first, const std::vector<TEmfRecord>& next)
{
    first.insert(first.end(), next.begin(), next.end());
    return first;
}

// ---- the cases ----

struct TDrawingCase {
    const char* Name;
    std::function<std::string()> Make;
    bool Enhanced;
    int Width, Height;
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
    // The points below are valid only for the expected size, so a mismatch stops the test.
    ASSERT_EQ(metafile.Width(), c.Width);
    ASSERT_EQ(metafile.Height(), c.Height);
    // Drawn over white: what the metafile leaves undrawn is black, not the canvas.
    const TPixels pixels = DrawOn(metafile, White);
    for (TPoint p : c.Inside) EXPECT_EQ(pixels.At(p.X, p.Y), Red) << p.X << "," << p.Y;
    for (TPoint p : c.Outside) EXPECT_EQ(pixels.At(p.X, p.Y), Black) << p.X << "," << p.Y;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MetafileDrawing,
    testing::Values(
        // 2 x 1 inches at 1440 units an inch: 192 x 96 pixels; the rectangle 0.2 inch in.
        TDrawingCase{"placeable", [] { return Wmf(RedRectangle(288, 288, 2592, 1152), TPlaceable{0, 0, 2880, 1440, 1440}); },
                     false, 192, 96, {{20, 20}, {171, 75}, {96, 48}}, {{18, 18}, {174, 78}, {5, 90}}},
        TDrawingCase{"placeable_with_its_window",
                     [] {
                         // The rectangle moves by the negated origin to columns 50..150 and rows
                         // 20..120, and the picture's lower edge at 100 cuts it off.
                         return Wmf(Then({SetWindowOrg(-50, -20), SetWindowExt(200, 100)}, RedRectangle(0, 0, 100, 100)),
                                    TPlaceable{-50, -20, 150, 80, 96});
                     },
                     false, 200, 100, {{51, 21}, {148, 98}}, {{48, 30}, {152, 30}, {100, 18}}},
        TDrawingCase{"plain_with_a_window",
                     [] { return Wmf(Then({SetWindowOrg(0, 0), SetWindowExt(100, 50)}, RedRectangle(10, 10, 90, 40))); },
                     false, 100, 50, {{11, 11}, {88, 38}}, {{8, 8}, {92, 42}, {50, 45}}},
        TDrawingCase{"plain_anisotropic",
                     [] {
                         return Wmf(Then({SetMapMode(8), SetWindowOrg(-50, -20), SetWindowExt(200, 100)},
                                         RedRectangle(0, 0, 100, 100)));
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
                         // A tenth in both directions: logical 100..900 by 100..400 lands on
                         // pixels 10..90 by 10..40.
                         return Emf(Screen96, Then({EmfSetMapMode(8), EmfWindowExt(1000, 500), EmfViewportExt(100, 50)},
                                                   EmfRedRectangle(100, 100, 900, 400)));
                     },
                     true, 100, 50, {{12, 12}, {87, 37}}, {{7, 7}, {93, 43}}},
        TDrawingCase{"emf_without_a_frame_uses_its_bounds",
                     [] {
                         // An empty frame leaves the inclusive bounds to give the size: 59 - 0 + 1
                         // = 60 by 29 - 0 + 1 = 30.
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
    Load(metafile, Wmf(RedRectangle(10, 10, 90, 40)));
    // libwmf counts half a unit of outline around a shape even without a pen.
    EXPECT_NEAR(metafile.Width(), 80, 1);
    EXPECT_NEAR(metafile.Height(), 30, 1);
    const TPixels pixels = DrawOn(metafile, Black);
    EXPECT_EQ(pixels.At(metafile.Width() / 2, metafile.Height() / 2), Red);
    // Without the cropping this point would lie outside the rectangle, which starts 10 units in.
    EXPECT_EQ(pixels.At(3, 3), Red);
}

TEST(Metafile, TextIsDrawn)
{
    TMetafile metafile;
    // The colour record is needed because text is black by default, the same as the background.
    Load(metafile, Wmf({SetWindowOrg(0, 0), SetWindowExt(120, 40), {0x0209, {0xFFFF, 0x00FF}},  // text colour white
                        TextOut(5, 5, "Hello")}));
    const TPixels pixels = DrawOn(metafile, Black);
    int lit = 0;
    for (uint32_t v : pixels.Values) lit += v != Black;
    EXPECT_GT(lit, 30);
}

TEST(Metafile, ANewSizeDrawsTheMetafileAnew)
{
    TMetafile metafile;
    // The red half ends at 50 of 100 units, so at 300 pixels wide it must end at column 150.
    Load(metafile, Wmf(Then({SetWindowOrg(0, 0), SetWindowExt(100, 50)}, RedRectangle(0, 0, 50, 50))));
    int changes = 0;
    metafile.OnChange = [&](TObject*) { ++changes; };
    metafile.SetWidth(300);
    metafile.SetHeight(20);
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(metafile.Width(), 300);
    ASSERT_EQ(metafile.Height(), 20);
    const TPixels pixels = DrawOn(metafile, Black);
    EXPECT_EQ(pixels.At(140, 10), Red);
    EXPECT_EQ(pixels.At(160, 10), Black);
    // A metafile cannot be resized to nothing; this is an invalid operation, not an invalid file.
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
    try {
        Load(metafile, GetParam().Make());
        // Not fatal, so the metafile's state is still checked after the try block.
        ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Metafile is not valid");
    }
    EXPECT_TRUE(metafile.Empty());
}

// Writes the value lowest byte first into a copy of the file. The caller must leave room for four
// bytes after the offset, as nothing here checks it.
std::string Patched(std::string file, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    return file;
}

// 94 bytes, with the window extent as the first record, at offset 18. Emf96 is 180 bytes, with its
// first record at 88.
const std::string PlainWmf = Wmf(Then({SetWindowExt(100, 50)}, RedRectangle(10, 10, 90, 40)));
const std::string Emf96 = Emf(Screen96, EmfRedRectangle(10, 10, 90, 40));

// Each case spoils one thing. Offset 18 is the size of the first WMF record, where 5000 words
// reach far past the 94 bytes; 92 is the size of the first EMF record and 4 that of the EMF
// header, which needs 88. Byte 2 is the WMF header size, 9 words when correct. An empty WMF has
// neither a window nor a drawing to take a size from.
INSTANTIATE_TEST_SUITE_P(
    Files, MetafileBroken,
    testing::Values(
        TBrokenCase{"empty", [] { return std::string(); }},
        TBrokenCase{"no_metafile", [] { return std::string("GIF89a and some more bytes to be long enough"); }},
        TBrokenCase{"wmf_without_its_end", [] { return PlainWmf.substr(0, PlainWmf.size() - 6); }},
        TBrokenCase{"wmf_record_of_no_size", [] { return Patched(PlainWmf, 18, 0); }},
        TBrokenCase{"wmf_record_past_the_end", [] { return Patched(PlainWmf, 18, 5000); }},
        TBrokenCase{"wmf_header_of_a_wrong_size", [] { std::string f = PlainWmf; f[2] = 7; return f; }},
        TBrokenCase{"placeable_of_no_units", [] { return Wmf(RedRectangle(1, 1, 5, 5), TPlaceable{0, 0, 10, 10, 0}); }},
        TBrokenCase{"placeable_of_no_size", [] { return Wmf(RedRectangle(1, 1, 5, 5), TPlaceable{0, 0, 0, 10, 96}); }},
        TBrokenCase{"wmf_drawing_nothing_anywhere", [] { return Wmf({}); }},
        TBrokenCase{"emf_without_its_end", [] { return Emf96.substr(0, Emf96.size() - 20); }},
        TBrokenCase{"emf_record_of_odd_size", [] { return Patched(Emf96, 92, 13); }},
        TBrokenCase{"emf_record_past_the_end", [] { return Patched(Emf96, 92, 4000); }},
        TBrokenCase{"emf_header_too_small", [] { return Patched(Emf96, 4, 40); }},
        TBrokenCase{"emf_of_no_size", [] {
            TEmfHeader header = Screen96;
            std::fill(std::begin(header.Frame), std::end(header.Frame), 0);
            // The far corner at -1 makes the inclusive bounds 0 pixels wide and high.
            std::fill(std::begin(header.Bounds), std::end(header.Bounds), -1);
            header.Bounds[0] = header.Bounds[1] = 0;
            return Emf(header, {});
        }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Metafile, AHugeFrameFailsBeforeItsPixelsAreReserved)
{
    TMetafile metafile;
    Load(metafile, PlainWmf);
    TEmfHeader huge = Screen96;
    huge.Frame[2] = huge.Frame[3] = 2000000000;  // 20 km
    // The load must fail on the computed size alone. The exception differs from the one for broken
    // files, as the records themselves are in order.
    EXPECT_THROW(Load(metafile, Emf(huge, EmfRedRectangle(0, 0, 10, 10))), EOutOfMemory);
    EXPECT_THROW(Load(metafile, Wmf(RedRectangle(0, 0, 10, 10), TPlaceable{-32768, -32768, 32767, 32767, 1})), EOutOfMemory);
    EXPECT_THROW(Load(metafile, Wmf(Then({SetWindowExt(32767, 32767)}, RedRectangle(0, 0, 10, 10)))), EOutOfMemory);
    // A failed load replaces nothing: the width is still that of PlainWmf's window.
    EXPECT_EQ(metafile.Width(), 100) << "the picture held before stays";
}

// Every prefix of a file and every byte spoilt in turn: the loader either draws or refuses,
// and never falls over.
TEST(Metafile, DamagedBytesNeverBringTheLoaderDown)
{
    // One placeable WMF with a text record and one EMF, both 40 x 20 pixels, so that both loaders
    // are covered. They are kept small since each byte costs four loads: one cut and three spoilt
    // values.
    for (const std::string& file : {Wmf(Then(Then({SetWindowExt(40, 20)}, RedRectangle(1, 1, 30, 10)), {TextOut(2, 2, "Ab")}),
                                         TPlaceable{0, 0, 40, 20, 96}),
                                     Emf({{0, 0, 39, 19}, {0, 0, 1058, 529}, {1920, 1080}, {508, 286}},
                                         EmfRedRectangle(1, 1, 30, 10))}) {
        // Starts from a new metafile each time, so no attempt depends on the one before. Both
        // refusals are accepted, as a spoilt byte can also turn a size into a huge one; any other
        // exception leaves the lambda and fails the test.
        const auto attempt = [](const std::string& bytes) {
            TMetafile metafile;
            try {
                Load(metafile, bytes);
            } catch (const EInvalidGraphic&) {
            } catch (const EOutOfMemory&) {
            }
        };
        for (size_t length = 0; length < file.size(); ++length) attempt(file.substr(0, length));
        // The three values clear all bits, set all bits, and set the top bit alone, which turns
        // the high byte of a signed number negative.
        for (size_t at = 0; at < file.size(); ++at)
            for (uint8_t spoil : {0x00, 0xFF, 0x80}) {
                std::string bytes = file;
                bytes[at] = static_cast<char>(spoil);
                attempt(bytes);
            }
    }
}

TEST(Metafile, KeepsAndStoresTheBytesItRead)
{
    for (const std::string& file : {PlainWmf, Emf96}) {
        TMetafile metafile;
        TMemoryStream stream;
        picture_kit::Fill(stream, "xx" + file);
        // The picture need not start at the beginning of a stream; loading goes on from the
        // current position.
        stream.SetPosition(2);
        metafile.LoadFromStream(stream);
        TMemoryStream saved;
        metafile.SaveToStream(saved);
        EXPECT_EQ(picture_kit::Contents(saved), file);

        TMemoryStream stored;
        metafile.WriteData(stored);
        const auto length = static_cast<uint32_t>(file.size());
        // PlainWmf's 94 bytes, for example, are stored behind the length bytes 5E 00 00 00.
        EXPECT_EQ(picture_kit::Contents(stored),
                  std::string({char(length), char(length >> 8), char(length >> 16), char(length >> 24)}) + file);
        // The extra bytes stand for data that follows the picture; the length in front must keep
        // ReadData from consuming them.
        picture_kit::Fill(stored, picture_kit::Contents(stored) + "more");
        TMetafile copy;
        copy.ReadData(stored);
        EXPECT_EQ(stored.Position(), static_cast<int64_t>(4 + file.size()));
        EXPECT_EQ(copy.Enhanced(), metafile.Enhanced());
        // Equal pixels show that the copy holds a drawable picture and not just the same kind
        // flag.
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
    const std::vector<uint32_t> pixels = DrawOn(metafile, Black).Values;
    // Emptying the source must not reach the clone or the copy, which are drawn only after this.
    metafile.Assign(nullptr);
    EXPECT_TRUE(metafile.Empty());
    // Fatal on purpose: the cast in the next check relies on the clone being a TMetafile.
    ASSERT_NE(dynamic_cast<TMetafile*>(clone.get()), nullptr);
    EXPECT_TRUE(static_cast<TMetafile&>(*clone).Enhanced());
    EXPECT_EQ(DrawOn(*clone, Black).Values, pixels);
    EXPECT_EQ(DrawOn(copy, Black).Values, pixels);
}
}  // namespace
