// Composing frames into the composite: what a load leaves, transparent and opaque frames,
// the disposal methods, the restore-previous round trip, and random animations against a
// plain model of the same rules.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "tests/gif/Pictures.h"
#include "platform/headless/HeadlessSession.h"

using namespace GIFImage;
using namespace gif_test;

namespace {

constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, Grey = 0x808080;
// Pixel indices in the test pictures look up this table: 0 is grey, 1 red, 2 green and 3 blue.
// Changing the order changes the meaning of each index list below.
const std::vector<uint32_t> Colors{Grey, Red, Green, Blue};
const Bytes Trailer{0x3B};
// Colours run from 0 to 0xFFFFFF, so -1 cannot collide with one. Black is 0, which is why
// composites are compared as signed 64-bit values: a clear pixel and a black pixel must stay
// distinct.
constexpr int64_t Clear = -1;

// Steps the control plays through, with its own timer kept out of the way.
void Step(TGIFImage& image) { image.AnimationTick(nullptr); }

}  // namespace

TEST(Composition, ALoadComposesFrameOneOverATransparentComposite)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Concat({HeadWithColors("GIF89a", 3, 2, Colors), Frame(1, 0, true, 0),
                                    Image(0, 0, 2, 2, {1, 0, 2, 3}), Trailer})));
    // The 2 by 2 frame covers columns 0 and 1 only. Row 0 holds indices 1, 0, giving red and a
    // transparent pixel; row 1 holds 2, 3, giving green and blue. Column 2 is never drawn and
    // stays clear in both rows.
    EXPECT_EQ(Composite(image), (std::vector<int64_t>{Red, Clear, Clear, Green, Blue, Clear}));
    EXPECT_TRUE(MaskedAreasAreBlack(image));
}

TEST(Composition, AnOpaquePictureIsBlackWhereNoFrameHasDrawn)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Concat({HeadWithColors("GIF89a", 3, 1, Colors), Image(1, 0, 1, 1, {2}), Trailer})));
    // No frame declares transparency, so there is no mask to mark undrawn pixels, and the two
    // pixels beside the frame read as 0 instead of Clear.
    EXPECT_EQ(image.CompositeMask(), nullptr);
    EXPECT_EQ(Composite(image), (std::vector<int64_t>{0, Green, 0}));
}

TEST(Composition, ATransparentFrameLeavesWhatLiesUnderItsTransparentPixels)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Concat({HeadWithColors("GIF89a", 2, 2, Colors), Image(0, 0, 2, 2, {1, 1, 1, 1}),
                                    Frame(1, 0, true, 0), Image(0, 0, 2, 2, {0, 2, 0, 3}), Trailer})));
    image.SetCurrentFrame(2);
    // Frame 2 holds indices 0, 2, 0, 3 with 0 transparent, so its left column keeps frame 1's red
    // and only the right column changes.
    EXPECT_EQ(Composite(image), (std::vector<int64_t>{Red, Green, Red, Blue}));
    EXPECT_TRUE(MaskedAreasAreBlack(image));
}

struct TDisposalCase {
    int Disposal;
    // This flag goes on frame 3, yet it governs how frame 2 is cleared, because one transparent
    // frame gives the whole picture a mask. Frame 3 names index 3 as transparent but holds only
    // index 1, so the flag never changes what frame 3 itself draws.
    bool PictureHasTransparency;
    int64_t Left;  // what (0, 0) shows once frame 2 has been disposed of and frame 3 drawn
};

// GoogleTest finds this overload by its name and argument type and uses it to describe a failing
// case in place of a raw byte dump.
void PrintTo(const TDisposalCase& c, std::ostream* os)
{
    *os << "disposal " << c.Disposal << (c.PictureHasTransparency ? " transparent" : " opaque");
}

class Disposal : public testing::TestWithParam<TDisposalCase> {};

