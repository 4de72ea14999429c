// Painting the control on its parent: the placement rectangle, the five placements on the
// screen, the opaque fill and the control's own visibility, the frame-1 mask rule, the
// paint message, and repaints of frame changes.
#include <gtest/gtest.h>

#include <functional>

#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Surface.h"
#include "platform/ui/Form.h"
#include "tests/gif/Pictures.h"
#include "platform/headless/HeadlessSession.h"
#include "timer/TimerEx.h"

using namespace GIFImage;
using namespace gif_test;

namespace {

// The same values go into the colour tables given to HeadWithColors and are compared with the
// pixels read back, so both sides use 0x00RRGGBB.
constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, Yellow = 0xFFFF00, Black = 0;
const Bytes Trailer{0x3B};

// A picture of one colour (index 1 of a red table).
Bytes Solid(int width, int height)
{
    // Index 0 (black) is in the table but no pixel uses it, so black seen where a solid picture
    // should lie did not come from its pixels.
    return Concat({HeadWithColors("GIF89a", width, height, {Black, Red}),
                   Image(0, 0, width, height, std::vector<int>(static_cast<size_t>(width * height), 1)), Trailer});
}

// Set runs after the picture is loaded and the bounds are set. Expected is in the control's own
// coordinates, with right and bottom exclusive, and may reach outside the control.
struct TPlacementCase {
    const char* Name;
    int PictureWidth, PictureHeight, ControlWidth, ControlHeight;
    std::function<void(TGIFImage&)> Set;
    TRect Expected;
    bool Stretched;
};

// Found by googletest through the type's namespace; failures then name the case instead of dumping
// the struct's bytes.
void PrintTo(const TPlacementCase& c, std::ostream* os) { *os << c.Name; }

class Placement : public testing::TestWithParam<TPlacementCase> {};

}  // namespace

TEST_P(Placement, PutsThePictureWhereItsSettingsSay)
{
    const TPlacementCase& c = GetParam();
    // Without a parent nothing paints the control, so the placement is tested as plain arithmetic
    // on the picture size, the bounds and the settings.
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, Solid(c.PictureWidth, c.PictureHeight)));
    image.SetBounds(0, 0, c.ControlWidth, c.ControlHeight);
    c.Set(image);
    // Done by hand because no paint runs in this test; the placement is read only after it.
    image.UpdateOpaque();
    // Checked apart from the rectangle because the two are independent: a tiled picture also fills
    // the control, yet does not count as stretched.
    EXPECT_EQ(image.Stretched(), c.Stretched);
    EXPECT_EQ(image.DestRect(), c.Expected);
}

// The ratio cases scale by the smaller of the two quotients and centre the rest: 100 x 100 in 200
// x 100 keeps scale 1 and gets a left edge of (200 - 100) / 2 = 50, and still counts as stretched.
// Plain centring divides integers: (10 - 5) / 2 = 2, (10 - 11) / 2 = 0 where rounding down would
// give -1, and (40 - 100) / 2 = -30 for a picture larger than its control.
INSTANTIATE_TEST_SUITE_P(
    DestRect, Placement,
    testing::Values(
        TPlacementCase{"TopLeft", 10, 6, 40, 20, [](TGIFImage&) {}, Rect(0, 0, 10, 6), false},
        TPlacementCase{"RatioWide", 100, 100, 200, 100, [](TGIFImage& i) { i.SetStretchRatio(true); },
                       Rect(50, 0, 150, 100), true},
        TPlacementCase{"RatioTall", 100, 100, 100, 300, [](TGIFImage& i) { i.SetStretchRatio(true); },
                       Rect(0, 100, 100, 200), true},
        // Margins of 2.5: the left edge rounds down to 2, the right one (5.5) up to 6.
        TPlacementCase{"RatioHalvesToEven", 1, 1, 8, 3, [](TGIFImage& i) { i.SetStretchRatio(true); },
                       Rect(2, 0, 6, 3), true},
        TPlacementCase{"StretchAndRatioFillTheControl", 100, 100, 200, 100,
                       [](TGIFImage& i) {
                           // With both settings on, the plain stretch wins: the ratio alone would
                           // give 50 to 150 across, as in RatioWide.
                           i.SetStretchRatio(true);
                           i.SetStretch(true);
                       },
                       Rect(0, 0, 200, 100), true},
        TPlacementCase{"StretchAtThePictureSizeIsNotStretched", 30, 20, 30, 20,
                       [](TGIFImage& i) {
                           // Both settings are on, but the control is exactly 30 x 20, so there is
                           // nothing to scale and the flag must stay false.
                           i.SetStretch(true);
                           i.SetStretchRatio(true);
                       },
                       Rect(0, 0, 30, 20), false},
        TPlacementCase{"TileCoversTheControl", 10, 6, 40, 20, [](TGIFImage& i) { i.SetTile(true); },
                       Rect(0, 0, 40, 20), false},
        TPlacementCase{"CenterTruncates", 5, 5, 10, 10, [](TGIFImage& i) { i.SetCenter(true); }, Rect(2, 2, 7, 7),
                       false},
        TPlacementCase{"CenterTruncatesTowardZero", 11, 11, 10, 10, [](TGIFImage& i) { i.SetCenter(true); },
                       Rect(0, 0, 11, 11), false},
        TPlacementCase{"CenterOfALargerPictureShowsItsMiddle", 100, 60, 40, 20,
                       [](TGIFImage& i) { i.SetCenter(true); }, Rect(-30, -20, 70, 40), false}),
    [](const auto& info) { return std::string(info.param.Name); });

