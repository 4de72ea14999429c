// TBitmap as pictures and frame composition use it: size, format, canvas, handle, copies.
#include <gtest/gtest.h>

#include "platform/core/Exception.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace {
constexpr uint32_t White = 0xFFFFFF;

TEST(Bitmap, MonochromeBeforeOrAfterTheSizeGivesAOneBitBlackWhitePicture)
{
    TBitmap before, after;
    before.SetMonochrome(true);
    // The width is set while the height is still 0, so the one-bit format has to be remembered
    // until there is a picture to make.
    before.SetWidth(9);
    before.SetHeight(4);
    after.SetWidth(9);
    after.SetHeight(4);
    after.SetMonochrome(true);
    for (TBitmap* b : {&before, &after}) {
        EXPECT_TRUE(b->Monochrome());
        ASSERT_NE(b->Surface(), nullptr);
        EXPECT_EQ(b->Surface()->BitsPerPixel(), 1);
        EXPECT_EQ(b->Width(), 9);
        EXPECT_EQ(b->Height(), 4);
    }
}

TEST(Bitmap, NewBitmapsHaveTheScreensFormatAndStartBlack)
{
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    bitmap.SetSize(3, 2);
    EXPECT_FALSE(bitmap.Empty());
    EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
    EXPECT_FALSE(bitmap.Monochrome());
    EXPECT_EQ(bitmap.Canvas()->Pixel(2, 1), clBlack);
}

TEST(Bitmap, BecomingMonochromeTurnsWhiteIntoOnesAndEverythingElseIntoZeros)
{
    TBitmap bitmap;
    bitmap.SetSize(3, 1);
    bitmap.Canvas()->SetPixel(0, 0, clWhite);
    // Silver is light but not white, so its zero shows that the conversion tests for white itself
    // and not for brightness.
    bitmap.Canvas()->SetPixel(1, 0, clSilver);
    bitmap.Canvas()->SetPixel(2, 0, clRed);
    bitmap.SetMonochrome(true);
    ASSERT_TRUE(bitmap.Monochrome());
    EXPECT_EQ(bitmap.Surface()->Value(0, 0), 1u);
    EXPECT_EQ(bitmap.Surface()->Value(1, 0), 0u);
    EXPECT_EQ(bitmap.Surface()->Value(2, 0), 0u);

    // Going back restores the format but not the lost colours: a one becomes full white.
    bitmap.SetMonochrome(false);
    EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
    EXPECT_EQ(bitmap.Surface()->Value(0, 0), White);
}

TEST(Bitmap, ResizingKeepsThePixelsThatStayInside)
{
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    bitmap.Canvas()->SetPixel(1, 1, clLime);
    // Growing keeps pixel (1, 1) in its place and fills the new row and column with black.
    bitmap.SetSize(3, 3);
    EXPECT_EQ(bitmap.Canvas()->Pixel(1, 1), clLime);
    EXPECT_EQ(bitmap.Canvas()->Pixel(2, 2), clBlack);
    bitmap.SetHeight(0);
    EXPECT_TRUE(bitmap.Empty());
}

TEST(Bitmap, HandleCanBeSelectedElsewhereAndTheCanvasTakesItBack)
{
    TBitmap bitmap;
    bitmap.SetSize(2, 1);
    TCanvas* canvas = bitmap.Canvas();
    HDC other = CreateCompatibleDC(nullptr);
    // GDI lets a bitmap be selected into one device context at a time, so Handle has to release it
    // from the canvas first; otherwise SelectObject would return null.
    HGDIOBJ previous = SelectObject(other, bitmap.Handle());
    ASSERT_NE(previous, nullptr);
    PatBlt(other, 0, 0, 1, 1, WHITENESS);
    // Puts the former object back before the context is deleted, which frees the bitmap for its
    // own canvas.
    SelectObject(other, previous);
    DeleteDC(other);

    EXPECT_EQ(canvas->Pixel(0, 0), clWhite);
    canvas->SetPixel(1, 0, clRed);
    // The surface holds red in bits 16 to 23, while clRed, like RGB, has it in the lowest byte.
    EXPECT_EQ(bitmap.Surface()->Value(1, 0), 0xFF0000u);
}

