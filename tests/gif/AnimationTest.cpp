// Playing an animation: the step interval, passes and wraps, the Loop, Animate and Speed
// setters, the start condition after a paint, and whole plays driven by both kinds of
// timer.
#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "gif/GIFImage.h"
#include "platform/graphics/Surface.h"
#include "platform/ui/Form.h"
#include "tests/gif/Pictures.h"
#include "platform/headless/HeadlessSession.h"
#include "timer/TimerEx.h"

using namespace GIFImage;
using namespace gif_test;
using namespace std::chrono_literals;

namespace {

constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF;
// The byte that ends a GIF data stream.
const Bytes Trailer{0x3B};

// Three opaque 1 x 1 frames, red, green and blue, with these delays (1/100 s) and, when
// loops is not negative, a loop block asking for that many passes.
Bytes ThreeFrames(int loops = -1, std::array<int, 3> delays = {10, 10, 10})
{
    // Colour 0 is black and is not used by the frames; frame i + 1 paints its one pixel with
    // colour i + 1, so the pixel alone tells which frame is on show.
    Bytes out = HeadWithColors("GIF89a", 1, 1, {0, Red, Green, Blue});
    // The default of -1 writes no loop block at all, which differs from writing one with 0: the
    // first plays once, the second for ever.
    if (loops >= 0) out = Concat({out, LoopBlock(loops)});
    for (int i = 0; i < 3; ++i)
        out = Concat({out, Frame(1, delays[static_cast<size_t>(i)]), Image(0, 0, 1, 1, {i + 1})});
    return Concat({out, Trailer});
}

// Gives the number of the frame that has this colour, or "?" for anything else, so a wrong picture
// shows up in the compared strings.
const char* Name(int64_t colour)
{
    switch (colour) {
    case Red: return "1";
    case Green: return "2";
    case Blue: return "3";
    default: return "?";
    }
}

// Runs steps while the timer would tick (at most limit), and lists what is on show after
// each, "|" marking a wrap.
std::string Play(TGIFImage& image, int limit = 12)
{
    std::string shown;
    bool wrapped = false;
    image.OnWrapAnimation = [&](TObject* sender) {
        EXPECT_EQ(sender, &image);
        wrapped = true;
    };
    // The ticks are called by hand, so no time has to pass. A play that ends disables the timer
    // and leaves the loop early; an endless one is cut off by limit, as 8 steps give "123|123|12".
    for (int i = 0; i < limit && image.AnimationTimer().Enabled(); ++i) {
        // Cleared before each tick, so that a bar is added after the very step that wrapped.
        wrapped = false;
        image.AnimationTick(&image.AnimationTimer());
        shown += Name(CompositeAt(image, 0, 0));
        if (wrapped) shown += "|";
    }
    // The handler refers to locals of this function and must not outlive the call.
    image.OnWrapAnimation = nullptr;
    return shown;
}

// A control on no form, whose window-system timer only ticks when a test asks.
class Animation : public testing::Test {
protected:
    Animation()
    {
        // With a manual clock and no worker thread the timer cannot tick between two statements of
        // a test, so the states checked in between are stable.
        app.Backend().UseManualClock();
        image.SetThreaded(false);
    }
    void LoadAndStart(const Bytes& bytes)
    {
        ASSERT_TRUE(Load(image, bytes));
        // A load leaves the timer stopped until a paint; switching Animate on starts it.
        image.SetAnimate(false);
        image.SetAnimate(true);
    }
    // Declared before the image so that the session is still there when the image is destroyed.
    THeadlessSession app;
    TGIFImage image{nullptr};
};

struct TIntervalCase {
    int Delay;  // 1/100 s
    int Speed;
    // Milliseconds, unlike Delay.
    uint32_t Interval;
};

class StepInterval : public testing::TestWithParam<TIntervalCase> {};

}  // namespace

