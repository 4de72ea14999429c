// TGIFImage's composition: each frame step brings the composite from one frame to the
// next, so showing frame n never needs frames 1 to n - 1 again. Every operation keeps the
// invariant that the image is black wherever the mask is white.
#include "gif/DrawBitmap.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace GIFImage {

namespace {

HDC DCOf(const TBitmap& bitmap) { return bitmap.Canvas()->Handle(); }

TRect FrameRect(const TGIFFrame& frame) { return Bounds(frame.Left, frame.Top, frame.Width, frame.Height); }

// A same-size copy of area of source to (0, 0) of dest.
void SaveArea(const TBitmap& source, const TRect& area, TBitmap& dest)
{
    BitBlt(DCOf(dest), 0, 0, area.Width(), area.Height(), DCOf(source), area.Left, area.Top, SRCCOPY);
}

void Fill(const TBitmap& bitmap, const TRect& area, DWORD rop)
{
    PatBlt(DCOf(bitmap), area.Left, area.Top, area.Width(), area.Height(), rop);
}

}  // namespace

void TGIFImage::DrawFrame()
{
    if (FFrameCount == 0 || FCurrentFrame < 1 || FCurrentFrame > FFrameCount) return;
    TGIFFrame& frame = *Frames(FCurrentFrame);
    if (!FCompositeImage || !frame.Bitmap) return;
    const TRect area = FrameRect(frame);
    TBitmap& image = *FCompositeImage;
    TBitmap* mask = FHasTransparency ? FCompositeMask.get() : nullptr;

    if (frame.Disposal == gdRestorePrevious && frame.SavedImage) {
        if (mask && frame.SavedMask) SaveArea(*mask, area, *frame.SavedMask);
        SaveArea(image, area, *frame.SavedImage);
    }
    if (frame.Transparent && frame.Mask) {
        // Where the frame's mask is white both composites keep what they held; where it is
        // black the image takes the frame's pixels (cleared by the AND, then XORed in) and
        // the composite mask turns black.
        if (mask) DrawBitmap(*frame.Mask, DCOf(*mask), area, SRCAND);
        DrawBitmap(*frame.Bitmap, DCOf(image), area, SRCINVERT);
        DrawBitmap(*frame.Mask, DCOf(image), area, SRCAND);
        DrawBitmap(*frame.Bitmap, DCOf(image), area, SRCINVERT);
    } else {
        if (mask) Fill(*mask, area, BLACKNESS);
        DrawBitmap(*frame.Bitmap, DCOf(image), area, SRCCOPY);
    }
}

void TGIFImage::DisposeFrame(int32_t number)
{
    if (FFrameCount == 0 || number < 1 || number > FFrameCount) return;
    const TGIFFrame& frame = *Frames(number);
    if (!FCompositeImage) return;
    const TRect area = FrameRect(frame);
    TBitmap* mask = FHasTransparency ? FCompositeMask.get() : nullptr;
    switch (frame.Disposal) {
    case gdRestoreBackground:
        // The file's background colour is not used: the area becomes transparent, or black
        // in a picture without transparency.
        if (mask) Fill(*mask, area, WHITENESS);
        Fill(*FCompositeImage, area, BLACKNESS);
        break;
    case gdRestorePrevious:
        if (mask && frame.SavedMask) DrawBitmap(*frame.SavedMask, DCOf(*mask), area, SRCCOPY);
        if (frame.SavedImage) DrawBitmap(*frame.SavedImage, DCOf(*FCompositeImage), area, SRCCOPY);
        break;
    case gdNone:
    case gdLeave:
        break;
    }
}

}  // namespace GIFImage
