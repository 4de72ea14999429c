// A picture's frames, save areas and composites together must fit the memory budget, not
// only each buffer alone; a picture that does not fit fails its load as a damaged one does.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/files/MemoryStream.h"
#include "tests/gif/GifStreams.h"
#include "tests/gif/Pictures.h"
#include "tests/support/MemoryCeiling.h"

using namespace GIFImage;
using namespace gif_test;
using testing_support::ScopedMemoryCeiling;

namespace {

const Bytes Trailer{0x3B};
constexpr uint64_t MiB = uint64_t{1} << 20;

Bytes Good() { return Concat({Head("GIF89a", 2, 1), Image(0, 0, 2, 1, {1, 2}), Trailer}); }

void ExpectCleared(const TGIFImage& image)
{
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.FrameCount(), 0);
    EXPECT_EQ(image.Frames(1), nullptr);
    EXPECT_EQ(image.CompositeImage(), nullptr);
}

// count frames of width x height at (left, top), each with one pixel of data; the decoder
// fills the rest of their rows. disposal < 0 puts no control extension before them.
Bytes Frames(int count, int left, int top, int width, int height, int disposal = -1, bool transparent = false)
{
    Bytes out;
    for (int i = 0; i < count; ++i) {
        if (disposal >= 0) out = Concat({out, Frame(disposal, 5, transparent, 0)});
        out = Concat({out, Image(left, top, width, height, {1})});
    }
    return out;
}

Bytes Picture(int width, int height, const Bytes& frames) { return Concat({Head("GIF89a", width, height), frames, Trailer}); }

struct TBudgetCase {
    const char* Name;
    uint64_t Ceiling;
    Bytes Stream;
    int FramesLoaded;  // 0: the load fails
};

void PrintTo(const TBudgetCase& c, std::ostream* os) { *os << c.Name; }

class PictureBudget : public testing::TestWithParam<TBudgetCase> {};

}  // namespace

TEST_P(PictureBudget, LoadsWholeOnlyWhenEverythingFitsTogether)
{
    const TBudgetCase& c = GetParam();
    TGIFImage image(nullptr);
    {
        ScopedMemoryCeiling ceiling(c.Ceiling);
        ASSERT_TRUE(Load(image, Good()));
        EXPECT_EQ(Load(image, c.Stream), c.FramesLoaded > 0);
        if (c.FramesLoaded == 0) {
            ExpectCleared(image);
        } else {
            EXPECT_FALSE(image.Empty());
            EXPECT_EQ(image.FrameCount(), c.FramesLoaded);
        }
    }
    // Refused by the budget alone: with the machine's own, the same picture loads.
    EXPECT_TRUE(Load(image, c.Stream));
}

// A 256 x 256 frame keeps 64 KiB of 8-bit rows and decodes into as many; the composite of a
// 256 x 256 picture takes 256 KiB at 32 bits a pixel, and its mask 8 KiB.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureBudget,
    testing::Values(
        TBudgetCase{"ExactlyWhatOneFrameNeeds", 384 * 1024, Picture(256, 256, Frames(1, 0, 0, 256, 256)), 1},
        TBudgetCase{"OneByteLessThanOneFrameNeeds", 384 * 1024 - 1, Picture(256, 256, Frames(1, 0, 0, 256, 256)), 0},
        TBudgetCase{"FramesThatFitTogether", 4 * MiB, Picture(256, 256, Frames(58, 0, 0, 256, 256)), 58},
        // Each frame alone is a sixty-fourth of the budget.
        TBudgetCase{"FramesThatPassTheBudgetTogether", 4 * MiB, Picture(256, 256, Frames(64, 0, 0, 256, 256)), 0},
        TBudgetCase{"MasksOfTransparentFrames", 4 * MiB, Picture(256, 256, Frames(58, 0, 0, 256, 256, 0, true)), 0},
        TBudgetCase{"FramesThatLeaveThemselves", 4 * MiB, Picture(256, 256, Frames(12, 0, 0, 256, 256, 1)), 12},
        // Each keeps a 32-bit copy of what it covers, and a mask of it, to restore.
        TBudgetCase{"SaveAreasOfFramesThatRestoreThePrevious", 4 * MiB,
                    Picture(256, 256, Frames(12, 0, 0, 256, 256, 3)), 0},
        TBudgetCase{"FrameOnASmallScreen", 4 * MiB, Picture(600, 600, Frames(1, 0, 0, 600, 600)), 1},
        // The composite (4 MB) and the frame (0.36 MB) each fit, but not together.
        TBudgetCase{"FrameOnAScreenWhoseCompositeFillsTheBudget", 4 * MiB,
                    Picture(1000, 1000, Frames(1, 0, 0, 600, 600)), 0},
        TBudgetCase{"FrameThatWidensTheCompositePastTheBudget", 4 * MiB,
                    Picture(600, 600, Frames(1, 400, 400, 600, 600)), 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PictureBudgetOfTheMachine, HugeFramesFromAFewKilobytesFailCleanly)
{
    // 5,652 bytes: 256 frames of 4096 x 4096 pixels, ten of them given, 16 MiB of rows each:
    // 4 GiB together, past what any machine's budget grants one picture.
    const std::vector<int> tenPixels{1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
    const Bytes frame = Concat({Bytes{0x2C, 0, 0, 0, 0, 0x00, 0x10, 0x00, 0x10, 0x00}, LiteralImageData(5, tenPixels)});
    Bytes stream = HeadWithColors("GIF89a", 4096, 4096, {0x000000, 0xFFFFFF});
    for (int i = 0; i < 256; ++i) stream = Concat({stream, frame});
    stream = Concat({stream, Trailer});

    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Good()));
    EXPECT_FALSE(Load(image, stream));
    ExpectCleared(image);
    EXPECT_EQ(image.DataStream().Size(), 0);
    EXPECT_EQ(image.WorkStream().Size(), 0);
}

TEST(PictureBudgetOfTheMachine, MeasuringThePictureLeavesNoExtensionPending)
{
    // A control extension after the last image belongs to no frame, measured or read.
    const Bytes stream = Concat({Head("GIF89a", 1, 1), Image(0, 0, 1, 1, {1}), Frame(3, 9), Trailer});
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, stream));
    ASSERT_EQ(image.FrameCount(), 1);
    EXPECT_EQ(image.Frames(1)->Delay, 0);
    EXPECT_EQ(image.Frames(1)->Disposal, gdNone);
}
