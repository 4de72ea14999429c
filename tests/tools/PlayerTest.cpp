// corvessa-gif play: its command line, and its window on the headless backend: the sizes
// and placements the options ask for, frames shown in order on the screen, and a key
// ending the play.
#include <gtest/gtest.h>

#include "gif/GIFImage.h"
#include "platform/graphics/Surface.h"
#include "platform/ui/Application.h"
#include "tests/gif/Pictures.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/support/TestSupport.h"
#include "tools/corvessa-gif/PlayOptions.h"
#include "tools/corvessa-gif/PlayerForm.h"

using namespace corvessa_gif;
using namespace gif_test;

namespace {

// Written as 0x00RRGGBB, so the same constants serve as GIF palette entries and as the values
// expected back from the screen.
constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF;

struct TOptionsCase {
    std::vector<std::string> Args;
    TPlayOptions Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TOptionsCase. Failures then show the command line instead of raw bytes.
void PrintTo(const TOptionsCase& c, std::ostream* os)
{
    for (const auto& arg : c.Args) *os << arg << ' ';
}

class PlayCommandLine : public testing::TestWithParam<TOptionsCase> {};

}  // namespace

TEST_P(PlayCommandLine, ReadsEveryOption)
{
    const auto options = ParsePlayOptions(GetParam().Args);
    // ASSERT rather than EXPECT, because the lines below dereference the result.
    ASSERT_TRUE(options);
    const TPlayOptions& e = GetParam().Expected;
    EXPECT_EQ(options->File, e.File);
    EXPECT_EQ(options->Placement, e.Placement);
    EXPECT_EQ(options->Speed, e.Speed);
    EXPECT_EQ(options->Loop, e.Loop);
    EXPECT_EQ(options->Width, e.Width);
    EXPECT_EQ(options->Height, e.Height);
    EXPECT_EQ(options->Trace, e.Trace);
}

// The expected values follow the order file, placement, speed, loop, width, height, trace. The
// first case pins the defaults: natural placement, speed 100, no loop, and 0 by 0 when no size is
// given. The others also mix options before and after the file name, as either order must work.
INSTANTIATE_TEST_SUITE_P(
    Accepted, PlayCommandLine,
    testing::Values(TOptionsCase{{"a.gif"}, {"a.gif", TPlacement::Natural, 100, false, 0, 0, false}},
                    TOptionsCase{{"--stretch", "a.gif"}, {"a.gif", TPlacement::Stretch, 100, false, 0, 0, false}},
                    TOptionsCase{{"a.gif", "--ratio", "--speed", "250", "--loop"},
                                 {"a.gif", TPlacement::Ratio, 250, true, 0, 0, false}},
                    TOptionsCase{{"a.gif", "--center", "--size", "640x480"},
                                 {"a.gif", TPlacement::Center, 100, false, 640, 480, false}},
                    TOptionsCase{{"--tile", "--trace", "a.gif", "--size", "1x2"},
                                 {"a.gif", TPlacement::Tile, 100, false, 1, 2, true}}));

// A plain TEST can share the name of the parameterised suite, because that one is registered under
// its instantiation prefix, as Accepted/PlayCommandLine.
TEST(PlayCommandLine, RefusesWhatItCannotRead)
{
    // In turn: no file at all, two files, two placements, a speed that is missing, zero or
    // followed by letters, sizes lacking a part or not positive, and an unknown option.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"--loop"},
        {"a.gif", "b.gif"},
        {"a.gif", "--stretch", "--tile"},
        {"a.gif", "--speed"},
        {"a.gif", "--speed", "0"},
        {"a.gif", "--speed", "12x"},
        {"a.gif", "--size", "640"},
        {"a.gif", "--size", "640x0"},
        {"a.gif", "--size", "x480"},
        {"a.gif", "--size", "-5x4"},
        {"a.gif", "--fast"},
    };
    for (const auto& args : refused) EXPECT_FALSE(ParsePlayOptions(args)) << testing::PrintToString(args);
}

namespace {

// Three opaque 4 x 2 frames, red, green and blue, 50 ms each, for ever.
Bytes ThreeColours()
{
    // Palette entry 0 is black and unused by the frames, so that frame number i can paint with
    // colour index i.
    Bytes out = Concat({HeadWithColors("GIF89a", 4, 2, {0, Red, Green, Blue}), LoopBlock(0)});
    // The delay counts hundredths of a second, so 5 gives the 50 ms. The eight indices cover the 4
    // x 2 pixels.
    for (int i = 1; i <= 3; ++i) out = Concat({out, Frame(1, 5), Image(0, 0, 4, 2, std::vector<int>(8, i))});
    // 0x3B is the trailer byte that ends a GIF.
    return Concat({out, Bytes{0x3B}});
}

class PlayerWindow : public testing::Test {
protected:
    // Only the file is made here. The form stays null until a test calls Open with its options.
    PlayerWindow()
    {
        const Bytes gif = ThreeColours();
        testing_support::WriteHostFile(dir.Path() / "colours.gif", std::string(gif.begin(), gif.end()));
    }
    // Puts the picture's path ahead of the given options, parses them as the command line would
    // be, then creates and opens the form. It does not show the window; tests that need the screen
    // call Show themselves. The checks are EXPECT because ASSERT can only be used in a function
    // returning void.
    TPlayerForm& Open(std::vector<std::string> args)
    {
        args.insert(args.begin(), (dir.Path() / "colours.gif").string());
        const auto options = ParsePlayOptions(args);
        EXPECT_TRUE(options);
        Application->CreateForm(form);
        EXPECT_TRUE(form->Open(*options));
        return *form;
    }
    // The colour on the screen at a point of the window's client area.
    uint32_t ScreenAt(int x, int y)
    {
        // Screenshots use screen coordinates, so the form's position is added. This takes the
        // client area to start at the form's own top left corner, and needs Open to have run.
        const TRect bounds = form->BoundsRect();
        return app.Backend().Screenshot()->PixelColor(bounds.Left + x, bounds.Top + y);
    }

