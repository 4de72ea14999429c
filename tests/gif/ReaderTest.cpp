// Reading whole streams: blocks, frames, the finishing steps and the load results.
#include <gtest/gtest.h>

#include <ostream>

#include "gif/GIFImage.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Surface.h"
#include "tests/gif/GifStreams.h"
#include "timer/TimerEx.h"

using namespace GIFImage;
using namespace gif_test;

namespace {
const Bytes Trailer{0x3B};
const Bytes Pixel{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x00};  // image at 0,0, 1 x 1, no local table

// The data is written with a minimum code size of 2, so the index must be 0 to 3.
Bytes OnePixel(int index = 0) { return Concat({Pixel, LiteralImageData(2, {index})}); }
}  // namespace

// Frames are decoded one after another into the same rows: what a frame's data does not
// reach must read as index 0 and opaque, whatever the frame before it held there.
TEST(Reader, AFrameCutShortIsZeroWhereItsDataEndsWhateverTheFrameBeforeHeld)
{
    // Both frames name index 3 as transparent. A 3 left over from frame 1 in the six pixels that
    // frame 2 does not supply would therefore show twice, in the indices and in the mask.
    const Bytes stream = Concat({Head("GIF89a", 4, 2),
                                 Control(0x01, 10, 3), Image(0, 0, 4, 2, {3, 3, 3, 3, 3, 3, 3, 3}),
                                 Control(0x01, 10, 3), Image(0, 0, 4, 2, {1, 2}),
                                 Trailer});
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, stream));
    ASSERT_EQ(image.FrameCount(), 2);
    // A set mask bit means transparent: frame 1 is index 3 all over.
    EXPECT_EQ(MaskBits(*image.Frames(1)), (std::vector<uint8_t>(8, 1)));
    EXPECT_EQ(Indices(*image.Frames(2)), (std::vector<uint8_t>{1, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(MaskBits(*image.Frames(2)), (std::vector<uint8_t>(8, 0)));
}

TEST(Reader, ReadsFramesAndTheirFields)
{
    const Bytes stream = Concat({Head("GIF89a", 4, 3),
                                 Control(0x09, 25, 2),  // transparent, disposal 2; 25/100 s; index 2
                                 Image(1, 1, 3, 2, {1, 2, 3, 2, 1, 0}, 0x00),
                                 Trailer});
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, stream));
    ASSERT_EQ(image.FrameCount(), 1);
    const TGIFFrame& f = *image.Frames(1);
    EXPECT_EQ(f.Left, 1);
    EXPECT_EQ(f.Top, 1);
    EXPECT_EQ(f.Width, 3);
    EXPECT_EQ(f.Height, 2);
    // The frame points back to the image that holds it.
    EXPECT_EQ(f.Image, &image);
    // The stream counts hundredths of a second and the frame milliseconds: 25 becomes 250.
    EXPECT_EQ(f.Delay, 250);
    EXPECT_EQ(f.Disposal, gdRestoreBackground);
    EXPECT_TRUE(f.Transparent);
    EXPECT_EQ(f.TransparentIndex, 2);
    EXPECT_FALSE(f.HasLocalPalette);
    // Without a local table the frame refers to the image's global palette itself, not to a copy.
    EXPECT_EQ(f.Palette, &image.GlobalPalette());
    EXPECT_EQ(Indices(f), (std::vector<uint8_t>{1, 2, 3, 2, 1, 0}));
    // Index 2 stands at positions 1 and 3 of the row order, and just those two bits are set.
    EXPECT_EQ(MaskBits(f), (std::vector<uint8_t>{0, 1, 0, 1, 0, 0}));
    EXPECT_TRUE(f.Mask->Monochrome());
    EXPECT_EQ(f.Bitmap->PixelFormat(), pf8bit);
    // Disposal 2 clears the area and needs no copy of what lay there; the next test shows disposal
    // 3 keeping one.
    EXPECT_FALSE(f.SavedImage);
    EXPECT_TRUE(image.HasTransparency());
    EXPECT_EQ(image.Version(), gvGIF89a);
    // The frame ends at 1 + 3 = 4 and 1 + 2 = 3, exactly the screen's edges, so the picture is not
    // widened.
    EXPECT_EQ(image.ImageWidth(), 4);
    EXPECT_EQ(image.ImageHeight(), 3);
}