namespace {

// A shown blue form, 300 x 200, holding one control.
class OnAForm : public testing::Test {
protected:
    OnAForm()
    {
        // With no border and the form at 0,0, form coordinates and screen coordinates are the
        // same. The pixel checks and clicks below rely on that.
        form.SetBorderStyle(bsNone);
        form.SetColor(clBlue);
        form.SetBounds(0, 0, 300, 200);
        // The form is passed as the owner, and no test deletes the pointer.
        image = new TGIFImage(&form);
        image->SetParent(&form);
        image->SetThreaded(false);
        // No test here moves this clock, so a picture of several frames stays on the frame a test
        // has set while its pixels are read.
        app.Backend().UseManualClock();
    }
    // Kept out of the constructor so that a test can load and place its picture before the first
    // paint. Pumping the messages carries out the pending paints, so the screen is up to date on
    // return.
    void Show()
    {
        form.Show();
        app.ProcessMessages();
    }
    // Takes a new screenshot at each call, so it sees repaints made since the last one. The
    // coordinates are not checked against the screen's size.
    uint32_t Pixel(int x, int y) { return app.Backend().Screenshot()->Pixels32(y)[x]; }
    // Every screen pixel of area checked against expected(x, y); the first difference fails.
    void ExpectArea(const TRect& area, const std::function<uint32_t(int, int)>& expected)
    {
        // One screenshot serves the whole area, so all its pixels belong to the same moment.
        auto screen = app.Backend().Screenshot();
        // Right and bottom are exclusive. The ASSERT inside leaves only this helper, so the
        // calling test goes on after a difference.
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                ASSERT_EQ(screen->Pixels32(y)[x], expected(x, y)) << "at " << x << "," << y;
    }

    // The session is declared before the form, so it exists when the form is constructed and
    // outlives it on destruction.
    THeadlessSession app;
    TForm form{nullptr};
    TGIFImage* image = nullptr;
};

}  // namespace

TEST_F(OnAForm, EachPlacementDrawsThePictureOnlyInsideItsRectangle)
{
    struct TCase {
        const char* Name;
        std::function<void(TGIFImage&)> Set;
        // Inside this struct the name hides the colour constant; the lambda further down is
        // outside it and still means the colour.
        TRect Red;  // in the control's coordinates
    };
    // A 10 x 10 picture in a 40 x 20 control: centred, its corner is at (40 - 10) / 2 = 15 and (20
    // - 10) / 2 = 5; by ratio it grows by min(4, 2) = 2 to 20 x 20, which leaves 10 on each side.
    const TCase cases[] = {
        {"top-left", [](TGIFImage&) {}, Rect(0, 0, 10, 10)},
        {"center", [](TGIFImage& i) { i.SetCenter(true); }, Rect(15, 5, 25, 15)},
        {"stretch", [](TGIFImage& i) { i.SetStretch(true); }, Rect(0, 0, 40, 20)},
        {"ratio", [](TGIFImage& i) { i.SetStretchRatio(true); }, Rect(10, 0, 30, 20)},
        {"tile", [](TGIFImage& i) { i.SetTile(true); }, Rect(0, 0, 40, 20)},
    };
    Show();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // All cases share one control, so the settings of the case before must be switched off
        // first.
        image->SetCenter(false);
        image->SetStretch(false);
        image->SetStretchRatio(false);
        image->SetTile(false);
        c.Set(*image);
        ASSERT_TRUE(Load(*image, Solid(10, 10)));
        image->SetBounds(20, 30, 40, 20);
        app.ProcessMessages();
        // The table speaks of the control's coordinates; the screen is read in the form's, 20 and
        // 30 further on.
        const TRect red = OffsetRect(c.Red, 20, 30);
        // The area reaches 10 pixels past the control on every side, so paint that spills over its
        // edges is caught as well.
        ExpectArea(Rect(10, 20, 70, 60), [&](int x, int y) { return red.Contains(Point(x, y)) ? Red : Blue; });
    }
}