TEST_P(Disposal, PreparesTheFrameAreaForTheNextFrame)
{
    const TDisposalCase& c = GetParam();
    TGIFImage image(nullptr);
    // Frame 1 fills the picture with red, frame 2 puts one green pixel at (0, 0) and frame 3 draws
    // only at (1, 1). What (0, 0) shows at the end is therefore the work of frame 2's disposal
    // alone.
    ASSERT_TRUE(Load(image, Concat({HeadWithColors("GIF89a", 2, 2, Colors), Image(0, 0, 2, 2, {1, 1, 1, 1}),
                                    Frame(c.Disposal, 0), Image(0, 0, 1, 1, {2}),
                                    Frame(1, 0, c.PictureHasTransparency, 3), Image(1, 1, 1, 1, {1}), Trailer})));
    image.SetCurrentFrame(2);
    // Without this check the restore-previous cases could pass with frame 2 never drawn, since red
    // is also what frame 1 left there.
    ASSERT_EQ(CompositeAt(image, 0, 0), Green);
    image.SetCurrentFrame(3);
    EXPECT_EQ(CompositeAt(image, 0, 0), c.Left);
    // Neither frame 2 nor frame 3 covers (1, 0), so a disposal that reached beyond frame 2's own
    // area would show here.
    EXPECT_EQ(CompositeAt(image, 1, 0), Red);
    EXPECT_TRUE(MaskedAreasAreBlack(image));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, Disposal,
    testing::Values(TDisposalCase{0, false, Green}, TDisposalCase{1, false, Green}, TDisposalCase{1, true, Green},
                    TDisposalCase{2, false, 0}, TDisposalCase{2, true, Clear}, TDisposalCase{3, false, Red},
                    TDisposalCase{3, true, Red}),
    [](const auto& info) {
        // GoogleTest needs unique names made of letters, digits and underscores, so disposal 2
        // with transparency becomes "Disposal2Transparent".
        return "Disposal" + std::to_string(info.param.Disposal) +
               (info.param.PictureHasTransparency ? "Transparent" : "Opaque");
    });

TEST(Composition, DrawingAndDisposingARestorePreviousFrameGivesTheCompositeBack)
{
    TGIFImage image(nullptr);
    // Frame 2 covers columns 1 and 2, where frame 1 left both coloured and clear pixels, and it
    // draws over some of each. At (1, 0), for example, green lands on a clear pixel, so the
    // restore has to bring back the mask as well as the colours.
    ASSERT_TRUE(Load(image, Concat({HeadWithColors("GIF89a", 3, 3, Colors), Frame(1, 0, true, 0),
                                    Image(0, 0, 3, 3, {1, 0, 2, 0, 3, 0, 1, 0, 2}), Frame(3, 0, true, 1),
                                    Image(1, 0, 2, 3, {2, 1, 3, 3, 1, 2}), Trailer})));
    const std::vector<int64_t> before = Composite(image);
    image.SetCurrentFrame(2);
    // Makes sure frame 2 changed something; otherwise the comparison after the disposal would hold
    // trivially.
    ASSERT_NE(Composite(image), before);
    image.DisposeFrame(2);
    EXPECT_EQ(Composite(image), before);
}

TEST(Composition, FramesOutsideTheRangeAreNeitherDrawnNorDisposed)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Concat({HeadWithColors("GIF89a", 1, 1, Colors), Frame(2, 0), Image(0, 0, 1, 1, {1}),
                                    Trailer})));
    // The picture has one frame, so 0, -1 and 2 all lie outside 1..1. Frame 1 uses
    // restore-background, and the call with 1 further down turns the pixel black, which shows that
    // the red kept here comes from the range check.
    for (int number : {0, -1, 2}) image.DisposeFrame(number);
    EXPECT_EQ(CompositeAt(image, 0, 0), Red);
    image.DisposeFrame(1);
    EXPECT_EQ(CompositeAt(image, 0, 0), 0);
}

namespace {

// A random animation and what it should show after each step, by the composition rules
// written out plainly: a canvas of colours or "clear", transparent pixels leave the canvas,
// restore-background clears (to black without transparency), restore-previous puts back
// what lay under the frame before it was drawn.
struct TRandomAnimation {
    struct TFrame {
        int Left, Top, Width, Height, Disposal;
        bool Transparent;
        // Picked even when Transparent is false, and then ignored by Expected.
        int TransparentIndex;
        std::vector<int> Indices;
    };
    int Width, Height;
    std::vector<TFrame> Frames;

    // Takes the generator by reference, so each animation continues the same random sequence
    // instead of repeating the first one.
    explicit TRandomAnimation(std::mt19937& random)
    {
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        Width = pick(1, 9);
        Height = pick(1, 9);
        const int count = pick(2, 6);
        for (int i = 0; i < count; ++i) {
            TFrame f;
            f.Left = pick(0, Width - 1);
            f.Top = pick(0, Height - 1);
            // The size is picked after the position and limited by it: with Width 9 and Left 7 the
            // frame is 1 or 2 wide. Each frame thus stays inside the screen and the composite
            // keeps the size that Expected gives its canvas.
            f.Width = pick(1, Width - f.Left);
            f.Height = pick(1, Height - f.Top);
            f.Disposal = pick(0, 3);
            f.Transparent = pick(0, 2) == 0;
            f.TransparentIndex = pick(0, 3);
            for (int p = 0; p < f.Width * f.Height; ++p) f.Indices.push_back(pick(0, 3));
            Frames.push_back(f);
        }
    }