TEST(Reader, TransparencyFlagIsIgnoredInGif87a)
{
    // 0x0D is disposal 3 (3 << 2 = 12) plus the transparency bit, and index 0 is the very index of
    // the pixel, so a flag that was honoured would give a mask.
    const Bytes stream = Concat({Head("GIF87a", 1, 1), Control(0x0D, 7, 0), OnePixel(), Trailer});
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, stream));
    const TGIFFrame& f = *image.Frames(1);
    // The version switches off transparency alone; delay and disposal are still taken from the
    // extension.
    EXPECT_EQ(f.Delay, 70);
    EXPECT_EQ(f.Disposal, gdRestorePrevious);
    EXPECT_FALSE(f.Transparent);
    EXPECT_FALSE(f.Mask);
    // Disposal 3 has to put back what the frame covered, so the frame holds an image and a
    // monochrome mask of its own size for that.
    EXPECT_TRUE(f.SavedImage);
    EXPECT_TRUE(f.SavedMask && f.SavedMask->Monochrome());
    EXPECT_EQ(f.SavedImage->Width(), 1);
    EXPECT_FALSE(image.HasTransparency());
}

struct TVersionCase {
    const char* Header;
    TGIFVersion Version;
};

class HeaderVersion : public testing::TestWithParam<TVersionCase> {};

// The reader accepts all of these headers, including ones that are no real GIF version; a '9' as
// fifth byte means 89a and anything else here means 87a.
TEST_P(HeaderVersion, ComesFromTheFifthByteOnly)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Concat({Head(GetParam().Header, 1, 1), Trailer})));
    EXPECT_EQ(image.Version(), GetParam().Version);
}

// "GIFx9y" has its 9 in fifth place and counts as 89a. "GIF9a " has it in fourth place, with 'a'
// fifth, and counts as 87a.
INSTANTIATE_TEST_SUITE_P(Headers, HeaderVersion,
                         testing::Values(TVersionCase{"GIF87a", gvGIF87a}, TVersionCase{"GIF89a", gvGIF89a},
                                         TVersionCase{"GIFx9y", gvGIF89a}, TVersionCase{"GIF18z", gvGIF87a},
                                         TVersionCase{"GIF9a ", gvGIF87a}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Reader, TrailerOnlyStreamLoadsWithoutFrames)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Concat({Head("GIF89a", 30, 20), Trailer})));
    EXPECT_EQ(image.FrameCount(), 0);
    // Empty tells whether a picture is loaded, not whether it has frames: the screen size alone is
    // enough.
    EXPECT_FALSE(image.Empty());
    EXPECT_FALSE(image.Animated());
    EXPECT_EQ(image.ImageWidth(), 30);
    EXPECT_EQ(image.ImageHeight(), 20);
}

struct TLoopCase {
    const char* Name;
    Bytes Extension;
    int32_t LoopCount;
};

class LoopCount : public testing::TestWithParam<TLoopCase> {};

TEST_P(LoopCount, ComesFromTheNetscapeExtension)
{
    // The extension stands before the first image, and both images must still be found after it,
    // whatever its sub-blocks hold.
    const Bytes stream = Concat({Head("GIF89a", 1, 1), GetParam().Extension, OnePixel(), OnePixel(), Trailer});
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, stream));
    EXPECT_EQ(image.LoopCount(), GetParam().LoopCount);
    EXPECT_EQ(image.FrameCount(), 2);
}

