// JPEG pictures decoded a region at a time: every region holds the very pixels of a whole
// decode, whatever the file's subsampling, coding, restart markers or damage, and a picture
// drawn anywhere, at its size or stretched, shows what the whole decode shows there.
#include <gtest/gtest.h>

#include <jerror.h>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/JpegRegionDecoder.h"
#include "tests/support/JpegEncoder.h"
#include "tests/platform/graphics/PictureTestKit.h"

using testing_support::Encode;
using testing_support::TJpegPicture;
using graphics_test::DrawInto;
using graphics_test::Load;
using graphics_test::TPixels;

namespace {

// Colour that changes from pixel to pixel in every channel, over slow gradients, so that
// each chroma sample differs from its neighbours and an edge decoded without them shows.
TJpegPicture Busy(int width, int height)
{
    TJpegPicture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Quality = 90;
    uint32_t state = 99;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245 + 12345;
            const int grain = static_cast<int>(state >> 16 & 63);
            picture.Samples.insert(picture.Samples.end(), {static_cast<uint8_t>((x * 3 + grain) & 255),
                                                           static_cast<uint8_t>((y * 5 + grain * 2) & 255),
                                                           static_cast<uint8_t>((x + y + grain * 3) & 255)});
        }
    return picture;
}

TJpegPicture Sampled(int h, int v, int restartRows = 0, bool progressive = false)
{
    TJpegPicture picture = Busy(203, 117);
    picture.LumaH = h;
    picture.LumaV = v;
    picture.RestartRows = restartRows;
    picture.Progressive = progressive;
    return picture;
}

struct TRegionFile {
    const char* Name;
    std::string (*Bytes)();
    bool FromCorpus = false;
};

std::string Corpus(const char* relative) { return graphics_test::CorpusFile(relative); }

const TRegionFile RegionFiles[] = {
    {"baseline_420", [] { return Encode(Sampled(2, 2)); }},
    {"baseline_422", [] { return Encode(Sampled(2, 1)); }},
    {"baseline_440", [] { return Encode(Sampled(1, 2)); }},
    {"baseline_411", [] { return Encode(Sampled(4, 1)); }},
    {"baseline_444", [] { return Encode(Sampled(1, 1)); }},
    {"restarts_420", [] { return Encode(Sampled(2, 2, 1)); }},
    {"progressive_420", [] { return Encode(Sampled(2, 2, 0, true)); }},
    {"progressive_422", [] { return Encode(Sampled(2, 1, 0, true)); }},
    // Cut short inside the scan: the rows below come out grey.
    {"cut_baseline_420",
     [] {
         const std::string whole = Encode(Sampled(2, 2));
         return whole.substr(0, whole.size() * 2 / 3);
     }},
    // Cut short inside the last scans: their coefficients are missing, and libjpeg smooths
    // the blocks from their neighbours.
    {"cut_progressive_420",
     [] {
         const std::string whole = Encode(Sampled(2, 2, 0, true));
         return whole.substr(0, whole.size() * 3 / 5);
     }},
    {"testorig", [] { return Corpus("libjpeg-turbo-testimages/testimages/testorig.jpg"); }, true},
    {"testimgari", [] { return Corpus("libjpeg-turbo-testimages/testimages/testimgari.jpg"); }, true},
    {"cat_progressive", [] { return Corpus("image-rs-tests/tests/images/jpg/progressive/cat.jpg"); }, true},
    {"progressive_444", [] { return Corpus("image-rs-tests/tests/images/jpg/progressive/3.jpg"); }, true},
    {"cmyk_restarts", [] { return Corpus("pillow-tests/Tests/images/pil_sample_cmyk.jpg"); }, true},
    {"grey", [] { return Corpus("pillow-tests/Tests/images/hopper_gray.jpg"); }, true},
    {"extended_sequential", [] { return Corpus("pillow-tests/Tests/images/hopper_16bit_qtables.jpg"); }, true},
    {"restarts_444", [] { return Corpus("pillow-tests/Tests/images/jpeg_ff00_header.jpg"); }, true},
    {"flower", [] { return Corpus("pillow-tests/Tests/images/flower.jpg"); }, true},
    {"cut_progressive_corpus", [] { return Corpus("pillow-tests/Tests/images/truncated_jpeg.jpg"); }, true},
};

// Regions given by fractions of the picture, so that every file gets odd offsets inside
// its blocks and iMCUs, the four edges, single pixels and whole rows.
// Aligned regions start on a multiple of 32 pixels, the widest iMCU there is, where the
// decode reaches least far beyond the region.
struct TFraction {
    double Left, Top, Right, Bottom;
    bool Aligned = false;
};
const TFraction Regions[] = {
    {0.31, 0.27, 0.69, 0.61},      {0, 0, 1, 1},         {0.5, 0.5, 1, 1},      {0, 0, 0.13, 0.2},
    {0.77, 0.03, 0.79, 0.97},      {0, 0.41, 1, 0.45},   {0.6, 0.9, 0.61, 0.91}, {0.07, 0.55, 0.93, 1},
    {0.5, 0.5, 0.8, 0.8, true},    {0.7, 0.4, 1, 0.6, true},
};

TRect RegionOf(const TFraction& f, int width, int height)
{
    const auto at = [](double fraction, int size) { return static_cast<int>(fraction * size); };
    TRect r{at(f.Left, width), at(f.Top, height), at(f.Right, width), at(f.Bottom, height)};
    if (f.Aligned) {
        r.Left &= ~31;
        r.Top &= ~31;
    }
    r.Right = std::max(r.Right, r.Left + 1);
    r.Bottom = std::max(r.Bottom, r.Top + 1);
    return r;
}