    // Declared first, so the session is up before the other members and is torn down after them.
    THeadlessSession app;
    testing_support::TempDir dir;
    TPlayerForm* form = nullptr;
};

// One command line with the client size, picture bounds and picture properties it must lead to.
struct TLayoutCase {
    std::vector<std::string> Args;
    int ClientWidth, ClientHeight;
    TRect Control;
    bool AutoSize, Stretch, StretchRatio, Center, Tile;
};

void PrintTo(const TLayoutCase& c, std::ostream* os)
{
    for (const auto& arg : c.Args) *os << arg << ' ';
}

// WithParamInterface adds the parameter to the existing fixture without bringing in a second
// testing::Test base.
class PlayerLayout : public PlayerWindow, public testing::WithParamInterface<TLayoutCase> {};

}  // namespace

TEST_P(PlayerLayout, SizesTheWindowAndPlacesThePictureAsAsked)
{
    const TLayoutCase& c = GetParam();
    TPlayerForm& player = Open(c.Args);
    EXPECT_EQ(player.ClientWidth(), c.ClientWidth);
    EXPECT_EQ(player.ClientHeight(), c.ClientHeight);
    GIFImage::TGIFImage& picture = player.Picture();
    EXPECT_EQ(picture.BoundsRect(), c.Control);
    EXPECT_EQ(picture.AutoSize(), c.AutoSize);
    EXPECT_EQ(picture.Stretch(), c.Stretch);
    EXPECT_EQ(picture.StretchRatio(), c.StretchRatio);
    EXPECT_EQ(picture.Center(), c.Center);
    EXPECT_EQ(picture.Tile(), c.Tile);
    EXPECT_TRUE(picture.Animate());
    EXPECT_EQ(player.Color(), clBlack);
}

// The picture is 4 x 2. Without a size the window takes the picture's size. With 10 x 6, natural
// placement leaves the control at 4 x 2 and sizing itself, while the other placements turn
// AutoSize off and give the control the whole client area.
INSTANTIATE_TEST_SUITE_P(
    Options, PlayerLayout,
    testing::Values(TLayoutCase{{}, 4, 2, Rect(0, 0, 4, 2), true, false, false, false, false},
                    TLayoutCase{{"--size", "10x6"}, 10, 6, Rect(0, 0, 4, 2), true, false, false, false, false},
                    TLayoutCase{{"--stretch"}, 4, 2, Rect(0, 0, 4, 2), false, true, false, false, false},
                    TLayoutCase{{"--stretch", "--size", "10x6"}, 10, 6, Rect(0, 0, 10, 6), false, true, false, false, false},
                    TLayoutCase{{"--ratio", "--size", "10x6"}, 10, 6, Rect(0, 0, 10, 6), false, false, true, false, false},
                    TLayoutCase{{"--center", "--size", "10x6"}, 10, 6, Rect(0, 0, 10, 6), false, false, false, true, false},
                    TLayoutCase{{"--tile", "--size", "10x6"}, 10, 6, Rect(0, 0, 10, 6), false, false, false, false, true}));

TEST_F(PlayerWindow, ShowsTheFramesInOrderOverTheWholeTiledWindow)
{
    // A 10 x 6 window holds two and a half tiles across and three down, so the points checked at x
    // = 9 lie in the column that is cut off.
    TPlayerForm& player = Open({"--tile", "--size", "10x6"});
    std::vector<uint32_t> shown;
    // Each step has repainted the window by the time it reports its change.
    player.Picture().OnChange = [&](TObject*) {
        // The top left pixel is the reference: the other points must match it, or part of the
        // window still shows an earlier frame.
        const uint32_t colour = ScreenAt(0, 0);
        for (auto [x, y] : {std::pair{9, 5}, {4, 3}, {9, 0}, {0, 5}})
            if (ScreenAt(x, y) != colour) ADD_FAILURE() << "(" << x << ", " << y << ") differs";
        shown.push_back(colour);
    };
    player.Show();
    // Seven changes cover two full rounds and the start of a third, so both the order and the wrap
    // from blue back to red are seen. The exact comparison below also relies on the loop stopping
    // before an eighth.
    ASSERT_TRUE(app.RunUntil([&] { return shown.size() >= 7; }));
    EXPECT_EQ(shown, (std::vector<uint32_t>{Red, Green, Blue, Red, Green, Blue, Red}));
}

TEST_F(PlayerWindow, AKeyEndsThePlay)
{
    TPlayerForm& player = Open({});
    player.Show();
    // Handles the messages that showing the window queued before the key is sent.
    app.ProcessMessages();
    app.Backend().KeyStroke('Q', 'q');
    EXPECT_TRUE(app.RunUntil([] { return Application->Terminated(); }));
}