TEST_F(OnAForm, TilesRepeatThePictureFromTheCornerWithBothEndsIncluded)
{
    // 100 x 40 in quarters of four colours, tiled over 250 x 100: three rows of three tiles,
    // the last ones cut by the control's edges.
    std::vector<int> indices;
    // The column half adds 0 or 1 and the row half 0 or 2: the pixel at 60,25 gets 1 + 2 = 3,
    // yellow.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) indices.push_back((x < 50 ? 0 : 1) + (y < 20 ? 0 : 2));
    ASSERT_TRUE(Load(*image, Concat({HeadWithColors("GIF89a", 100, 40, {Red, Green, Blue, Yellow}),
                                     Image(0, 0, 100, 40, indices), Trailer})));
    image->SetTile(true);
    image->SetBounds(20, 50, 250, 100);
    // Blue is one of the picture's colours, so the fixture's blue form could not be told from a
    // tile.
    form.SetColor(clBlack);
    Show();
    const uint32_t quarter[4] = {Red, Green, Blue, Yellow};
    // The third column shows 50 of its 100 pixels and the third row 20 of its 40. The last pixel,
    // 269,149, maps to 49,19 in its tile and must be red.
    ExpectArea(Rect(20, 50, 270, 150), [&](int x, int y) {
        const int px = (x - 20) % 100, py = (y - 50) % 40;
        return quarter[(px < 50 ? 0 : 1) + (py < 20 ? 0 : 2)];
    });
    // Column 270 is the first one right of the control, 20 + 250.
    EXPECT_EQ(Pixel(270, 100), Black) << "nothing past the control";
}

TEST_F(OnAForm, AnEmptyControlDrawsNothingUnlessOpaqueAndNothingAtAllWhenInvisible)
{
    // No picture is loaded, so only the control's own fill can change these pixels.
    image->SetBounds(10, 10, 20, 20);
    image->SetColor(clYellow);
    Show();
    EXPECT_EQ(Pixel(15, 15), Blue) << "empty, not opaque";
    image->SetOpaque(true);
    // Nothing is invalidated by hand: setting the property must itself have asked for the repaint.
    app.ProcessMessages();
    ExpectArea(Rect(10, 10, 30, 30), [](int, int) { return Yellow; });
    // The control is still opaque here; being invisible overrides the fill, and the form shows
    // again.
    image->SetVisible(false);
    app.ProcessMessages();
    ExpectArea(Rect(10, 10, 30, 30), [](int, int) { return Blue; });
}

TEST_F(OnAForm, AnInvisibleControlStillTakesPressesWithinItsBounds)
{
    ASSERT_TRUE(Load(*image, Solid(10, 10)));
    image->SetBounds(10, 10, 10, 10);
    image->SetVisible(false);
    // The check of the position sits in the handler and would pass unseen if the handler never
    // ran, so the calls are counted.
    int presses = 0;
    image->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        ++presses;
        // The press at 15,15 on the form arrives in the control's coordinates, less its corner at
        // 10,10.
        EXPECT_EQ(Point(x, y), Point(5, 5));
    };
    Show();
    // Shows that the control really draws nothing before it is clicked.
    EXPECT_EQ(Pixel(15, 15), Blue);
    app.Backend().Click(form.Handle(), 15, 15);
    app.ProcessMessages();
    EXPECT_EQ(presses, 1);
}

