// Device contexts: the screen device, memory and surface DCs, and the state each DC keeps.
#include <algorithm>
#include <atomic>

#include "platform/graphics/GdiObjects.h"

namespace {
// These defaults stand until SetScreenDevice replaces them. Each field is atomic by itself, not
// the three as a group.
struct TScreenDevice {
    std::atomic<int> Width{800};
    std::atomic<int> Height{600};
    std::atomic<int> BitsPerPixel{32};
};

TScreenDevice& Screen()
{
    static TScreenDevice screen;
    return screen;
}

// Each copy of a state, current or saved, owns one hold on each of these objects; DropState gives
// them back when that copy is discarded.
void HoldState(const TDeviceState& state)
{
    HoldObject(state.Bitmap);
    HoldObject(state.Brush);
    HoldObject(state.Palette);
}

void DropState(const TDeviceState& state)
{
    DropObject(state.Bitmap);
    DropObject(state.Brush);
    DropObject(state.Palette);
}

// The DC's current bitmap becomes free for other DCs.
void Deselect(HDC dc)
{
    // Stock bitmaps carry no owner, and a bitmap that names another DC as its owner is left alone.
    HBITMAP bitmap = dc->State.Bitmap;
    if (bitmap && !bitmap->Stock && bitmap->SelectedInto == dc) bitmap->SelectedInto = nullptr;
}

// Callers may give the corners in either order: (10, 20, 5, 0) becomes {5, 0, 10, 20}.
TRect Normalized(int left, int top, int right, int bottom)
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

int RegionKind(const TRect& r) { return r.IsEmpty() ? NULLREGION : SIMPLEREGION; }
}  // namespace

void SetScreenDevice(int width, int height, int bitsPerPixel)
{
    Screen().Width = width;
    Screen().Height = height;
    Screen().BitsPerPixel = bitsPerPixel;
}

HDC GetScreenDC()
{
    // Built on the first call and kept until the process ends; DeleteDC refuses it.
    static TDeviceContext* screen = [] {
        auto* dc = new TDeviceContext(TDeviceContext::TKind::Screen);  // shared for the whole process
        dc->State = FreshDeviceState(false);
        return dc;
    }();
    return screen;
}

HDC CreateCompatibleDC(HDC /*dc*/)
{
    // Every DC here is on the screen device, so the model DC only names that device.
    auto dc = std::make_unique<TDeviceContext>(TDeviceContext::TKind::Memory);
    dc->State = FreshDeviceState(true);
    return AdoptContext(std::move(dc));
}

HDC CreateSurfaceDC(TSurface* surface)
{
    if (!surface) return nullptr;
    auto dc = std::make_unique<TDeviceContext>(TDeviceContext::TKind::Surface);
    dc->WindowSurface = surface;
    dc->State = FreshDeviceState(false);
    return AdoptContext(std::move(dc));
}

bool DeleteDC(HDC dc)
{
    if (!dc || dc == GetScreenDC()) return false;
    // Ownership moves here, so the context outlives the cleanup below and dc stays valid until the
    // return.
    std::unique_ptr<TDeviceContext> taken = TakeContext(dc);
    if (!taken) return false;
    // Must come before DropState, which gives up this DC's hold on the bitmap that Deselect writes
    // to.
    Deselect(dc);
    DropState(taken->State);
    for (const auto& saved : taken->Saved) DropState(saved);
    return true;
}

TSurface* SurfaceOfDC(HDC dc) { return TargetOf(dc); }

int GetDeviceCaps(HDC dc, int index)
{
    if (!dc) return 0;
    // The answers describe the screen device whichever DC is asked, even one whose bitmap has
    // another depth.
    const int bits = Screen().BitsPerPixel;
    switch (index) {
    case HORZRES: return Screen().Width;
    case VERTRES: return Screen().Height;
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    // An 8-bit screen reports 1 << 8 = 256 entries; deeper ones have no palette and report 0.
    case SIZEPALETTE: return bits <= 8 ? 1 << bits : 0;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | (bits <= 8 ? RC_PALETTE : 0);
    default: return 0;
    }
}

int SetStretchBltMode(HDC dc, int mode)
{
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    const int previous = dc->State.StretchMode;
    dc->State.StretchMode = mode;
    return previous;
}

int GetStretchBltMode(HDC dc) { return dc ? dc->State.StretchMode : 0; }

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    if (!dc) return CLR_INVALID;
    const COLORREF previous = dc->State.TextColor;
    // Keeps only 0x00BBGGRR, so a system colour has to go through ColorToRGB first: 0x8000000F
    // would be kept as 0x00000F, a dark red.
    dc->State.TextColor = color & 0xFFFFFF;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    if (!dc) return CLR_INVALID;
    const COLORREF previous = dc->State.BkColor;
    dc->State.BkColor = color & 0xFFFFFF;
    return previous;
}