// Introducer, application label, and the name with its length of 11. The sub-blocks with the count
// and the terminator are added by each user.
const Bytes Netscape = Concat({Bytes{0x21, 0xFF, 11}, Text("NETSCAPE2.0")});
// The count is the two bytes after the kind byte, low byte first: 0x00, 0x04 is 1024 and 0x10,
// 0x27 is 10000. Only the first sub-block counts, or the 9, 9 of TwoSubBlocks would replace it.
// Without the extension, or under another application's name, the count stays 1.
INSTANTIATE_TEST_SUITE_P(
    Extensions, LoopCount,
    testing::Values(TLoopCase{"Absent", {}, 1},
                    TLoopCase{"Zero", Concat({Netscape, Bytes{3, 1, 0, 0, 0}}), 0},
                    TLoopCase{"Five", Concat({Netscape, Bytes{3, 1, 5, 0, 0}}), 5},
                    // The sub-block's kind byte is not looked at: a buffering block counts too.
                    TLoopCase{"KindNotExamined", Concat({Netscape, Bytes{5, 2, 0x00, 0x04, 0, 0, 0}}), 1024},
                    TLoopCase{"TwoSubBlocks", Concat({Netscape, Bytes{3, 1, 0x10, 0x27, 2, 9, 9, 0}}), 10000},
                    TLoopCase{"OtherApplication",
                              Concat({Bytes{0x21, 0xFF, 11}, Text("ANIMEXTS1.0"), Bytes{3, 1, 5, 0, 0}}), 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Reader, LaterControlExtensionReplacesEarlierAndAppliesToOneImageOnly)
{
    // 0x05 is disposal 1 with transparency, 0x08 is disposal 2 without. Frame 1 must not be
    // transparent, which shows that the second extension replaces the first whole and is not
    // merged with it.
    const Bytes stream = Concat({Head("GIF89a", 1, 1), Control(0x05, 10, 0), Control(0x08, 20, 0), OnePixel(),
                                 OnePixel(), Trailer});
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, stream));
    EXPECT_EQ(image.Frames(1)->Delay, 200);
    EXPECT_EQ(image.Frames(1)->Disposal, gdRestoreBackground);
    EXPECT_FALSE(image.Frames(1)->Transparent);
    // The second image has no extension of its own and gets the defaults, not what the first one
    // used.
    EXPECT_EQ(image.Frames(2)->Delay, 0);
    EXPECT_EQ(image.Frames(2)->Disposal, gdNone);
    EXPECT_FALSE(image.Frames(2)->Transparent);
}

TEST(Reader, DisposalMethodsFourToSevenRestoreTheBackground)
{
    // Indexed by the method number in the stream; 4 to 7 have no meaning of their own and fall
    // together with 2.
    const TGIFDisposal expected[8] = {gdNone, gdLeave, gdRestoreBackground, gdRestorePrevious,
                                      gdRestoreBackground, gdRestoreBackground, gdRestoreBackground,
                                      gdRestoreBackground};
    for (uint8_t method = 0; method < 8; ++method) {
        TGIFImage image(nullptr);
        // The method takes three bits of the flags, beginning at bit 2, so 7 is written as 0x1C.
        ASSERT_TRUE(Load(image, Concat({Head("GIF89a", 1, 1), Control(static_cast<uint8_t>(method << 2), 0, 0),
                                        OnePixel(), Trailer})));
        EXPECT_EQ(image.Frames(1)->Disposal, expected[method]) << int(method);
    }
}

TEST(Reader, FramesReachingPastTheScreenWidenThePicture)
{
    // Width and height come from different frames: 10 + 100 = 110 from the first, 30 + 5 = 35 from
    // the second. Neither image has any pixel data, and their descriptors count all the same.
    const Bytes stream = Concat({Head("GIF89a", 50, 20), Image(10, 0, 100, 1, {}), Image(0, 30, 1, 5, {}), Trailer});
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, stream));
    EXPECT_EQ(image.ImageWidth(), 110);
    EXPECT_EQ(image.ImageHeight(), 35);
    // The composite must have the widened size as well, or the frames would reach past its edges.
    EXPECT_EQ(image.CompositeImage()->Width(), 110);
    EXPECT_EQ(image.CompositeImage()->Height(), 35);
}

TEST(Reader, KeepsTheFirst256ImagesOf300)
{
    Bytes stream = Head("GIF89a", 1, 1);
    for (int i = 0; i < 300; ++i) stream = Concat({stream, OnePixel(i % 4)});
    stream = Concat({stream, Trailer});
    TGIFImage image(nullptr);
    // Images beyond the limit are dropped without failing the load.
    ASSERT_TRUE(Load(image, stream));
    EXPECT_EQ(image.FrameCount(), 256);
    EXPECT_TRUE(image.Frames(256));
    // Frames are numbered from 1, so frame 256 is the image written with i = 255, whose index is
    // 3.
    EXPECT_EQ(Indices(*image.Frames(256)), (std::vector<uint8_t>{255 % 4}));
    EXPECT_TRUE(image.Animated());
}

