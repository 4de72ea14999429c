// TGIFImage's painting: where the picture lands (DestRect), whether it covers the control
// (UpdateOpaque), drawing the composite in one of the five placements, the paint message,
// and Repaint, which shows a frame change at once.
#include <cmath>

#include "gif/DrawBitmap.h"
#include "gif/GIFImage.h"
#include "platform/core/ScopeExit.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/WinControl.h"
#include "timer/TimerEx.h"

namespace GIFImage {

namespace {

// To the nearest integer, halves to the even one.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// Selects a device context's bitmap back and frees what Repaint made, however it ends.
class TOffscreen {
public:
    TOffscreen(HDC screen, int width, int height)
        : FBitmap(CreateCompatibleBitmap(screen, width, height)), FDC(CreateCompatibleDC(screen))
    {
        FPrevious = SelectObject(FDC, FBitmap);
    }
    ~TOffscreen()
    {
        SelectObject(FDC, FPrevious);
        DeleteObject(FBitmap);
        DeleteDC(FDC);
    }
    TOffscreen(const TOffscreen&) = delete;
    TOffscreen& operator=(const TOffscreen&) = delete;
    HDC DC() const { return FDC; }

private:
    HBITMAP FBitmap;
    HDC FDC;
    HGDIOBJ FPrevious = nullptr;
};

class TWindowDC {
public:
    explicit TWindowDC(HWND window) : FWindow(window), FDC(GetDC(window)) {}
    ~TWindowDC() { ReleaseDC(FWindow, FDC); }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;
    HDC DC() const { return FDC; }

private:
    HWND FWindow;
    HDC FDC;
};

}  // namespace

TRect TGIFImage::DestRect() const
{
    const int w = FImageWidth, h = FImageHeight;
    const int cw = Width(), ch = Height();
    if (FStretched) {
        if (!FStretchRatio || FStretch) return Rect(0, 0, cw, ch);
        if (w == 0 || h == 0) return Rect(0, 0, cw, ch);
        // The ratios are single-precision values, as the placement has always used; the
        // margins are computed from them at full precision.
        const float xr = static_cast<float>(cw) / static_cast<float>(w);
        const float yr = static_cast<float>(ch) / static_cast<float>(h);
        if (xr > yr) {
            const double m = (cw - w * static_cast<double>(yr)) / 2;
            return Rect(RoundEven(m), 0, RoundEven(cw - m), ch);
        }
        const double m = (ch - h * static_cast<double>(xr)) / 2;
        return Rect(0, RoundEven(m), cw, RoundEven(ch - m));
    }
    if (FTile) return Rect(0, 0, cw, ch);
    if (FCenter) return Bounds((cw - w) / 2, (ch - h) / 2, w, h);
    return Rect(0, 0, w, h);
}

void TGIFImage::UpdateOpaque()
{
    FStretched = (FStretch || FStretchRatio) && (Width() != FImageWidth || Height() != FImageHeight);
    const TGIFFrame* first = Frames(1);
    const bool coversWithPicture = !FEmpty && first && !first->Transparent;
    bool opaque = false;
    if (FVisible && (FOpaque || coversWithPicture)) {
        const TRect client = ClientRect();
        opaque = IntersectRect(DestRect(), client) == client;
    }
    if (opaque)
        FControlStyle |= csOpaque;
    else
        FControlStyle &= ~csOpaque;
}

void TGIFImage::DrawToDC(HDC dc)
{
    if (!FVisible) return;
    const int cw = Width(), ch = Height();
    if (FOpaque) {
        HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
        HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
        PatBlt(dc, 0, 0, cw, ch, PATCOPY);
        SelectObject(dc, previous);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    }
    if (FEmpty || FFrameCount == 0 || !FCompositeImage) return;
    // Frame 1 alone decides whether the mask takes part, whatever the later frames are.
    const TGIFFrame* first = Frames(1);
    const bool masked = first && first->Transparent && FCompositeMask;
    auto draw = [&](const TRect& r) {
        if (masked) {
            DrawBitmap(*FCompositeMask, dc, r, SRCAND);
            DrawBitmap(*FCompositeImage, dc, r, SRCINVERT);
        } else {
            DrawBitmap(*FCompositeImage, dc, r, SRCCOPY);
        }
    };
    if (FStretched) {
        draw(DestRect());
    } else if (FTile) {
        const int w = FImageWidth, h = FImageHeight;
        // Without a size the tiles cannot be counted; nothing is drawn.
        if (w <= 0 || h <= 0) return;
        // Both ends included: the last row and column may start on the control's edge and
        // are then clipped away by the surface.
        for (int row = 0; row <= ch / h; ++row)
            for (int column = 0; column <= cw / w; ++column) draw(Bounds(column * w, row * h, w, h));
    } else {
        draw(DestRect());
    }
}

void TGIFImage::Paint()
{
    if (FEmpty && !FOpaque) return TGraphicControl::Paint();
    DrawToDC(Canvas()->Handle());
}

void TGIFImage::WndProc(TMessage& message)
{
    if (message.Msg != WM_PAINT) return TGraphicControl::WndProc(message);
    const uint32_t before = FControlStyle;
    UpdateOpaque();
    if (FControlStyle != before) {
        // The parent painted the background by the old flag; a full repaint follows.
        Invalidate();
    } else if (message.WParam) {
        DrawToDC(reinterpret_cast<HDC>(message.WParam));
    } else {
        TGraphicControl::WndProc(message);
    }
    FAnimationTimer->SetEnabled(ShouldAnimate());
}

void TGIFImage::Repaint()
{
    TWinControl* parent = Parent();
    if (!parent || FRepainting || !FVisible || !parent->HandleAllocated()) return;
    FRepainting = true;
    TScopeExit repainted([this] { FRepainting = false; });
    const HWND window = parent->Handle();
    TWindowDC screen(window);
    const TRect r = OffsetRect(DestRect(), Left(), Top());

    auto paintInto = [&](HDC dc) {
        IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
        if (!(FControlStyle & csOpaque))
            parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
        parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    };
    // The screen is clipped to R as well, so that only R is shown when the DC is released.
    IntersectClipRect(screen.DC(), r.Left, r.Top, r.Right, r.Bottom);
    if (!FDoubleBuffered) return paintInto(screen.DC());
    const TRect client = parent->ClientRect();
    // A window's surface holds 32-bit pixels and is shown only when its DC is released, so
    // on a 32-bit screen an offscreen bitmap, which would be of the same format, changes
    // nothing that is shown: R is painted in place, black first as a new bitmap is, inside
    // the client area the bitmap would cover.
    if (GetDeviceCaps(screen.DC(), BITSPIXEL) * GetDeviceCaps(screen.DC(), PLANES) == 32) {
        IntersectClipRect(screen.DC(), client.Left, client.Top, client.Right, client.Bottom);
        PatBlt(screen.DC(), r.Left, r.Top, r.Width(), r.Height(), BLACKNESS);
        return paintInto(screen.DC());
    }
    TOffscreen offscreen(screen.DC(), client.Width(), client.Height());
    paintInto(offscreen.DC());
    BitBlt(screen.DC(), r.Left, r.Top, r.Width(), r.Height(), offscreen.DC(), r.Left, r.Top, SRCCOPY);
}

}  // namespace GIFImage