TEST(Bitmap, DrawScalesOntoAnotherCanvas)
{
    TBitmap source;
    source.SetSize(2, 1);
    source.Canvas()->SetPixel(0, 0, clRed);
    source.Canvas()->SetPixel(1, 0, clBlue);
    TBitmap dest;
    dest.SetSize(4, 2);
    // Each source pixel becomes a 2 by 2 square: red fills columns 0 and 1, blue columns 2 and 3.
    dest.Canvas()->StretchDraw(Rect(0, 0, 4, 2), &source);
    EXPECT_EQ(dest.Canvas()->Pixel(1, 1), clRed);
    EXPECT_EQ(dest.Canvas()->Pixel(2, 0), clBlue);
    // Draws unscaled, so the red pixel covers (3, 1), which was blue, and the blue one falls
    // outside the picture.
    dest.Canvas()->Draw(3, 1, &source);
    EXPECT_EQ(dest.Canvas()->Pixel(3, 1), clRed);
}

TEST(Bitmap, MonochromeDrawsBlackOnWhiteWhateverTheTargetDCColours)
{
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(2, 1);
    mask.Surface();
    // Sets the second pixel to one and leaves the first at zero, giving one pixel of each kind.
    PatBlt(mask.Canvas()->Handle(), 1, 0, 1, 1, WHITENESS);
    TBitmap dest;
    dest.SetSize(2, 1);
    // GDI paints the zeros of a one-bit source in the target's text colour, so without precautions
    // the first pixel would come out red. Draw must use black for it and then put this colour
    // back.
    SetTextColor(dest.Canvas()->Handle(), RGB(255, 0, 0));
    dest.Canvas()->Draw(0, 0, &mask);
    EXPECT_EQ(dest.Canvas()->Pixel(0, 0), clBlack);
    EXPECT_EQ(dest.Canvas()->Pixel(1, 0), clWhite);
    EXPECT_EQ(GetTextColor(dest.Canvas()->Handle()), RGB(255, 0, 0));
}

TEST(Bitmap, AssignMakesAnIndependentCopy)
{
    TBitmap original;
    original.SetPixelFormat(pf8bit);
    original.SetSize(2, 2);
    original.ScanLine(1)[1] = 7;
    TBitmap copy;
    copy.Assign(&original);
    EXPECT_EQ(copy.PixelFormat(), pf8bit);
    EXPECT_EQ(copy.ScanLine(1)[1], 7);
    // Changing the original after the copy shows that the two do not share pixels.
    original.ScanLine(1)[1] = 9;
    EXPECT_EQ(copy.ScanLine(1)[1], 7);

    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
}

TEST(Bitmap, ScanLineOutsideThePictureIsRefused)
{
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    // Rows run from 0 to height - 1, here 0 and 1, so 2 and -1 are the nearest rows outside.
    EXPECT_THROW(bitmap.ScanLine(2), EInvalidGraphic);
    EXPECT_THROW(bitmap.ScanLine(-1), EInvalidGraphic);
}

TEST(Bitmap, StoredDataIsALengthAndTheBmpFile)
{
    TBitmap original;
    original.SetSize(3, 2);
    original.Canvas()->SetPixel(2, 1, clYellow);
    TMemoryStream stored;
    original.WriteData(stored);
    const auto* bytes = reinterpret_cast<const uint8_t*>(stored.Memory());
    // The length is stored lowest byte first and does not count its own 4 bytes. The top byte is
    // widened to unsigned before the shift, since shifting it as an int could reach the sign bit.
    const uint32_t length = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    EXPECT_EQ(length, stored.Size() - 4);
    EXPECT_EQ(bytes[4], 'B');
    EXPECT_EQ(bytes[5], 'M');

    stored.SetPosition(0);
    TBitmap copy;
    copy.ReadData(stored);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Canvas()->Pixel(2, 1), clYellow);
    // Reading stops right behind the picture, so data stored after it could be read next.
    EXPECT_EQ(stored.Position(), stored.Size());
}

TEST(Bitmap, OnChangeFiresWhenThePictureChanges)
{
    TBitmap bitmap;
    int changes = 0;
    bitmap.OnChange = [&](TObject*) { ++changes; };
    bitmap.SetSize(2, 2);
    // Setting the size it already has is no change, so three calls give two notifications.
    bitmap.SetSize(2, 2);
    bitmap.SetMonochrome(true);
    EXPECT_EQ(changes, 2);
}

}  // namespace