// The delay is raised to 50 ms first, then multiplied by 100 / Speed, and the result is at least 1
// ms. Delay 10 at speed 50 gives 100 * 100 / 50 = 200; delay 5 at speed 10000 gives 0.5, raised to
// 1. Speeds 0 and -7 count as 1, hence 100 * 100 / 1 = 10000.
TEST_P(StepInterval, IsTheDelayOfAtLeast50msScaledBySpeed)
{
    const TIntervalCase& c = GetParam();
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Concat({HeadWithColors("GIF89a", 1, 1, {0, Red}), Frame(1, c.Delay),
                                    Image(0, 0, 1, 1, {1}), Trailer})));
    image.SetSpeed(c.Speed);
    EXPECT_EQ(image.StepInterval(1), c.Interval);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, StepInterval,
    testing::Values(TIntervalCase{0, 100, 50}, TIntervalCase{3, 100, 50}, TIntervalCase{10, 100, 100},
                    TIntervalCase{10, 50, 200}, TIntervalCase{10, 200, 50}, TIntervalCase{5, 10000, 1},
                    TIntervalCase{1, 20000, 1}, TIntervalCase{10, 0, 10000}, TIntervalCase{10, -7, 10000}),
    [](const auto& info) {
        const int speed = info.param.Speed;
        // GoogleTest allows no minus sign in a test name, so -7 is spelled out, as in
        // Delay10SpeedMinus7.
        return "Delay" + std::to_string(info.param.Delay) + "Speed" + (speed < 0 ? "Minus" : "") +
               std::to_string(std::abs(speed));
    });

TEST_F(Animation, SpeedBelowOneIsStoredAsOne)
{
    for (int value : {0, -1}) {
        image.SetSpeed(value);
        EXPECT_EQ(image.Speed(), 1);
        // Back to a valid speed, so that the second value has to be corrected on its own and
        // cannot pass on the 1 left by the first.
        image.SetSpeed(100);
    }
}

TEST_F(Animation, WithoutALoopBlockThreeFramesPlayOnceAndStopOnTheLast)
{
    LoadAndStart(ThreeFrames());
    EXPECT_EQ(Play(image), "123|");
    EXPECT_FALSE(image.AnimationTimer().Enabled());
    // At the end of a counted play CurrentFrame stands one past the last of the three frames, and
    // the pass counter has already moved on to 2.
    EXPECT_EQ(image.CurrentFrame(), 4);
    EXPECT_EQ(image.Iteration(), 2);
}

TEST_F(Animation, ALoopCountOfTwoPlaysTwoPasses)
{
    LoadAndStart(ThreeFrames(2));
    // The count is the total number of passes, not the number of repeats after the first.
    EXPECT_EQ(Play(image), "123|123|");
    EXPECT_FALSE(image.AnimationTimer().Enabled());
}

TEST_F(Animation, ALoopCountOfZeroOrLoopPlaysForEver)
{
    LoadAndStart(ThreeFrames(0));
    EXPECT_EQ(Play(image, 8), "123|123|12");
    EXPECT_TRUE(image.AnimationTimer().Enabled());
    // An endless play does not count its passes: after two wraps this is still 1.
    EXPECT_EQ(image.Iteration(), 1);

    LoadAndStart(ThreeFrames());
    // The picture itself asks for a single pass here; the property alone makes it endless.
    image.SetLoop(true);
    EXPECT_EQ(Play(image, 8), "123|123|12");
    EXPECT_TRUE(image.AnimationTimer().Enabled());
}

TEST_F(Animation, LoopSwitchedOnAfterTheEndRestartsFromFrameOne)
{
    LoadAndStart(ThreeFrames());
    ASSERT_EQ(Play(image), "123|");
    image.SetLoop(true);
    EXPECT_EQ(image.CurrentFrame(), 1);
    EXPECT_EQ(image.Iteration(), 1);
    EXPECT_TRUE(image.AnimationTimer().Enabled());
    // The restart waits the normal interval of frame 1, not the 1 ms used for the first step after
    // a load.
    EXPECT_EQ(image.AnimationTimer().Interval(), image.StepInterval(1));
    EXPECT_EQ(Play(image, 4), "123|1");
}

TEST_F(Animation, LoopSwitchedOnDuringAPlayOnlyLetsItRunOn)
{
    LoadAndStart(ThreeFrames());
    ASSERT_EQ(Play(image, 2), "12");
    image.SetLoop(true);
    // CurrentFrame is the frame the next step will draw, so it is 3 while frame 2 is on show. The
    // setter leaves it alone because the play has not ended.
    EXPECT_EQ(image.CurrentFrame(), 3);
    EXPECT_EQ(Play(image, 4), "3|123|");
    EXPECT_TRUE(image.AnimationTimer().Enabled());
}