TEST(Reader, FirstImageOnlyStopsAfterTheFirstImage)
{
    // The loop block lies between the two images. The count of 1 below shows that reading stops
    // right after the first image and never gets to that block.
    const Bytes stream = Concat({Head("GIF89a", 1, 1), OnePixel(), Netscape, Bytes{3, 1, 0, 0, 0}, OnePixel(), Trailer});
    TGIFImage image(nullptr);
    // Set before the load, since it decides how far the stream is read.
    image.SetFirstImageOnly(true);
    ASSERT_TRUE(Load(image, stream));
    EXPECT_EQ(image.FrameCount(), 1);
    EXPECT_EQ(image.LoopCount(), 1);
    EXPECT_FALSE(image.Animated());
}

TEST(Reader, LoadFromStreamReadsFromTheFirstByteWhereverTheStreamIs)
{
    const Bytes bytes = Concat({Head("GIF89a", 1, 1), OnePixel(3), Trailer});
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position at the end. Checked first, because a stream already at its start
    // would prove nothing about the rewind.
    ASSERT_EQ(stream.Position(), stream.Size());
    TGIFImage image(nullptr);
    ASSERT_TRUE(image.LoadFromStream(stream));
    EXPECT_EQ(image.FrameCount(), 1);
    // The load takes the whole stream and leaves the position at its end.
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(Reader, CommentsAndPlainTextBetweenImagesAreSkipped)
{
    const Bytes comment = Bytes{0x21, 0xFE, 3, 'a', 'b', 'c', 2, 0x2C, 0x3B, 0};  // introducer-like bytes inside
    // The 12-byte part is all image introducers, and the text is an extension introducer. A reader
    // that searched for blocks instead of following the lengths would find images in here.
    const Bytes plainText = Concat({Bytes{0x21, 0x01, 12}, Bytes(12, 0x2C), Bytes{1, 0x21, 0}});
    const Bytes stream = Concat({Head("GIF89a", 2, 1), Image(0, 0, 2, 1, {1, 2}), comment, plainText,
                                 Bytes{0x21, 0xFE, 0},  // a comment with no sub-block
                                 Image(0, 0, 2, 1, {3, 1}), Trailer});
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, stream));
    ASSERT_EQ(image.FrameCount(), 2);
    // The pixels are compared as well as the count, since a false block inside an extension could
    // also have shifted the data of the image after it.
    EXPECT_EQ(Indices(*image.Frames(1)), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(Indices(*image.Frames(2)), (std::vector<uint8_t>{3, 1}));
}

struct TUnknownExtensionCase {
    const char* Name;
    Bytes Extension;
};

void PrintTo(const TUnknownExtensionCase& c, std::ostream* out) { *out << c.Name; }

class UnknownExtension : public testing::TestWithParam<TUnknownExtensionCase> {};

TEST_P(UnknownExtension, IsSkippedAsAWholeSubBlockChain)
{
    const Bytes& extension = GetParam().Extension;
    // The chain is tried before any image and between two. The images have different indices, so a
    // lost one and a false one cannot cancel out.
    const Bytes stream = Concat({Head("GIF89a", 1, 1), extension, OnePixel(1), extension, OnePixel(2), Trailer});
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, stream));
    ASSERT_EQ(image.FrameCount(), 2);
    EXPECT_EQ(Indices(*image.Frames(1)), (std::vector<uint8_t>{1}));
    EXPECT_EQ(Indices(*image.Frames(2)), (std::vector<uint8_t>{2}));
}