void PrintTo(const TRegionFile& file, std::ostream* out) { *out << file.Name; }

class JpegRegions : public testing::TestWithParam<TRegionFile> {};

TEST_P(JpegRegions, EveryRegionHoldsThePixelsOfTheWholeDecode)
{
    if (GetParam().FromCorpus) SKIP_WITHOUT_CORPUS();
    const auto bytes = std::make_shared<const std::string>(GetParam().Bytes());
    const std::unique_ptr<TSurface> whole = DecodeJpeg(*bytes, false);
    std::unique_ptr<TJpegRegionDecoder> decoder = TJpegRegionDecoder::Open(bytes, false);
    ASSERT_NE(decoder, nullptr) << "the file is decoded a region at a time";
    ASSERT_EQ(decoder->Width(), whole->Width());
    ASSERT_EQ(decoder->Height(), whole->Height());
    // The first region comes from the decompression Open started, the others from new ones.
    for (const TFraction& fraction : Regions) {
        const TRect area = RegionOf(fraction, whole->Width(), whole->Height());
        const TJpegRegion region = decoder->Decode(area);
        ASSERT_EQ(region.Bounds, area);
        ASSERT_EQ(region.Pixels->Width(), area.Width());
        ASSERT_EQ(region.Pixels->Height(), area.Height());
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                ASSERT_EQ(region.Pixels->Pixels32(y - area.Top)[x - area.Left], whole->Pixels32(y)[x])
                    << "(" << x << ", " << y << ") in " << area.Left << "," << area.Top << "-" << area.Right << ","
                    << area.Bottom;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, JpegRegions, testing::ValuesIn(RegionFiles),
                         [](const auto& info) { return std::string(info.param.Name); });

// The picture as a whole decode shows it: a bitmap holding DecodeJpeg's pixels.
std::unique_ptr<TBitmap> WholeBitmap(const std::string& bytes)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->AssignSurface(DecodeJpeg(bytes, false));
    return bitmap;
}

struct TDrawCase {
    const char* Name;
    TRect Rect;  // where the 203 x 117 picture is drawn on the 61 x 43 canvas
};

void PrintTo(const TDrawCase& c, std::ostream* out) { *out << c.Name; }

class JpegDrawnParts : public testing::TestWithParam<TDrawCase> {};

TEST_P(JpegDrawnParts, ShowWhatTheWholePictureShowsThere)
{
    const std::string bytes = Encode(Sampled(2, 2));
    const std::unique_ptr<TBitmap> whole = WholeBitmap(bytes);
    TJPEGImage image;
    Load(image, bytes);
    const TRect rect = GetParam().Rect;
    EXPECT_EQ(DrawInto(image, 0x123456, rect, 61, 43).Values, DrawInto(*whole, 0x123456, rect, 61, 43).Values);
    EXPECT_EQ(image.Width(), 203);
    EXPECT_EQ(image.Height(), 117);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, JpegDrawnParts,
    testing::Values(TDrawCase{"middle", Bounds(-71, -37, 203, 117)}, TDrawCase{"top_left", Bounds(0, 0, 203, 117)},
                    TDrawCase{"bottom_right", Bounds(61 - 203, 43 - 117, 203, 117)},
                    TDrawCase{"partly_off", Bounds(40, 30, 203, 117)}, TDrawCase{"outside", Bounds(70, 0, 203, 117)},
                    TDrawCase{"shrunk", Bounds(3, 2, 50, 31)}, TDrawCase{"enlarged_part", Bounds(-300, -150, 609, 351)},
                    TDrawCase{"mirrored", TRect{60, 0, -143, 117}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(JpegImage, DrawingAnotherPartLaterDecodesThatPart)
{
    const std::string bytes = Encode(Sampled(2, 1, 2));
    const std::unique_ptr<TBitmap> whole = WholeBitmap(bytes);
    TJPEGImage image;
    Load(image, bytes);
    for (const TRect& rect : {Bounds(-100, -60, 203, 117), Bounds(0, 0, 203, 117), Bounds(-142, -74, 203, 117),
                              Bounds(-100, -60, 203, 117)})
        EXPECT_EQ(DrawInto(image, 0, rect, 61, 43).Values, DrawInto(*whole, 0, rect, 61, 43).Values)
            << rect.Left << ", " << rect.Top;
    // A copy draws its own parts.
    const std::unique_ptr<TGraphic> copy = image.Clone();
    const TRect rect = Bounds(-13, -71, 203, 117);
    EXPECT_EQ(DrawInto(*copy, 0, rect, 61, 43).Values, DrawInto(*whole, 0, rect, 61, 43).Values);
}

// A marker after the only scan is read once the last row is decoded; libjpeg refuses this
// one then, and the load fails with it whatever part is drawn.
TEST(JpegImage, AMarkerLibjpegRefusesAfterTheScanFailsTheLoad)
{
    std::string bytes = Encode(Sampled(2, 2));
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
    bytes.insert(bytes.size() - 2, "\xFF\x02", 2);  // a reserved marker
    TJPEGImage image;
    EXPECT_EQ(testing_support::MessageOf([&] { Load(image, bytes); }),
              "JPEG error #" + std::to_string(JERR_UNKNOWN_MARKER));
    EXPECT_EQ(TJpegRegionDecoder::Open(std::make_shared<const std::string>(bytes), false), nullptr);
}

// Its colours come from the whole picture.
TEST(JpegImage, APaletteIsChosenByAWholeDecode)
{
    const auto bytes = std::make_shared<const std::string>(Encode(Sampled(2, 2)));
    EXPECT_EQ(TJpegRegionDecoder::Open(bytes, true), nullptr);
}

}  // namespace