TEST_F(Animation, AnimateOffMidPlayGoesBackToFrameOneWithoutChangeEvents)
{
    LoadAndStart(ThreeFrames(0));
    ASSERT_EQ(Play(image, 2), "12");
    int events = 0;
    // The handlers are attached after the two steps, so they would count only events raised by
    // SetAnimate. The picture does change, from frame 2 to frame 1, yet silently.
    image.OnChanging = [&](TObject*) { ++events; };
    image.OnChange = [&](TObject*) { ++events; };
    image.SetAnimate(false);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(image.CurrentFrame(), 1);
    EXPECT_EQ(CompositeAt(image, 0, 0), Red);
    EXPECT_FALSE(image.AnimationTimer().Enabled());
}

TEST_F(Animation, AnimateOffRightAfterAWrapLeavesTheLastFrameAndOnAgainResetsThePasses)
{
    LoadAndStart(ThreeFrames(0));
    ASSERT_EQ(Play(image, 3), "123|");
    // An endless play has already set CurrentFrame back to 1 at the wrap, though frame 3 is still
    // on show. Switching off finds nothing to rewind and so draws nothing, which leaves blue.
    ASSERT_EQ(image.CurrentFrame(), 1);
    image.SetAnimate(false);
    EXPECT_EQ(CompositeAt(image, 0, 0), Blue);

    // A counted play keeps CurrentFrame past the last frame at its wrap: switching off
    // then goes back to frame 1, and switching on again plays all the passes anew.
    LoadAndStart(ThreeFrames(2));
    ASSERT_EQ(Play(image, 3), "123|");
    ASSERT_EQ(image.Iteration(), 2);
    image.SetAnimate(false);
    EXPECT_EQ(CompositeAt(image, 0, 0), Red);
    image.SetAnimate(true);
    EXPECT_EQ(image.Iteration(), 1);
    EXPECT_EQ(Play(image), "123|123|");
}

TEST_F(Animation, EveryStepFiresTheChangeEventsTheFirstOneDrawingNothing)
{
    LoadAndStart(ThreeFrames(0));
    std::vector<std::string> events;
    image.OnChanging = [&](TObject* s) { events.push_back(std::string("changing ") + Name(CompositeAt(image, 0, 0)) + (s == &image ? "" : "?")); };
    image.OnChange = [&](TObject* s) { events.push_back(std::string("change ") + Name(CompositeAt(image, 0, 0)) + (s == &image ? "" : "?")); };
    Play(image, 2);
    // Each handler reads the pixel as it runs, so OnChanging sees the picture before the step and
    // OnChange the one after it. Frame 1 is already in place after the load, so the first pair
    // reads 1 and 1, the second 1 and 2.
    EXPECT_EQ(events, (std::vector<std::string>{"changing 1", "change 1", "changing 1", "change 2"}));
}

TEST_F(Animation, SpeedChangedWhilePlayingBringsTheNextStepAtOnce)
{
    LoadAndStart(ThreeFrames(0, {50, 50, 50}));
    Play(image, 2);
    ASSERT_EQ(image.AnimationTimer().Interval(), 500u);
    image.SetSpeed(200);
    // The wait in progress is cut to 1 ms instead of being rescaled. The new speed shows from the
    // next step on: 500 * 100 / 200 = 250.
    EXPECT_EQ(image.AnimationTimer().Interval(), 1u);
    Play(image, 1);
    EXPECT_EQ(image.AnimationTimer().Interval(), 250u);
}

TEST_F(Animation, AOneFramePictureNeverStartsItsTimer)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 50, 50);
    image.SetParent(&form);
    image.SetLoop(true);
    image.SetSpeed(10000);
    // The loop block, Loop and the high speed all favour playing, and Animate is switched on as
    // well; the single frame alone must keep the timer off, even after the paint below.
    LoadAndStart(Concat({HeadWithColors("GIF89a", 1, 1, {0, Red}), LoopBlock(0), Image(0, 0, 1, 1, {1}), Trailer}));
    form.Show();
    app.ProcessMessages();
    EXPECT_FALSE(image.Animated());
    EXPECT_FALSE(image.AnimationTimer().Enabled());
    // The form is destroyed before the fixture's image, so the image is taken off it first.
    image.SetParent(nullptr);
}

TEST_F(Animation, TheFirstPaintAfterALoadStartsThePlay)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 50, 50);
    image.SetParent(&form);
    // Switched on before the load and not touched again, so the paint is the one thing left that
    // can start the play.
    image.SetAnimate(true);
    ASSERT_TRUE(Load(image, ThreeFrames()));
    EXPECT_FALSE(image.AnimationTimer().Enabled()) << "a load leaves the timer stopped";
    // The short interval is set up by the load already, and the paint has only to enable the
    // timer.
    EXPECT_EQ(image.AnimationTimer().Interval(), 1u);
    form.Show();
    app.ProcessMessages();
    EXPECT_TRUE(image.AnimationTimer().Enabled());
    ASSERT_EQ(Play(image), "123|");
    form.Invalidate();
    app.ProcessMessages();
    EXPECT_FALSE(image.AnimationTimer().Enabled()) << "an ended play stays ended through paints";
    image.SetParent(nullptr);
}