TEST_F(OnAForm, FrameOneAloneDecidesWhetherTheMaskIsUsed)
{
    // Frame 1 is opaque red and cleared by its disposal; frame 2 is transparent. The cleared
    // area and the pixels frame 2 leaves transparent show black, not the form.
    const Bytes opaqueFirst = Concat({HeadWithColors("GIF89a", 2, 1, {Black, Red, Green}), Frame(2, 0),
                                      Image(0, 0, 1, 1, {1}), Frame(1, 0, true, 0), Image(1, 0, 1, 1, {0}),
                                      Trailer});
    ASSERT_TRUE(Load(*image, opaqueFirst));
    image->SetBounds(10, 10, 2, 1);
    Show();
    EXPECT_EQ(Pixel(10, 10), Red);
    EXPECT_EQ(Pixel(11, 10), Black) << "never drawn, and frame 1 draws without the mask";
    // Only the frame changes: the composite is now transparent in both pixels, but frame 1 had no
    // transparency, so the mask stays out of the drawing.
    image->SetCurrentFrame(2);
    EXPECT_EQ(Pixel(10, 10), Black);
    EXPECT_EQ(Pixel(11, 10), Black);

    // The same with a transparent frame 1: the form shows through.
    const Bytes transparentFirst = Concat({HeadWithColors("GIF89a", 2, 1, {Black, Red, Green}),
                                           Frame(2, 0, true, 0), Image(0, 0, 1, 1, {1}), Frame(1, 0, true, 0),
                                           Image(1, 0, 1, 1, {0}), Trailer});
    // Frame 1 names index 0 as transparent while its one pixel has index 1. It still draws red;
    // the flag alone makes the difference.
    ASSERT_TRUE(Load(*image, transparentFirst));
    // A load is repainted through the message queue, unlike the frame changes in this test, which
    // are read back without pumping.
    app.ProcessMessages();
    EXPECT_EQ(Pixel(10, 10), Red);
    EXPECT_EQ(Pixel(11, 10), Blue);
    image->SetCurrentFrame(2);
    EXPECT_EQ(Pixel(10, 10), Blue);
}

TEST_F(OnAForm, APaintThatChangesTheOpaqueFlagOnlyInvalidates)
{
    ASSERT_TRUE(Load(*image, Solid(4, 4)));
    image->SetBounds(0, 0, 4, 4);
    Show();
    // A 4 x 4 picture covers its 4 x 4 control, so the flag starts set; without that the test
    // could not see it change.
    ASSERT_NE(image->ControlStyle() & csOpaque, 0u);
    TBitmap target;
    target.SetSize(4, 4);
    image->SetCenter(true);  // still covers the control: no change
    // Centred in 6 x 6 the picture lies at 1,1 to 5,5, so 2,2 is inside it. No messages may be
    // pumped from here to the paint below, or an ordinary paint would settle the flag first.
    image->SetBounds(0, 0, 6, 6);  // now the picture leaves a margin
    // The paint draws on the device context passed in the message, which keeps its result apart
    // from the screen.
    image->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target.Canvas()->Handle()), 0);
    EXPECT_EQ(image->ControlStyle() & csOpaque, 0u);
    EXPECT_EQ(target.Surface()->PixelColor(2, 2), Black) << "nothing drawn by the paint that changed the flag";
    // The flag now agrees with the placement, so the same message draws.
    image->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target.Canvas()->Handle()), 0);
    EXPECT_EQ(target.Surface()->PixelColor(2, 2), Red);
}

TEST_F(OnAForm, AFrameChangeIsShownAtOnceAndOnlyWhereThePictureLies)
{
    // Frame 1 is all red, and transparent by its flag (index 3 is unused), so the mask takes
    // part; frame 2 is transparent around a green middle: the form must be painted under it.
    const Bytes picture = Concat({HeadWithColors("GIF89a", 3, 3, {Black, Red, Green}), Frame(2, 0, true, 3),
                                  Image(0, 0, 3, 3, std::vector<int>(9, 1)), Frame(1, 0, true, 0),
                                  Image(0, 0, 3, 3, {0, 0, 0, 0, 2, 0, 0, 0, 0}), Trailer});
    for (bool doubleBuffered : {true, false}) {
        SCOPED_TRACE(doubleBuffered ? "double-buffered" : "direct");
        image->SetDoubleBuffered(doubleBuffered);
        // The second pass starts with frame 2 shown; loading again brings back frame 1, which the
        // red pixel below confirms.
        ASSERT_TRUE(Load(*image, picture));
        image->SetBounds(100, 50, 3, 3);
        Show();
        ASSERT_EQ(Pixel(100, 50), Red);
        // Forgets the rectangles presented while loading and showing, so that the list checked
        // below holds the frame change alone.
        app.Backend().ClearPresented();
        image->SetCurrentFrame(2);  // no message handled: the repaint is immediate
        EXPECT_EQ(Pixel(100, 50), Blue);
        EXPECT_EQ(Pixel(101, 51), Green);
        // Exactly one rectangle, the picture's own: neither the whole form nor a repaint in
        // several pieces.
        EXPECT_EQ(app.Backend().Presented(), (std::vector<TRect>{Rect(100, 50, 103, 53)}));
    }
}

