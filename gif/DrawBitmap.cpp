/*
 * Stretches a bitmap onto a device context from its own canvas handle. DrawBitmap first selects
 * the bitmap's palette for the length of the copy, then sets a stretch mode if the sizes differ,
 * and copies last. The guard's destructor restores the palette after StretchBlt, on an exception
 * too.
 */
#include "gif/DrawBitmap.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace GIFImage {

namespace {

// A device of 4 planes with 1 bit each counts as 4 bits.
int DeviceBits(HDC dc) { return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES); }

// Puts the destination's palette back however the copy ends.
class TPaletteSelection {
public:
    TPaletteSelection(HDC dest, HPALETTE palette) : FDest(dest)
    {
        // A bitmap without a palette leaves FSelected false, so the destructor touches nothing.
        if (!palette) return;
        FPrevious = SelectPalette(dest, palette, true);
        FSelected = true;
        RealizePalette(dest);
    }
    ~TPaletteSelection()
    {
        if (FSelected) SelectPalette(FDest, FPrevious, true);
    }
    TPaletteSelection(const TPaletteSelection&) = delete;
    TPaletteSelection& operator=(const TPaletteSelection&) = delete;

private:
    HDC FDest;
    HPALETTE FPrevious = nullptr;
    bool FSelected = false;
};

void ChooseStretchMode(const TBitmap& bitmap, HDC dest, HDC source)
{
    if (DeviceBits(dest) <= 8 && DeviceBits(source) > 8) {
        // Halftoning on a palette device aligns its pattern to the brush origin, which
        // setting the mode disturbs.
        TPoint origin;
        GetBrushOrgEx(dest, &origin);
        SetStretchBltMode(dest, HALFTONE);
        SetBrushOrgEx(dest, origin.X, origin.Y, nullptr);
    } else {
        // When shrinking, WHITEONBLACK merges dropped lines by OR, so thin white parts of a
        // monochrome bitmap survive; COLORONCOLOR simply drops them.
        SetStretchBltMode(dest, bitmap.Monochrome() ? WHITEONBLACK : COLORONCOLOR);
    }
}

}  // namespace

void DrawBitmap(const TBitmap& bitmap, HDC dest, const TRect& rect, DWORD rop)
{
    HDC source = bitmap.Canvas()->Handle();
    TPaletteSelection palette(dest, bitmap.Palette());
    if (bitmap.Width() != rect.Width() || bitmap.Height() != rect.Height()) ChooseStretchMode(bitmap, dest, source);
    StretchBlt(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), source, 0, 0, bitmap.Width(), bitmap.Height(),
               rop);
}

}  // namespace GIFImage