// Label 0x2A means nothing to the reader. Taken two bytes at a time as blocks, each of these
// chains would hide the image after it or end the stream early.
const Bytes HiddenImage = Concat({Bytes{0x00}, OnePixel(3)});  // a filler byte, then a whole 1 x 1 image
// In pairs, the empty chain 21 2A 00 would leave 00 to pair with the image's 2C and hide the
// image. TrailerInside would give 02 3B and then 3B 00, read as a trailer. In ImageInside the
// filler pairs with the length byte, so the inner 2C would start a pair and add a frame of index
// 3.
INSTANTIATE_TEST_SUITE_P(
    Chains, UnknownExtension,
    testing::Values(TUnknownExtensionCase{"TwoTextSubBlocks",
                                          Concat({Bytes{0x21, 0x2A},          // introducer, label
                                                  Bytes{5}, Text("Hello"),     // sub-block of 5
                                                  Bytes{5}, Text("World"),     // sub-block of 5
                                                  Bytes{0}})},                 // terminator
                    TUnknownExtensionCase{"NoSubBlock", Bytes{0x21, 0x2A, 0}},
                    TUnknownExtensionCase{"TrailerInside",
                                          Bytes{0x21, 0x2A,                    // introducer, label
                                                2, 0x3B, 0x3B,                 // sub-block of 2: trailers
                                                0}},                           // terminator
                    TUnknownExtensionCase{"ImageInside",
                                          Concat({Bytes{0x21, 0x2A},          // introducer, label
                                                  Bytes{static_cast<uint8_t>(HiddenImage.size())}, HiddenImage,
                                                  Bytes{0}})},                 // terminator
                    TUnknownExtensionCase{"LabelOfAnImageDescriptor",
                                          Bytes{0x21, 0x2C,                    // introducer, label
                                                3, 0x2C, 0x21, 0x3B,           // sub-block of 3
                                                0}}),                          // terminator
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Reader, StreamEndingInsideAnUnknownExtensionEndsAsInsideAComment)
{
    // The same ten bytes under either label, so that the label is the only difference between the
    // two streams compared.
    auto extension = [](uint8_t label) {
        return Bytes{0x21, label,          // introducer, label
                     3, 0x2C, 0x3B, 0x21,  // sub-block of 3 block-like bytes
                     2, 'a', 'b',          // sub-block of 2
                     0};                   // terminator
    };
    const Bytes before = Concat({Head("GIF89a", 1, 1), OnePixel(1)});
    // Every cut from the introducer alone to just before the terminator; the chain is never
    // complete, and no trailer follows.
    for (size_t cut = 1; cut < extension(0x2A).size(); ++cut) {
        auto cutAfter = [&](uint8_t label) {
            const Bytes whole = extension(label);
            return Concat({before, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut))});
        };
        TGIFImage unknown(nullptr), comment(nullptr);
        const bool unknownLoaded = Load(unknown, cutAfter(0x2A));
        EXPECT_EQ(unknownLoaded, Load(comment, cutAfter(0xFE))) << "cut after " << cut;
        // Two failed loads would agree as well, so the outcome itself is checked: a stream cut
        // short here keeps the frame read before it.
        EXPECT_TRUE(unknownLoaded) << "cut after " << cut;
        ASSERT_EQ(unknown.FrameCount(), comment.FrameCount()) << "cut after " << cut;
        ASSERT_EQ(unknown.FrameCount(), 1) << "cut after " << cut;
        EXPECT_EQ(Indices(*unknown.Frames(1)), (std::vector<uint8_t>{1}));
    }
}

TEST(Reader, BytePairsThatStartNoBlockAreDropped)
{
    // Two pairs whose first bytes, 0x00 and 0x3C, start no block. Four bytes keep the image's
    // introducer at the start of a pair; an odd number would pair it with the byte before it and
    // hide it.
    const Bytes stream = Concat({Head("GIF89a", 1, 1), Bytes{0x00, 0x00, 0x3C, 0x2D}, OnePixel(1), Trailer});
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, stream));
    ASSERT_EQ(image.FrameCount(), 1);
    EXPECT_EQ(Indices(*image.Frames(1)), (std::vector<uint8_t>{1}));
}

TEST(Reader, StreamWithoutTrailerEndsAtItsEnd)
{
    TGIFImage image(nullptr);
    // Running out of bytes between blocks counts as the end of the picture, not as damage.
    ASSERT_TRUE(Load(image, Concat({Head("GIF89a", 1, 1), OnePixel(), OnePixel()})));
    EXPECT_EQ(image.FrameCount(), 2);
}