// A frame change repaints the picture's rectangle, which here reaches past the control. Drawn
// double-buffered, the part the control does not paint comes from the fresh offscreen
// bitmap: black; drawn directly, it keeps what the screen showed.
TEST_F(OnAForm, AFrameChangeOfAPictureLargerThanItsControlRepaintsItsWholeRectangle)
{
    // Centred, 5 x 5 in 3 x 3 begins at (3 - 5) / 2 = -1, so on the form the picture's rectangle
    // is 99,49 to 104,54 while the control covers 100,50 to 103,53.
    const Bytes picture = Concat({HeadWithColors("GIF89a", 5, 5, {Black, Red, Green}),
                                  Image(0, 0, 5, 5, std::vector<int>(25, 1)), Image(0, 0, 5, 5, std::vector<int>(25, 2)),
                                  Trailer});
    for (const bool doubleBuffered : {true, false}) {
        SCOPED_TRACE(doubleBuffered ? "double-buffered" : "direct");
        image->SetDoubleBuffered(doubleBuffered);
        ASSERT_TRUE(Load(*image, picture));
        image->SetBounds(100, 50, 3, 3);
        image->SetCenter(true);
        Show();
        // An ordinary paint is confined to the control, so the picture's overhang does not show.
        ASSERT_EQ(Pixel(99, 49), Blue);
        ASSERT_EQ(Pixel(100, 50), Red);
        image->SetCurrentFrame(2);
        const uint32_t around = doubleBuffered ? Black : Blue;
        ExpectArea(Rect(99, 49, 104, 54), [&](int x, int y) {
            return x >= 100 && x < 103 && y >= 50 && y < 53 ? Green : around;
        });
        EXPECT_EQ(Pixel(98, 48), Blue) << "outside the picture's rectangle";
        // Going back to frame 1 repaints the same rectangle and may blacken the border again, so
        // the form is invalidated after it, not before. The next pass needs that border blue.
        image->SetCurrentFrame(1);
        form.Invalidate();
        app.ProcessMessages();
    }
}

TEST_F(OnAForm, AnInvisibleControlDoesNotRepaint)
{
    ASSERT_TRUE(Load(*image, Concat({HeadWithColors("GIF89a", 1, 1, {Black, Red, Green}), Image(0, 0, 1, 1, {1}),
                                     Image(0, 0, 1, 1, {2}), Trailer})));
    image->SetBounds(5, 5, 1, 1);
    image->SetVisible(false);
    Show();
    app.Backend().ClearPresented();
    // The frame does change, but with the control invisible nothing may be presented, not even the
    // form's own background.
    image->SetCurrentFrame(2);
    EXPECT_TRUE(app.Backend().Presented().empty());
    EXPECT_EQ(Pixel(5, 5), Blue);
}

TEST_F(OnAForm, ThePaletteAnswerIsTheShownFramesWhileThereIsOne)
{
    EXPECT_EQ(image->GetPalette(), nullptr) << "empty";
    ASSERT_TRUE(Load(*image, Concat({HeadWithColors("GIF89a", 1, 1, {Black, Red}), Image(0, 0, 1, 1, {1}),
                                     Image(0, 0, 1, 1, {0}), Trailer})));
    image->SetCurrentFrame(2);
    ASSERT_NE(image->Frames(2)->Bitmap->Palette(), nullptr);
    // Both frames take their colours from the same global table but hold separate palettes; that
    // is what lets the next line tell which frame answered.
    EXPECT_NE(image->Frames(2)->Bitmap->Palette(), image->Frames(1)->Bitmap->Palette());
    EXPECT_EQ(image->GetPalette(), image->Frames(2)->Bitmap->Palette());
    image->SetVisible(false);
    EXPECT_EQ(image->GetPalette(), nullptr) << "invisible";
}
