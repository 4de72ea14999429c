// DrawBitmap: the stretch mode it chooses and the copy it makes.
#include <gtest/gtest.h>

#include "gif/DrawBitmap.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Surface.h"
#include "tests/gif/GifStreams.h"

using namespace GIFImage;
using namespace gif_test;

namespace {

// A frame with a palette: 2 x 1, indices 0 and 1 of a red and blue local table, index 1
// transparent.
Bytes RedBlue()
{
    return Concat({Head("GIF89a", 2, 1), Control(0x01, 0, 1),
                   Bytes{0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0x80},  // 2 x 1, local table of 2
                   Bytes{255, 0, 0, 0, 0, 255},                // red, blue
                   LiteralImageData(2, {0, 1}), Bytes{0x3B}});
}

struct TTarget {
    TTarget() { Bitmap.SetSize(8, 4); }
    HDC Dc() { return Bitmap.Canvas()->Handle(); }
    uint32_t At(int x, int y) const { return Bitmap.Surface()->PixelColor(x, y); }
    TBitmap Bitmap;
};

}  // namespace

TEST(DrawBitmap, SameSizeCopyLeavesTheStretchModeAlone)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, RedBlue()));
    TTarget target;
    SetStretchBltMode(target.Dc(), BLACKONWHITE);
    DrawBitmap(*image.Frames(1)->Bitmap, target.Dc(), Bounds(3, 2, 2, 1), SRCCOPY);
    EXPECT_EQ(GetStretchBltMode(target.Dc()), BLACKONWHITE);
    EXPECT_EQ(target.At(3, 2), 0xFF0000u);
    EXPECT_EQ(target.At(4, 2), 0x0000FFu);
    EXPECT_EQ(target.At(2, 2), 0x000000u);
}

TEST(DrawBitmap, StretchedColourBitmapUsesColorOnColor)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, RedBlue()));
    TTarget target;
    DrawBitmap(*image.Frames(1)->Bitmap, target.Dc(), Bounds(0, 0, 4, 2), SRCCOPY);
    EXPECT_EQ(GetStretchBltMode(target.Dc()), COLORONCOLOR);
    EXPECT_EQ(target.At(1, 1), 0xFF0000u);
    EXPECT_EQ(target.At(2, 0), 0x0000FFu);
}

TEST(DrawBitmap, StretchedMaskUsesWhiteOnBlackAndTheRasterOperation)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, RedBlue()));
    TTarget target;
    PatBlt(target.Dc(), 0, 0, 8, 4, WHITENESS);
    // The mask is black (opaque) then white (transparent); AND keeps white only under white.
    DrawBitmap(*image.Frames(1)->Mask, target.Dc(), Bounds(0, 0, 4, 4), SRCAND);
    EXPECT_EQ(GetStretchBltMode(target.Dc()), WHITEONBLACK);
    EXPECT_EQ(target.At(1, 3), 0x000000u);
    EXPECT_EQ(target.At(3, 0), 0xFFFFFFu);
    EXPECT_EQ(target.At(5, 0), 0xFFFFFFu);  // outside the rectangle
}

TEST(DrawBitmap, RestoresTheDestinationPalette)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, RedBlue()));
    ASSERT_NE(image.Frames(1)->Bitmap->Palette(), nullptr);
    TTarget target;
    const HGDIOBJ before = GetCurrentObject(target.Dc(), OBJ_PAL);
    DrawBitmap(*image.Frames(1)->Bitmap, target.Dc(), Bounds(0, 0, 2, 1), SRCCOPY);
    EXPECT_EQ(GetCurrentObject(target.Dc(), OBJ_PAL), before);
}