    Bytes File() const
    {
        // A loop count of 0 means endless looping in a GIF, which lets the test step past the last
        // frame and back to frame 1.
        Bytes out = Concat({HeadWithColors("GIF89a", Width, Height, Colors), LoopBlock(0)});
        for (const TFrame& f : Frames)
            out = Concat({out, Frame(f.Disposal, 1, f.Transparent, static_cast<uint8_t>(f.TransparentIndex)),
                          Image(f.Left, f.Top, f.Width, f.Height, f.Indices)});
        return Concat({out, Trailer});
    }

    bool HasTransparency() const
    {
        for (const TFrame& f : Frames)
            if (f.Transparent) return true;
        return false;
    }

    // The composite after each of the given number of frame changes, frame 1 first.
    std::vector<std::vector<int64_t>> Expected(int steps) const
    {
        // Decided once for the whole animation: a single transparent frame makes clearing leave
        // transparent pixels everywhere, even under opaque frames.
        const int64_t cleared = HasTransparency() ? Clear : 0;
        std::vector<int64_t> canvas(static_cast<size_t>(Width * Height), cleared);
        std::vector<std::vector<int64_t>> saved(Frames.size());
        auto at = [&](int x, int y) -> int64_t& { return canvas[static_cast<size_t>(y * Width + x)]; };
        // Visits the frame row by row from the top. Saving and restoring both rely on this fixed
        // order, as the saved pixels are a flat list without coordinates.
        auto area = [&](const TFrame& f, auto&& action) {
            for (int y = 0; y < f.Height; ++y)
                for (int x = 0; x < f.Width; ++x) action(f.Left + x, f.Top + y, f.Indices[static_cast<size_t>(y * f.Width + x)]);
        };
        std::vector<std::vector<int64_t>> result;
        for (int step = 0; step < steps; ++step) {
            const size_t n = static_cast<size_t>(step) % Frames.size();
            if (step > 0) {
                // Adding the frame count before subtracting keeps the unsigned value from
                // wrapping. With 3 frames and n = 0 this gives 2, so the last frame is disposed of
                // before frame 1 is drawn again.
                const size_t previous = (n + Frames.size() - 1) % Frames.size();
                const TFrame& p = Frames[previous];
                if (p.Disposal == 2) area(p, [&](int x, int y, int) { at(x, y) = cleared; });
                if (p.Disposal == 3) {
                    size_t i = 0;
                    area(p, [&](int x, int y, int) { at(x, y) = saved[previous][i++]; });
                }
            }
            const TFrame& f = Frames[n];
            // Saving comes after the previous frame's disposal and before this frame's drawing, so
            // it holds exactly what lies under the frame. The list is emptied first because the
            // frame returns on each loop.
            if (f.Disposal == 3) {
                saved[n].clear();
                area(f, [&](int x, int y, int) { saved[n].push_back(at(x, y)); });
            }
            area(f, [&](int x, int y, int index) {
                if (!(f.Transparent && index == f.TransparentIndex)) at(x, y) = Colors[static_cast<size_t>(index)];
            });
            result.push_back(canvas);
        }
        return result;
    }
};

}  // namespace

TEST(Composition, RandomAnimationsShowWhatTheirFramesAndDisposalsMake)
{
    THeadlessSession app;
    app.Backend().UseManualClock();
    // The fixed seed repeats the same animations on each run, though another standard library may
    // derive different ones, since the distribution's algorithm is not standardised.
    std::mt19937 random(20261215);
    for (int round = 0; round < 300; ++round) {
        const TRandomAnimation animation(random);
        TGIFImage image(nullptr);
        image.SetThreaded(false);
        ASSERT_TRUE(Load(image, animation.File()));
        image.SetAnimate(true);
        // Two and a half rounds, cut to a whole number: 3 frames give 7 steps, 1 2 3 1 2 3 1, so
        // the change from last frame to first is checked twice.
        const int steps = static_cast<int>(animation.Frames.size()) * 5 / 2;
        const auto expected = animation.Expected(steps);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(Composite(image), expected[0]) << "after the load";
        Step(image);  // the first step only starts frame 1's delay
        for (int step = 1; step < steps; ++step) {
            Step(image);
            // Stops at the first difference, because each composite builds on the one before and
            // later steps would only repeat the failure.
            ASSERT_EQ(Composite(image), expected[static_cast<size_t>(step)]) << "step " << step;
            ASSERT_TRUE(MaskedAreasAreBlack(image)) << "step " << step;
        }
    }
}
