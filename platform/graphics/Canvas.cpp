/*
 * Brush and pen setters fire OnChange only when a value really changes; the canvas listens to its
 * brush alone and then replaces the GDI brush selected in the DC. Drawing calls fetch the DC
 * through Handle(), which first lets a derived canvas prepare it, and do nothing when it is null.
 * Attaching, detaching and brush changes all run DeselectBrush before SelectBrush, so the DC has
 * its own brush back before the next one goes in.
 */
#include "platform/graphics/Canvas.h"

#include "platform/core/Exception.h"
#include "platform/graphics/Graphic.h"

void TBrush::SetColor(TColor color)
{
    if (color == FColor) return;
    FColor = color;
    if (OnChange) OnChange(this);
}

void TBrush::SetStyle(TBrushStyle style)
{
    if (style == FStyle) return;
    FStyle = style;
    if (OnChange) OnChange(this);
}

// Both fields are set before the single OnChange, so a listening canvas rebuilds its GDI brush
// once, from the complete new state. A source that is not a brush goes to the base class.
void TBrush::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TBrush*>(source);
    if (!other) return TPersistent::Assign(source);
    if (other->FColor == FColor && other->FStyle == FStyle) return;
    FColor = other->FColor;
    FStyle = other->FStyle;
    if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor color)
{
    if (color == FColor) return;
    FColor = color;
    if (OnChange) OnChange(this);
}

void TPen::SetStyle(TPenStyle style)
{
    if (style == FStyle) return;
    FStyle = style;
    if (OnChange) OnChange(this);
}

void TPen::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TPen*>(source);
    if (!other) return TPersistent::Assign(source);
    if (other->FColor == FColor && other->FStyle == FStyle) return;
    FColor = other->FColor;
    FStyle = other->FStyle;
    if (OnChange) OnChange(this);
}

TCanvas::TCanvas()
    : FBrush(std::make_unique<TBrush>()), FPen(std::make_unique<TPen>()), FFont(std::make_unique<TFont>())
{
    // The pen needs no such hook, as Rectangle reads its colour and style at each call.
    FBrush->OnChange = [this](TObject*) { BrushChanged(); };
}

// Detaching here restores the DC's brush and deletes the realized one.
TCanvas::~TCanvas() { SetHandle(nullptr); }

HDC TCanvas::Handle()
{
    PrepareHandle();
    return FHandle;
}

void TCanvas::SetHandle(HDC dc)
{
    if (dc == FHandle) return;
    // Must run while FHandle is still the old DC, since that is where the previous brush belongs.
    DeselectBrush();
    FHandle = dc;
    SelectBrush();
}

void TCanvas::SelectBrush()
{
    if (!FHandle) return;
    if (FBrush->Style() == bsClear) {
        // A stock brush is not ours to delete, so FRealizedBrush stays null.
        FPreviousBrush = SelectObject(FHandle, GetStockObject(NULL_BRUSH));
        return;
    }
    FRealizedBrush = CreateSolidBrush(ColorToRGB(FBrush->Color()));
    FPreviousBrush = SelectObject(FHandle, FRealizedBrush);
}

void TCanvas::DeselectBrush()
{
    // Restore first: GDI does not delete a brush that is still selected into a DC.
    if (FHandle && FPreviousBrush) SelectObject(FHandle, FPreviousBrush);
    FPreviousBrush = nullptr;
    if (FRealizedBrush) DeleteObject(FRealizedBrush);
    FRealizedBrush = nullptr;
}

void TCanvas::BrushChanged()
{
    if (!FHandle) return;
    DeselectBrush();
    SelectBrush();
}

void TCanvas::FillRect(const TRect& rect)
{
    HDC dc = Handle();
    if (!dc || FBrush->Style() == bsClear) return;
    HBRUSH brush = CreateSolidBrush(ColorToRGB(FBrush->Color()));
    ::FillRect(dc, rect, brush);
    DeleteObject(brush);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    HDC dc = Handle();
    if (!dc) return;
    // Corners may come in any order; right and bottom are exclusive.
    const TRect outer{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    if (outer.IsEmpty()) return;
    TRect inner = outer;
    // For (0, 0, 10, 5) the strips cover rows 0 and 4 and columns 0 and 9, leaving (1, 1, 9, 4)
    // for the brush. An outline one pixel wide leaves nothing inside.
    if (FPen->Style() == psSolid) {
        HBRUSH pen = CreateSolidBrush(ColorToRGB(FPen->Color()));
        ::FillRect(dc, {outer.Left, outer.Top, outer.Right, outer.Top + 1}, pen);
        ::FillRect(dc, {outer.Left, outer.Bottom - 1, outer.Right, outer.Bottom}, pen);
        ::FillRect(dc, {outer.Left, outer.Top, outer.Left + 1, outer.Bottom}, pen);
        ::FillRect(dc, {outer.Right - 1, outer.Top, outer.Right, outer.Bottom}, pen);
        DeleteObject(pen);
        inner = {outer.Left + 1, outer.Top + 1, outer.Right - 1, outer.Bottom - 1};
    }
    if (!inner.IsEmpty()) FillRect(inner);
}

void TCanvas::Draw(int x, int y, const TGraphic* graphic)
{
    if (!graphic || graphic->Empty()) return;
    StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic* graphic)
{
    if (!graphic || graphic->Empty() || !Handle()) return;
    graphic->Draw(*this, rect);
}

void TCanvas::CopyRect(const TRect& destRect, TCanvas& source, const TRect& sourceRect)
{
    HDC dc = Handle();
    HDC from = source.Handle();
    if (!dc || !from) return;
    StretchBlt(dc, destRect.Left, destRect.Top, destRect.Width(), destRect.Height(), from, sourceRect.Left,
               sourceRect.Top, sourceRect.Width(), sourceRect.Height(), FCopyMode);
}

TColor TCanvas::Pixel(int x, int y)
{
    HDC dc = Handle();
    // GetPixel reports failure as CLR_INVALID, all bits set, which becomes -1 too.
    return dc ? static_cast<TColor>(GetPixel(dc, x, y)) : -1;
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    if (HDC dc = Handle()) ::SetPixel(dc, x, y, ColorToRGB(color));
}

TRect TCanvas::ClipRect()
{
    TRect box;
    HDC dc = Handle();
    if (!dc || !GetClipBox(dc, &box)) return {};
    return box;
}
