#pragma once
// The inside of device contexts and the registry of live drawing objects. Only the drawing
// services and the picture classes of this folder look in here.
//
// Ownership: every object made by a Create function lives in the registry until
// DeleteObject/DeleteDC releases it. Stock objects live for the whole process. A surface DC
// only refers to a surface its caller owns.
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/Gdi.h"
#include "platform/graphics/Surface.h"

// Everything SaveDC keeps and RestoreDC puts back.
struct TDeviceState {
    TPoint ViewportOrg;
    std::optional<TRect> Clip;  // device coordinates; none = the whole surface
    COLORREF TextColor = RGB(0, 0, 0);
    COLORREF BkColor = RGB(255, 255, 255);
    int StretchMode = BLACKONWHITE;
    TPoint BrushOrg;
    HBITMAP Bitmap = nullptr;  // memory DCs only
    HBRUSH Brush = nullptr;
    HPALETTE Palette = nullptr;
};

struct TDeviceContext {
    enum class TKind { Screen, Memory, Surface };
    explicit TDeviceContext(TKind kind) : Kind(kind) {}

    const TKind Kind;
    TSurface* WindowSurface = nullptr;  // Surface DCs: the caller's surface
    TDeviceState State;
    std::vector<TDeviceState> Saved;
};

// The surface a DC draws into: its bitmap's for a memory DC, the caller's for a surface DC.
TSurface* TargetOf(HDC dc);
// The default colour table of 8-bit device bitmaps: black first, white last, a colour cube
// and a grey ramp between.
const std::vector<uint32_t>& DefaultColorTable8();
// A colour as a pixel value of surface: 0x00RRGGBB, or the nearest table entry's index.
uint32_t ColorToValue(const TSurface& surface, COLORREF color);

// The registry of live objects and DCs. Release refuses handles it does not know (already
// released, or never made here) and objects that a DC state still holds.
TGdiObject* RegisterObject(std::unique_ptr<TGdiObject> object);
template <class T>
T* AdoptObject(std::unique_ptr<T> object)
{
    return static_cast<T*>(RegisterObject(std::move(object)));
}
bool ReleaseObject(TGdiObject* object);
HDC AdoptContext(std::unique_ptr<TDeviceContext> dc);
std::unique_ptr<TDeviceContext> TakeContext(HDC dc);  // null when unknown

// Counting of DC states that hold an object.
void HoldObject(TGdiObject* object);
void DropObject(TGdiObject* object);
// The 1x1 monochrome bitmap every new memory DC holds.
HBITMAP GetStockBitmap();
// The state of a new DC: stock brush and palette, and for a memory DC the stock bitmap.
TDeviceState FreshDeviceState(bool memory);