TEST_F(Animation, AWholePlayOnAFormShowsEachFrameForItsDelay)
{
    // Delays of 100, 200 and 50 ms, two passes, on the window system's timer with the test's
    // clock, read from the screen at every change.
    TForm form(nullptr);
    // Without a border, the form's point (4, 4) is also the screen's, where the one-pixel image is
    // placed and the handler reads row 4, column 4.
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 20, 20);
    image.SetParent(&form);
    image.SetAnimate(true);
    ASSERT_TRUE(Load(image, ThreeFrames(2, {10, 20, 5})));
    image.SetBounds(4, 4, 1, 1);
    std::vector<std::pair<int, std::string>> shown;
    int now = 0;
    image.OnChange = [&](TObject*) {
        shown.emplace_back(now, Name(app.Backend().Screenshot()->Pixels32(4)[4]));
    };
    form.Show();
    app.ProcessMessages();
    for (int t = 5; t <= 1000; t += 5) {
        // Set before the clock moves, so a change during this advance is stamped with the time it
        // reaches.
        now = t;
        app.Backend().AdvanceClock(5ms);
        app.ProcessMessages();
    }
    // The first step comes after the shortest period the window system grants (10 ms) and
    // only starts frame 1's delay.
    const std::vector<std::pair<int, std::string>> expected{
        {10, "1"}, {110, "2"}, {310, "3"}, {360, "1"}, {460, "2"}, {660, "3"}};
    // After the start at 10, each gap is the delay of the frame just shown: 100, 200, 50, then 100
    // and 200 again. The clock runs on to 1000, so a seventh change would be caught.
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(image.AnimationTimer().Enabled());
    image.SetParent(nullptr);
}

TEST(AnimationThreaded, StepsRunOnTheWindowsThreadWhileTheWorkerWaits)
{
    THeadlessSession app;
    TForm form(nullptr);
    form.SetBounds(0, 0, 20, 20);
    // Owned by the form, so it is not deleted here. Threaded is left at its default, and the check
    // of Worker at the end confirms that a worker thread was in use.
    auto* image = new TGIFImage(&form);
    image->SetParent(&form);
    image->SetSpeed(10000);
    image->SetLoop(true);
    image->SetAnimate(true);
    ASSERT_TRUE(Load(*image, ThreeFrames()));
    int wraps = 0;
    bool otherThread = false;
    const auto main = std::this_thread::get_id();
    image->OnChange = [&](TObject*) { otherThread = otherThread || std::this_thread::get_id() != main; };
    image->OnWrapAnimation = [&](TObject*) { ++wraps; };
    // Showing the form brings the first paint, which starts the play.
    form.Show();
    ASSERT_TRUE(app.RunUntil([&] { return wraps >= 3; }));
    EXPECT_FALSE(otherThread);
    ASSERT_NE(image->AnimationTimer().Worker(), nullptr);
}

TEST(AnimationThreaded, AControlReleasedByAnEventOfItsOwnStepEndsThere)
{
    THeadlessSession app;
    // Step 1 draws nothing new, while step 3 is the one that completes a pass, so the release is
    // tried at both kinds of step.
    for (int releasingStep : {1, 3}) {
        auto* image = new TGIFImage(nullptr);
        image->SetSpeed(10000);
        image->SetLoop(true);
        ASSERT_TRUE(Load(*image, ThreeFrames()));
        image->SetAnimate(false);
        // There is no form and thus no paint to start the play, so Animate is switched off and on
        // instead.
        image->SetAnimate(true);
        int steps = 0;
        bool released = false;
        image->OnChange = [&](TObject*) {
            if (++steps == releasingStep) {
                delete image;
                released = true;
            }
        };
        ASSERT_TRUE(app.RunUntil([&] { return released; }, 10s)) << "step " << releasingStep;
        // At speed 10000 a step is due about every millisecond, so a tick left over from the
        // released control would have time to arrive and raise the count.
        app.RunFor(20ms);
        EXPECT_EQ(steps, releasingStep);
    }
}