TEST(Reader, KeepsTheBytesLoadedAndEmptiesTheWorkStream)
{
    const Bytes bytes = Concat({Head("GIF89a", 1, 1), OnePixel(), Trailer});
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, bytes));
    EXPECT_EQ(image.WorkStream().Size(), 0);
    // The size must match first: the comparison below reads as many bytes from the stream's memory
    // as the test wrote.
    ASSERT_EQ(image.DataStream().Size(), static_cast<int64_t>(bytes.size()));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t*>(image.DataStream().Memory())));

    // A header without its screen descriptor fails to load, and the bytes kept from the good
    // picture go too.
    EXPECT_FALSE(Load(image, Text("GIF89a")));
    EXPECT_EQ(image.WorkStream().Size(), 0);
    EXPECT_EQ(image.DataStream().Size(), 0);
}

TEST(Reader, ColourCountFollowsTheLargestTableSoFar)
{
    // Global table of 4 entries; frame 1 has an 8-bit local table; frame 2 has none.
    Bytes globalTable;
    // Entry i is (10 * i, 1, 2), so entry 3 is 0x1E0102, which the last checks look for.
    for (int i = 0; i < 4; ++i) globalTable = Concat({globalTable, Bytes{uint8_t(10 * i), 1, 2}});
    // The low three bits of the flags give the table size as 2^(n + 1): 0x81 means 4 entries, 0x87
    // means 256, which take 768 bytes.
    const Bytes stream = Concat({Text("GIF89a"), Bytes{1, 0, 1, 0, 0x81, 0, 0},  // 1 x 1, global table of 4
                                 globalTable,
                                 Bytes{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x87}, Bytes(768, 9),  // local table of 256
                                 LiteralImageData(8, {0}),
                                 OnePixel(), Trailer});
    TGIFImage image(nullptr);
    // An earlier picture with a full global table leaves its entries past the fourth.
    Bytes fullTable(768);
    // Three bytes share each value, so entry n is the grey n, n, n and entry 200 is 0xC8C8C8.
    for (int i = 0; i < 768; ++i) fullTable[static_cast<size_t>(i)] = static_cast<uint8_t>(i / 3);
    ASSERT_TRUE(Load(image, Concat({Text("GIF89a"), Bytes{1, 0, 1, 0, 0x87, 0, 0}, fullTable, OnePixel(), Trailer})));
    // Loaded into the same image on purpose: the new global table overwrites entries 0 to 3 and
    // leaves the others of the earlier one in place.
    ASSERT_TRUE(Load(image, stream));
    EXPECT_EQ(image.ColorBits(), 8);
    const TSurface* first = image.Frames(1)->Bitmap->Surface();
    const TSurface* second = image.Frames(2)->Bitmap->Surface();
    EXPECT_EQ(first->ColorCount(), 256);
    EXPECT_EQ(first->Color(255), 0x090909u);
    // Frame 2 uses the global table of 4, yet its bitmap has 256 colours, because the 8-bit local
    // table of frame 1 has raised the colour bits for the frames after it.
    EXPECT_EQ(second->ColorCount(), 256);
    EXPECT_EQ(second->Color(3), 0x1E0102u);   // from this stream's global table
    EXPECT_EQ(second->Color(200), 0xC8C8C8u);  // left by the earlier picture
}

TEST(Reader, FrameWithoutAnyTableGetsOneColour)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Concat({Head("GIF89a", 1, 1), OnePixel(), Trailer})));
    // One entry rather than none.
    EXPECT_EQ(image.Frames(1)->Bitmap->Surface()->ColorCount(), 1);
}

TEST(Reader, ShortLocalTableIsNotAnError)
{
    // The flags 0x81 promise a local table of 4 entries, 12 bytes, but the stream ends after 3,
    // before any image data. The frame is still counted.
    const Bytes stream = Concat({Head("GIF89a", 1, 1), Bytes{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x81}, Bytes{1, 2, 3}});
    TGIFImage image(nullptr);
    EXPECT_TRUE(Load(image, stream));
    EXPECT_EQ(image.FrameCount(), 1);
}
