// TJPEGImage: decoding through libjpeg, colour spaces, the 8-bit screen, errors and the bytes
// a JPEG keeps.
#include <gtest/gtest.h>

#include <cstring>

#include <jerror.h>

#include "platform/core/Exception.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JPEGImage.h"
#include "tests/platform/graphics/GdiFixtures.h"
#include "tests/support/JpegEncoder.h"
#include "tests/platform/graphics/PictureTestKit.h"

using testing_support::Encode;
using testing_support::Plain;
using testing_support::TJpegPicture;
using graphics_test::ChannelDistance;
using graphics_test::DrawOn;
using graphics_test::Load;
using graphics_test::TPixels;

namespace {
// Code 7, for example, gives "JPEG error #7". The tests compare this whole text, so a load that
// fails for another reason does not pass for the expected one.
std::string ErrorMessage(int code) { return "JPEG error #" + std::to_string(code); }

// The message a load of bytes fails with, or "no error" when it loads.
std::string LoadFailure(const std::string& bytes)
{
    TJPEGImage image;
    return testing_support::MessageOf([&] { Load(image, bytes); });
}

// Where the frame header (SOF0) of a baseline file starts: its length follows the marker,
// then precision, height, width.
size_t FrameHeader(const std::string& file)
{
    // The bound is written i + 1 < size because size() is unsigned: size() - 1 would wrap round to
    // a huge number for an empty string. The bytes are cast first, since a signed char holding
    // 0xFF would compare as -1.
    for (size_t i = 0; i + 1 < file.size(); ++i)
        if (static_cast<uint8_t>(file[i]) == 0xFF && static_cast<uint8_t>(file[i + 1]) == 0xC0) return i;
    // Callers add an offset to the result and write there at once, so a missing marker has to stop
    // the test rather than return a position.
    throw std::runtime_error("no SOF0 marker");
}

// Overwrites two bytes in place, high byte first as JPEG headers store them: 65500 (0xFFDC)
// becomes FF DC. Both at and at + 1 must lie inside the file, as operator[] does not check.
void SetU16BigEndian(std::string& file, size_t at, int value)
{
    file[at] = static_cast<char>(value >> 8);
    file[at + 1] = static_cast<char>(value);
}

// 32 x 16: the left 16 columns red, the right ones blue, so that every 16-pixel block is one
// colour whatever the chroma subsampling.
TJpegPicture RedBlue()
{
    TJpegPicture picture;
    picture.Width = 32;
    picture.Height = 16;
    // Samples run row by row from the top, three bytes a pixel in the order red, green, blue,
    // which makes 32 * 16 * 3 = 1536 bytes.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) picture.Samples.insert(picture.Samples.end(), {uint8_t(x < 16 ? 255 : 0), 0, uint8_t(x < 16 ? 0 : 255)});
    return picture;
}

// A picture with detail everywhere, so that every block carries data of its own.
TJpegPicture Noise(int width, int height)
{
    TJpegPicture picture;
    picture.Width = width;
    picture.Height = height;
    // A fixed seed gives the same picture in each run, and the unsigned arithmetic wraps modulo
    // 2^32 by definition. Bits 16 to 23 are taken because the low bits of such a generator repeat
    // after a few steps.
    uint32_t state = 12345;
    for (int i = 0; i < width * height * 3; ++i) {
        state = state * 1103515245 + 12345;
        picture.Samples.push_back(static_cast<uint8_t>(state >> 16));
    }
    return picture;
}

TEST(JpegImage, DecodesAtFullSizeIntoTrueColour)
{
    TJPEGImage image;
    Load(image, Encode(RedBlue()));
    EXPECT_EQ(image.Width(), 32);
    EXPECT_EQ(image.Height(), 16);
    EXPECT_EQ(image.PixelFormat(), jf24Bit);
    EXPECT_EQ(image.Palette(), nullptr);
    const TPixels pixels = DrawOn(image, 0x123456);
    // Columns 4 and 27 lie well away from the colour change at column 16. The distance of 3 leaves
    // room for the rounding of a lossy format.
    EXPECT_LE(ChannelDistance(pixels.At(4, 8), 0xFF0000), 3);
    EXPECT_LE(ChannelDistance(pixels.At(27, 8), 0x0000FF), 3);
}

TEST(JpegImage, GreyPicturesBecomeGreyRgb)
{
    TJpegPicture picture;
    picture.Width = 16;
    picture.Height = 16;
    picture.ColorSpace = JCS_GRAYSCALE;
    // Integer division drops the column: sample 37 gives 37 / 16 * 16 = 32, the level of row 2.
    // That is the y * 16 expected below.
    for (int i = 0; i < 256; ++i) picture.Samples.push_back(static_cast<uint8_t>(i / 16 * 16));  // one level a row
    TJPEGImage image;
    Load(image, Encode(picture));
    const TPixels pixels = DrawOn(image, 0xFF00FF);
    for (int y = 0; y < 16; ++y) {
        const uint32_t v = pixels.At(8, y);
        // The left side is not masked, so this also requires the bits above red to be zero.
        EXPECT_EQ(v >> 16, v & 0xFF) << "row " << y;
        EXPECT_EQ((v >> 8) & 0xFF, v & 0xFF) << "row " << y;
        EXPECT_LE(std::abs(static_cast<int>(v & 0xFF) - y * 16), 3) << "row " << y;
    }
}

// With inverted inks each RGB channel is the stored ink times the stored black over 255. The half
// black case gives 255 * 127 / 255 = 127, which is 0x7F in each channel.
struct TCmykCase {
    std::vector<uint8_t> Stored;  // as Adobe's programs store it: 255 = no ink
    uint32_t Rgb;
};

class JpegCmyk : public testing::TestWithParam<TCmykCase> {};

TEST_P(JpegCmyk, AdobeInvertedCmykComesOutAsItsRgbColour)
{
    const std::string file = Encode(Plain(16, 16, JCS_CMYK, GetParam().Stored));
    TJPEGImage image;
    Load(image, file);
    EXPECT_LE(ChannelDistance(DrawOn(image, 0).At(8, 8), GetParam().Rgb), 3);
}

INSTANTIATE_TEST_SUITE_P(Colours, JpegCmyk,
                         testing::Values(TCmykCase{{255, 0, 0, 255}, 0xFF0000},  // magenta + yellow ink
                                         TCmykCase{{0, 255, 0, 255}, 0x00FF00},  // cyan + yellow
                                         TCmykCase{{255, 255, 255, 255}, 0xFFFFFF},  // no ink
                                         TCmykCase{{255, 255, 255, 127}, 0x7F7F7F},  // half black
                                         TCmykCase{{255, 255, 255, 0}, 0x000000}));  // full black

TEST(JpegImage, TheCorpusCmykSampleLooksLikeItsRgbTwin)
{
    SKIP_WITHOUT_CORPUS();
    TJPEGImage cmyk, rgb;
    Load(cmyk, graphics_test::CorpusFile("pillow-tests/Tests/images/pil_sample_cmyk.jpg"));
    Load(rgb, graphics_test::CorpusFile("pillow-tests/Tests/images/pil_sample_rgb.jpg"));
    const TPixels a = DrawOn(cmyk, 0), b = DrawOn(rgb, 0);
    // An assertion that ends the test, because the loop below indexes both pictures by the size of
    // the first.
    ASSERT_EQ(a.Values.size(), b.Values.size());
    // Its top-left corner is pure magenta and yellow ink: red.
    const uint32_t corner = a.At(0, 0);
    EXPECT_GT(corner >> 16, 200u);
    EXPECT_LT((corner >> 8) & 0xFF, 60u);
    EXPECT_LT(corner & 0xFF, 60u);
    double total = 0;
    // The mean is bounded rather than each pixel: single pixels may differ a good deal between the
    // two files, while inverted inks or swapped channels would shift the whole picture.
    for (size_t i = 0; i < a.Values.size(); ++i) total += ChannelDistance(a.Values[i], b.Values[i]);
    EXPECT_LT(total / static_cast<double>(a.Values.size()), 16);
}

struct TCorpusDigest {
    const char* File;
    const char* PixelMd5;  // of the red, green, blue bytes djpeg writes after the PPM header
};

class JpegCorpus : public testing::TestWithParam<TCorpusDigest> {};

TEST_P(JpegCorpus, DecodesToTheSamePixelsAsDjpeg)
{
    SKIP_WITHOUT_CORPUS();
    TJPEGImage image;
    Load(image, graphics_test::CorpusFile(std::string("libjpeg-turbo-testimages/testimages/") + GetParam().File));
    // The size is checked before the digest so that a wrong size is reported as such and not as
    // two unlike digests.
    ASSERT_EQ(image.Width(), 227);
    ASSERT_EQ(image.Height(), 149);
    // A digest leaves no tolerance: one channel of one pixel off by one fails the test.
    EXPECT_EQ(graphics_test::Md5Hex(graphics_test::RgbBytes(DrawOn(image, 0))), GetParam().PixelMd5);
}

// The last two entries expect the same digest, so those two files must decode to identical pixels.
INSTANTIATE_TEST_SUITE_P(LibjpegTurbo, JpegCorpus,
                         testing::Values(TCorpusDigest{"testorig.jpg", "058c077208b6d9e0a8fb0a5565241c7f"},
                                         TCorpusDigest{"testimgint.jpg", "e45cae64d67139e9cf236b569a283000"},
                                         TCorpusDigest{"testimgari.jpg", "e45cae64d67139e9cf236b569a283000"}),
                         [](const auto& info) { return testing_support::CaseName(info.index, info.param.File); });

// Make is a plain function pointer, which a lambda without captures converts to. The bytes are
// therefore built when the test runs, not while the suite is being registered.
struct TBrokenCase {
    const char* Name;
    std::string (*Make)();
    int Code;  // libjpeg's message number
};

class JpegBroken : public testing::TestWithParam<TBrokenCase> {};

TEST_P(JpegBroken, FailsWithLibjpegsMessageNumber)
{
    // A file that loads after all yields "no error" here, so the failure shows both what was
    // expected and that nothing was thrown.
    EXPECT_EQ(LoadFailure(GetParam().Make()), ErrorMessage(GetParam().Code));
}

// The string literals are given with their lengths because they may hold zero bytes: without the
// 10, the GIF header would end after seven characters.
INSTANTIATE_TEST_SUITE_P(
    Headers, JpegBroken,
    testing::Values(
        TBrokenCase{"empty", [] { return std::string(); }, JERR_INPUT_EMPTY},
        TBrokenCase{"not_a_jpeg", [] { return std::string("GIF89a\x01\x00\x01\x00", 10); }, JERR_NO_SOI},
        // SOI, then EOI at once.
        TBrokenCase{"no_image", [] { return std::string("\xFF\xD8\xFF\xD9", 4); }, JERR_NO_IMAGE},
        TBrokenCase{"twelve_bit_precision",
                    [] {
                        std::string file = Encode(RedBlue());
                        // Two bytes of marker and two of length come before the precision, hence
                        // offset 4.
                        file[FrameHeader(file) + 4] = 12;
                        return file;
                    },
                    JERR_BAD_PRECISION},
        TBrokenCase{"zero_width",
                    [] {
                        std::string file = Encode(RedBlue());
                        // Width follows marker (2), length (2), precision (1) and height (2),
                        // hence offset 7.
                        SetU16BigEndian(file, FrameHeader(file) + 7, 0);
                        return file;
                    },
                    JERR_EMPTY_IMAGE}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(JpegImage, TwelveBitCorpusFileFailsCleanly)
{
    SKIP_WITHOUT_CORPUS();
    EXPECT_EQ(LoadFailure(graphics_test::CorpusFile("libjpeg-turbo-testimages/testimages/monkey12.jpg")),
              ErrorMessage(JERR_BAD_PRECISION));
}

// Decision: a file that ends early is shown with what it has. libjpeg itself only warns about
// it ("Premature end of JPEG file") and fills the rest in; a slide whose last bytes were lost
// is still worth showing, and the component library ignores libjpeg's warnings too.
TEST(JpegImage, ATruncatedFileShowsWhatItHasAndGreyBelow)
{
    const TJpegPicture picture = Noise(16, 64);
    const std::string whole = Encode(picture);
    TJPEGImage complete, cut;
    Load(complete, whole);
    // Noise costs about as many bytes in each block, so half the file ends near the middle of the
    // picture: far below row 0 and well above row 63.
    Load(cut, whole.substr(0, whole.size() / 2));
    ASSERT_EQ(cut.Width(), 16);
    ASSERT_EQ(cut.Height(), 64);
    const TPixels full = DrawOn(complete, 0), partial = DrawOn(cut, 0);
    // The top row was decoded from the same bytes in both files, so it has to match exactly.
    for (int x = 0; x < 16; ++x) EXPECT_EQ(partial.At(x, 0), full.At(x, 0));
    // Blocks without data keep zero coefficients, which decode to the middle level 128, or 0x80 in
    // each channel.
    for (int x = 0; x < 16; ++x) EXPECT_EQ(partial.At(x, 63), 0x808080u) << x;
}

TEST(JpegImage, CorpusFilesWithDamageLibjpegGetsPastLoad)
{
    SKIP_WITHOUT_CORPUS();
    for (const char* name : {"truncated_jpeg.jpg", "junk_jpeg_header.jpg", "jpeg_ff00_header.jpg", "truncated_app14.jpg"}) {
        TJPEGImage image;
        EXPECT_NO_THROW(Load(image, graphics_test::CorpusFile(std::string("pillow-tests/Tests/images/") + name))) << name;
        // Not throwing is not enough, since a load that quietly gave up would leave the image
        // empty.
        EXPECT_FALSE(image.Empty()) << name;
    }
}

TEST(JpegImage, AHeaderClaimingAHugePictureFailsBeforeDecoding)
{
    std::string file = Encode(RedBlue());
    // 65500 is the largest dimension libjpeg accepts, so its own size check lets the header
    // through. The picture would need 65500 * 65500 * 3 bytes, about 12.9 GB, and it is the memory
    // check that has to refuse it.
    SetU16BigEndian(file, FrameHeader(file) + 5, 65500);  // height
    SetU16BigEndian(file, FrameHeader(file) + 7, 65500);  // width
    TJPEGImage image;
    Load(image, Encode(RedBlue()));
    EXPECT_THROW(Load(image, file), EOutOfMemory);
    EXPECT_EQ(image.Width(), 32) << "the picture held before stays";
}

TEST(JpegImage, AFileOfEndlessScansIsRefused)
{
    // Every AC coefficient of every component refined one bit at a time: 2080 legal scans.
    TJpegPicture picture = Noise(8, 8);
    picture.Progressive = true;
    // The DC coefficients come first, in one scan shared by the three components. A progressive
    // scan of AC coefficients may hold just one component, which is why the loops below go through
    // them singly.
    picture.Scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
    for (int component = 0; component < 3; ++component)
        for (int k = 1; k < 64; ++k) {
            // The first pass over coefficient k leaves out its low 10 bits. The ten scans after it
            // add one bit each, from 10 to 9 down to 1 to 0, so a coefficient takes 11 scans and
            // the file 1 + 3 * 63 * 11 = 2080.
            picture.Scans.push_back({1, {component, 0, 0, 0}, k, k, 0, 10});
            for (int bit = 10; bit > 0; --bit) picture.Scans.push_back({1, {component, 0, 0, 0}, k, k, bit, bit - 1});
        }
    EXPECT_EQ(LoadFailure(Encode(picture)), "JPEG image has too many scans");
}

TEST(JpegImage, ProgressiveFilesDecodeLikeBaselineOnes)
{
    TJpegPicture picture = RedBlue();
    TJPEGImage baseline, progressive;
    Load(baseline, Encode(picture));
    picture.Progressive = true;
    Load(progressive, Encode(picture));
    const TPixels a = DrawOn(baseline, 0), b = DrawOn(progressive, 0);
    for (size_t i = 0; i < a.Values.size(); ++i) ASSERT_LE(ChannelDistance(a.Values[i], b.Values[i]), 2) << i;
}

TEST(JpegImage, OnA256ColourScreenDecodesTo8BitsWithAPalette)
{
    // Declared before the image, so it is destroyed after it.
    graphics_test::TScreenGuard guard;
    SetScreenDevice(800, 600, 8);
    const std::string file = Encode(RedBlue());
    TJPEGImage image;
    Load(image, file);
    EXPECT_EQ(image.PixelFormat(), jf8Bit);
    ASSERT_NE(image.Palette(), nullptr);
    // With a null buffer the call just returns the number of entries. The picture has two colours,
    // and an 8-bit pixel cannot index more than 256.
    const unsigned entries = GetPaletteEntries(image.Palette(), 0, 0, nullptr);
    EXPECT_GE(entries, 2u);
    EXPECT_LE(entries, 256u);
    const TPixels pixels = DrawOn(image, 0);
    // The tolerance is wider than in true colour because a pixel can take just the nearest colour
    // of the palette.
    EXPECT_LE(ChannelDistance(pixels.At(4, 8), 0xFF0000), 8);
    EXPECT_LE(ChannelDistance(pixels.At(27, 8), 0x0000FF), 8);

    // Loading the same bytes into the same object shows that the format follows the screen at the
    // time of the load, and that the earlier palette is dropped.
    SetScreenDevice(800, 600, 32);
    Load(image, file);
    EXPECT_EQ(image.PixelFormat(), jf24Bit);
    EXPECT_EQ(image.Palette(), nullptr);
}

TEST(JpegImage, CmykPicturesStayTrueColourOnA256ColourScreen)
{
    graphics_test::TScreenGuard guard;
    SetScreenDevice(800, 600, 8);
    TJPEGImage image;
    Load(image, Encode(Plain(16, 16, JCS_CMYK, {255, 0, 0, 255})));
    EXPECT_EQ(image.PixelFormat(), jf24Bit);
    EXPECT_EQ(image.Palette(), nullptr);
    EXPECT_LE(ChannelDistance(DrawOn(image, 0).At(8, 8), 0xFF0000), 3);
}

TEST(JpegImage, TheQuantisedCorpusPictureStaysCloseToTheTrueColourOne)
{
    SKIP_WITHOUT_CORPUS();
    const std::string file = graphics_test::CorpusFile("libjpeg-turbo-testimages/testimages/testorig.jpg");
    TJPEGImage full, quantised;
    Load(full, file);
    {
        graphics_test::TScreenGuard guard;
        SetScreenDevice(800, 600, 8);
        Load(quantised, file);
    }
    // The guard's scope has ended, yet the picture keeps the format it was loaded with. Without
    // this check the comparison could be between two true-colour decodes and prove nothing.
    ASSERT_EQ(quantised.PixelFormat(), jf8Bit);
    const TPixels a = DrawOn(full, 0), b = DrawOn(quantised, 0);
    double total = 0;
    for (size_t i = 0; i < a.Values.size(); ++i) total += ChannelDistance(a.Values[i], b.Values[i]);
    EXPECT_LT(total / static_cast<double>(a.Values.size()), 12);
}

TEST(JpegImage, LoadsFromTheStreamsPositionAndSavesTheBytesItRead)
{
    const std::string file = Encode(RedBlue());
    TMemoryStream stream;
    graphics_test::Fill(stream, "skip" + file);
    // Steps over the four bytes of "skip", so the load has to begin at the current position and
    // not at the start of the stream.
    stream.SetPosition(4);
    TJPEGImage image;
    image.LoadFromStream(stream);
    EXPECT_EQ(image.Width(), 32);
    TMemoryStream saved;
    image.SaveToStream(saved);
    // The bytes must come back unchanged and without the prefix; encoding the picture again would
    // not satisfy this.
    EXPECT_EQ(graphics_test::Contents(saved), file);
}

TEST(JpegImage, StoredDataIsTheFileAfterItsLength)
{
    const std::string file = Encode(RedBlue());
    TJPEGImage image;
    Load(image, file);
    TMemoryStream stored;
    image.WriteData(stored);
    // The length is stored in four bytes, lowest first: a file of 700 bytes (0x2BC) would begin BC
    // 02 00 00.
    const auto length = static_cast<uint32_t>(file.size());
    EXPECT_EQ(graphics_test::Contents(stored),
              std::string({char(length), char(length >> 8), char(length >> 16), char(length >> 24)}) + file);

    // Data after the picture stands for whatever follows it in a larger stream. Reading must stop
    // at 4 + file.size(), or the next reader would start in the wrong place.
    graphics_test::Fill(stored, graphics_test::Contents(stored) + "next property");
    TJPEGImage copy;
    copy.ReadData(stored);
    EXPECT_EQ(stored.Position(), static_cast<int64_t>(4 + file.size()));
    EXPECT_EQ(DrawOn(copy, 0).Values, DrawOn(image, 0).Values);

    // A length of zero means no picture, and reading it must clear the one that copy already
    // holds.
    graphics_test::Fill(stored, std::string(4, '\0'));
    copy.ReadData(stored);
    EXPECT_TRUE(copy.Empty());
}

TEST(JpegImage, ClonesAndCopiesHoldTheirOwnPicture)
{
    TJPEGImage image;
    Load(image, Encode(RedBlue()));
    const std::unique_ptr<TGraphic> clone = image.Clone();
    ASSERT_NE(dynamic_cast<TJPEGImage*>(clone.get()), nullptr);
    TJPEGImage copy;
    copy.Assign(&image);
    // The source is emptied before the clone and the copy are examined, so a picture that was
    // cleared along with it would show up below.
    image.Assign(nullptr);
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(clone->Width(), 32);
    EXPECT_EQ(copy.Height(), 16);
    EXPECT_LE(ChannelDistance(DrawOn(copy, 0).At(4, 8), 0xFF0000), 3);
    TBitmap bitmap;
    EXPECT_THROW(copy.Assign(&bitmap), EAssignError);
}

TEST(JpegImage, AFailedLoadKeepsThePictureHeld)
{
    TJPEGImage image;
    Load(image, Encode(RedBlue()));
    int changes = 0;
    // Attached after the first load, so the count covers the failing load alone.
    image.OnChange = [&](TObject*) { ++changes; };
    EXPECT_THROW(Load(image, "not a jpeg"), EInvalidGraphic);
    EXPECT_EQ(image.Width(), 32);
    EXPECT_EQ(changes, 0);
}
}  // namespace