COLORREF GetTextColor(HDC dc) { return dc ? dc->State.TextColor : CLR_INVALID; }
COLORREF GetBkColor(HDC dc) { return dc ? dc->State.BkColor : CLR_INVALID; }

bool SetBrushOrgEx(HDC dc, int x, int y, TPoint* previous)
{
    if (!dc) return false;
    if (previous) *previous = dc->State.BrushOrg;
    dc->State.BrushOrg = {x, y};
    return true;
}

bool GetBrushOrgEx(HDC dc, TPoint* origin)
{
    if (!dc || !origin) return false;
    *origin = dc->State.BrushOrg;
    return true;
}

bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* previous)
{
    if (!dc) return false;
    if (previous) *previous = dc->State.ViewportOrg;
    dc->State.ViewportOrg = {x, y};
    return true;
}

bool GetViewportOrgEx(HDC dc, TPoint* origin)
{
    if (!dc || !origin) return false;
    *origin = dc->State.ViewportOrg;
    return true;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    if (!dc) return RGN_ERROR;
    // The clip is kept in device coordinates, so moving the viewport later does not move it. With
    // the origin at (10, 5), the box (0, 0, 20, 20) is kept as (10, 5, 30, 25).
    const TPoint org = dc->State.ViewportOrg;
    const TRect wanted = OffsetRect(Normalized(left, top, right, bottom), org.X, org.Y);
    // An empty result is stored as an empty rectangle, not as an absent one: no clip at all means
    // that the whole target may be drawn on.
    dc->State.Clip = dc->State.Clip ? IntersectRect(*dc->State.Clip, wanted) : (wanted.IsEmpty() ? TRect{} : wanted);
    return RegionKind(*dc->State.Clip);
}

int SelectClipRect(HDC dc, const TRect* rect)
{
    if (!dc) return RGN_ERROR;
    if (!rect) {
        dc->State.Clip.reset();
        return SIMPLEREGION;
    }
    const TPoint org = dc->State.ViewportOrg;
    const TRect wanted = OffsetRect(Normalized(rect->Left, rect->Top, rect->Right, rect->Bottom), org.X, org.Y);
    dc->State.Clip = wanted.IsEmpty() ? TRect{} : wanted;
    return RegionKind(*dc->State.Clip);
}

bool GetClipBox(HDC dc, TRect* rect)
{
    if (!dc || !rect) return false;
    const TSurface* surface = TargetOf(dc);
    TRect visible = surface ? TRect{0, 0, surface->Width(), surface->Height()}
                            : TRect{0, 0, Screen().Width, Screen().Height};
    if (dc->State.Clip) visible = IntersectRect(visible, *dc->State.Clip);
    // Target and clip are in device coordinates, the caller's box in logical ones. An unclipped
    // 800x600 target with the origin at (10, 5) gives (-10, -5, 790, 595).
    const TPoint org = dc->State.ViewportOrg;
    *rect = visible.IsEmpty() ? TRect{} : OffsetRect(visible, -org.X, -org.Y);
    return true;
}

int SaveDC(HDC dc)
{
    if (!dc) return 0;
    // The pushed copy refers to the same objects as the current state, so it needs holds of its
    // own.
    HoldState(dc->State);
    dc->Saved.push_back(dc->State);
    // The depth after the push is the level RestoreDC takes; the first save returns 1, leaving 0
    // for failure.
    return static_cast<int>(dc->Saved.size());
}

bool RestoreDC(HDC dc, int savedIndex)
{
    if (!dc) return false;
    const int count = static_cast<int>(dc->Saved.size());
    // Positive: the level SaveDC returned; negative: that many levels back.
    const int level = savedIndex < 0 ? count + 1 + savedIndex : savedIndex;
    // With three saved states, -1 gives level 3 and -3 gives level 1; 0 and -4 both give 0 and are
    // refused, with the DC unchanged.
    if (level < 1 || level > count) return false;
    // Levels above the wanted one are discarded unused, each giving back its own holds.
    while (static_cast<int>(dc->Saved.size()) > level) {
        DropState(dc->Saved.back());
        dc->Saved.pop_back();
    }
    Deselect(dc);
    DropState(dc->State);
    dc->State = dc->Saved.back();  // the saved state's holds pass to the current one
    dc->Saved.pop_back();
    // Deselect may have just cleared the owner of this very bitmap, when the saved and current
    // states share it, so the DC claims it again.
    if (dc->State.Bitmap && !dc->State.Bitmap->Stock) dc->State.Bitmap->SelectedInto = dc;
    return true;
}
