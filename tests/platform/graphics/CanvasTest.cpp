// Drawing through a canvas: brush, pen, text, copies and clipping.
#include <gtest/gtest.h>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/platform/graphics/GdiFixtures.h"

using graphics_test::TMemoryDC;
using graphics_test::TRows;

namespace {
// Draws through a TCanvas attached to a memory DC and compares the surface behind that DC with the
// expected rows. SetHandle attaches the canvas, brush, pen, font and copy mode are set on the
// canvas, and SetHandle(nullptr) detaches it again. Expected values are written as 0xRRGGBB
// surface values, while the canvas takes the cl constants. The text tests check only bounds and
// rough pixel counts, as glyph shapes depend on the installed font.
constexpr uint32_t R = 0xFF0000, B = 0x0000FF, K = 0, G = 0x00FF00;

TEST(Canvas, FillRectUsesTheBrushAndAClearBrushLeavesTheSurface)
{
    TMemoryDC dc(3, 1, 32);
    TCanvas canvas;
    canvas.SetHandle(dc.DC());
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect(Rect(1, 0, 3, 1));
    canvas.Brush()->SetStyle(bsClear);
    // Covers all three pixels, yet pixel 0 must stay black and the red ones red.
    canvas.FillRect(Rect(0, 0, 3, 1));
    EXPECT_EQ(dc.Values(), (TRows{{K, R, R}}));
    canvas.SetHandle(nullptr);
}

TEST(Canvas, RectangleHasAPenOutlineAndABrushInside)
{
    TMemoryDC dc(4, 4, 32);
    TCanvas canvas;
    canvas.SetHandle(dc.DC());
    canvas.Pen()->SetColor(clBlue);
    canvas.Brush()->SetColor(clRed);
    // The right and bottom edges are exclusive, so 0, 0, 4, 4 puts the outline on columns and rows
    // 0 and 3.
    canvas.Rectangle(0, 0, 4, 4);
    EXPECT_EQ(dc.Values(), (TRows{{B, B, B, B}, {B, R, R, B}, {B, R, R, B}, {B, B, B, B}}));
    canvas.SetHandle(nullptr);
}

TEST(Canvas, PatternOperationsOnTheHandlePaintWithTheCanvasBrush)
{
    TMemoryDC dc(2, 1, 32);
    TCanvas canvas;
    canvas.SetHandle(dc.DC());
    canvas.Brush()->SetColor(clLime);
    // Goes through canvas.Handle() rather than dc.DC(), and expects the brush set above to be
    // selected into the DC by then.
    PatBlt(canvas.Handle(), 0, 0, 2, 1, PATCOPY);
    EXPECT_EQ(dc.Values(), (TRows{{G, G}}));

    // Detaching gives the DC its own brush back.
    canvas.SetHandle(nullptr);
    EXPECT_EQ(GetCurrentObject(dc.DC(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
}

TEST(Canvas, CopyRectScalesWithTheCopyMode)
{
    TBitmap source;
    source.SetSize(2, 1);
    source.Canvas()->SetPixel(0, 0, clRed);
    source.Canvas()->SetPixel(1, 0, clBlue);
    // The destination starts as cyan, so the AND shows: red & 0x00FFFF is 0 and blue & 0x00FFFF
    // stays 0x0000FF. Each source pixel covers two destination pixels.
    TMemoryDC dc({{0x00FFFF, 0x00FFFF, 0x00FFFF, 0x00FFFF}}, 32);
    TCanvas canvas;
    canvas.SetHandle(dc.DC());
    canvas.SetCopyMode(cmSrcAnd);
    canvas.CopyRect(Rect(0, 0, 4, 1), *source.Canvas(), Rect(0, 0, 2, 1));
    EXPECT_EQ(dc.Values(), (TRows{{K, K, B, B}}));
    canvas.SetHandle(nullptr);
}

TEST(Canvas, PixelsOutsideTheClipReadAsMinusOneAndAreNotSet)
{
    TMemoryDC dc(3, 1, 32);
    TCanvas canvas;
    canvas.SetHandle(dc.DC());
    // The clip is set on the DC behind the canvas's back; the canvas must report and obey it.
    IntersectClipRect(dc.DC(), 0, 0, 1, 1);
    EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 1, 1));
    canvas.SetPixel(2, 0, clRed);
    EXPECT_EQ(canvas.Pixel(2, 0), -1);
    // Read from the surface directly, because Pixel would return -1 here whether or not SetPixel
    // had written.
    EXPECT_EQ(dc.Surface().Value(2, 0), 0u);
    canvas.SetHandle(nullptr);
}

TEST(Canvas, WithoutAHandleNothingIsDrawn)
{
    TCanvas canvas;
    canvas.FillRect(Rect(0, 0, 10, 10));
    canvas.TextOut(0, 0, "x");
    EXPECT_EQ(canvas.Pixel(0, 0), -1);
    EXPECT_TRUE(canvas.ClipRect().IsEmpty());
}

// Text needs the system's fonts; these check only what any face gives.
int CountPixels(const TSurface& s, uint32_t colour)
{
    int n = 0;
    // Each comparison adds 0 or 1, so n is the number of matching pixels.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) n += s.PixelColor(x, y) == colour;
    return n;
}

TEST(Canvas, TextOutWithASolidBrushFillsTheTextCellFirst)
{
    TMemoryDC dc(80, 30, 32);
    TCanvas canvas;
    canvas.SetHandle(dc.DC());
    canvas.Font()->SetName("Arial");
    // A negative height asks for the character height rather than the cell height, so the measured
    // cell may be taller than 16.
    canvas.Font()->SetHeight(-16);
    canvas.Font()->SetColor(clWhite);
    canvas.Brush()->SetColor(clBlue);
    // Measured rather than assumed, since the cell size varies with the font. An empty extent
    // would make the corner checks below meaningless.
    const TSize extent = canvas.TextExtent("HH");
    ASSERT_GT(extent.cx, 0);
    ASSERT_GT(extent.cy, 0);
    EXPECT_EQ(canvas.TextWidth("HH"), extent.cx);
    EXPECT_EQ(canvas.TextHeight("HH"), extent.cy);

    canvas.TextOut(2, 3, "HH");
    const TSurface& s = dc.Surface();
    EXPECT_EQ(s.PixelColor(2, 3), 0x0000FFu) << "the cell's corner is background";
    EXPECT_EQ(s.PixelColor(1, 3), 0u) << "outside the cell";
    // The cell spans x 2 up to, but not including, 2 + extent.cx.
    EXPECT_EQ(s.PixelColor(2 + extent.cx, 3), 0u);
    EXPECT_GT(CountPixels(s, 0xFFFFFF), 10) << "glyph pixels in the font colour";
    canvas.SetHandle(nullptr);
}

TEST(Canvas, TextOutWithAClearBrushOnlyAddsTheGlyphs)
{
    TMemoryDC dc(80, 30, 8);
    // Pixels of this 8-bit surface are indices into these three colours, so the white text must be
    // matched to entry 1. The untouched background is index 0, black.
    dc.Surface().SetColors({0x000000, 0xFFFFFF, 0x808080});
    TCanvas canvas;
    canvas.SetHandle(dc.DC());
    canvas.Font()->SetName("Arial");
    canvas.Font()->SetHeight(-16);
    canvas.Font()->SetColor(clWhite);
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(2, 3, "HH");
    EXPECT_GT(CountPixels(dc.Surface(), 0xFFFFFF), 10);
    EXPECT_EQ(dc.Surface().PixelColor(2, 3), 0u);
    canvas.SetHandle(nullptr);
}

}  // namespace
