/*
 * Connects a control to its own window and shares that window among windowless children. The
 * window is made on the first call of Handle; its messages enter through MainWndProc, go on to
 * Perform, and WndProc sorts them into painting, mouse, keyboard, wheel, palette and bounds work.
 * Painting walks FControls from the bottom up, while hit testing walks it from the top down, so
 * the order of that list is the z-order for both. Bounds travel both ways between control and
 * window, with FSyncingBounds marking the way back.
 */
#include "platform/ui/WinControl.h"

#include <algorithm>

#include "platform/core/ClassInfo.h"
#include "platform/core/ScopeExit.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/RectSubtract.h"

const TClassInfo& TWinControl::StaticClassInfo()
{
    static const TClassInfo info("TWinControl", &TControl::StaticClassInfo());
    return info;
}
const TClassInfo& TWinControl::ClassInfo() const { return StaticClassInfo(); }

TWinControl::TWinControl(TComponent* owner) : TControl(owner)
{
    // This assigns the whole style, replacing whatever the base constructor set.
    FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks | csAcceptsControls;
}

TWinControl::~TWinControl()
{
    // Children are not owned, so they are only detached; one that outlives this control must not
    // keep a pointer to it.
    for (TControl* c : FControls) c->FParent = nullptr;
    FControls.clear();
    DestroyHandle();
}

HWND TWinControl::Handle()
{
    if (!FHandle) CreateHandle();
    return FHandle;
}

TWindowParams TWinControl::CreateParams()
{
    TWindowParams params;
    params.Bounds = BoundsRect();
    return params;
}

void TWinControl::CreateHandle()
{
    // WM_CREATE is sent before CreateWindowHandle returns, so FHandle is still null while it is
    // handled. Code reacting to WM_CREATE must not call Handle(), which would start a second
    // window.
    FHandle = CreateWindowHandle(CreateParams(), [this](HWND, UINT msg, WPARAM w, LPARAM l) {
        return MainWndProc(msg, w, l);
    });
}

void TWinControl::DestroyHandle()
{
    if (!FHandle) return;
    HWND handle = FHandle;
    // Cleared before the call because DestroyWindow still sends messages here. With a null
    // FHandle, DefaultHandler and the bounds sync ignore them, and a nested DestroyHandle returns
    // at once.
    FHandle = nullptr;
    DestroyWindow(handle);
}

// Stops exceptions here, so that none unwinds into the code that sent the message; the sender gets
// 0 instead.
LRESULT TWinControl::MainWndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    try {
        return Perform(msg, wParam, lParam);
    } catch (...) {
        Application->HandleException(this);
        return 0;
    }
}

TControl* TWinControl::ControlAtPos(TPoint p) const
{
    // Runs backwards because the last entry is the topmost.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if ((*it)->Visible() && (*it)->BoundsRect().Contains(p)) return *it;
    return nullptr;
}

void TWinControl::InsertControl(TControl* control)
{
    FControls.push_back(control);
    control->FParent = this;
}

void TWinControl::RemoveControl(TControl* control)
{
    // Otherwise RouteMouse would keep sending mouse messages to a control that has left.
    if (FMouseControl == control) FMouseControl = nullptr;
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
    control->FParent = nullptr;
}

void TWinControl::ChangeZOrder(TControl* control, bool toFront)
{
    auto it = std::find(FControls.begin(), FControls.end(), control);
    // A control that is not a child here is left as it is, without a repaint.
    if (it == FControls.end()) return;
    FControls.erase(it);
    if (toFront)
        FControls.push_back(control);
    else
        FControls.insert(FControls.begin(), control);
    control->Invalidate();
}

void TWinControl::InvalidateArea(const TRect& rect)
{
    if (FHandle) InvalidateRect(FHandle, &rect, true);
}

void TWinControl::Invalidate()
{
    if (FHandle) InvalidateRect(FHandle, nullptr, true);
}

void TWinControl::Update()
{
    if (FHandle) UpdateWindow(FHandle);
}

TPoint TWinControl::ClientOrigin() const
{
    if (FHandle) {
        const TRect b = GetWindowBounds(FHandle);
        return Point(b.Left, b.Top);
    }
    return Point(Left(), Top());
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    // The control's own values are set first. SetWindowBounds then sends WM_MOVE or WM_SIZE, which
    // comes back through WindowMoved with the same bounds and stops there.
    TControl::SetBounds(left, top, width, height);
    if (FHandle && !FSyncingBounds) SetWindowBounds(FHandle, Bounds(left, top, width, height));
}

void TWinControl::WindowMoved(const TRect& bounds)
{
    // The window already has these bounds, so a SetBounds on this control during the update must
    // not push them to the window again.
    FSyncingBounds = true;
    TControl::SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    FSyncingBounds = false;
}

void TWinControl::SetVisible(bool value)
{
    TControl::SetVisible(value);
    // Without a window only the property changes; no window is created for it.
    if (FHandle) ShowWindow(FHandle, value ? SW_SHOW : SW_HIDE);
}

void TWinControl::ParentColorChanged()
{
    TControl::ParentColorChanged();
    for (TControl* c : FControls)
        if (c->ParentColor()) c->ParentColorChanged();
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    for (TControl* c : FControls)
        if (c->ParentFont()) c->FontChanged();
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root)
{
    // Reports only the children that root owns, not every control placed here.
    for (TControl* c : FControls)
        if (c->Owner() == root) proc(c);
}

void TWinControl::EraseBackground(HDC dc)
{
    TRect clip;
    if (!GetClipBox(dc, &clip)) clip = ClientRect();
    std::vector<TRect> opaque;
    // Only visible children that fill their whole area may be left out. Leaving out any other
    // would let old pixels show through.
    for (TControl* c : FControls)
        if (c->Visible() && (c->ControlStyle() & csOpaque)) opaque.push_back(c->BoundsRect());
    HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
    // Skipping the opaque children spares them a flash of background colour before they paint.
    for (const TRect& r : SubtractRects(ClientRect(), opaque)) FillRect(dc, r, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

void TWinControl::PaintControls(HDC dc)
{
    TRect clip;
    const bool clipped = GetClipBox(dc, &clip);
    // Copy: a child's paint may change the list (a repaint that releases a part).
    const std::vector<TControl*> controls = FControls;
    for (TControl* c : controls) {
        if (!c->Visible()) continue;
        const TRect bounds = c->BoundsRect();
        // Children wholly outside the clip are not asked to paint, so a small invalid area costs
        // little.
        if (clipped && IntersectRect(bounds, clip).IsEmpty()) continue;
        const int saved = SaveDC(dc);
        TPoint origin;
        GetViewportOrgEx(dc, &origin);
        // The child's position is added to the current origin, so this also works in a DC that is
        // already shifted: origin (5,5) and a child at (10,20) give (15,25). The clip set next is
        // therefore in the child's own coordinates.
        SetViewportOrgEx(dc, origin.X + bounds.Left, origin.Y + bounds.Top, nullptr);
        IntersectClipRect(dc, 0, 0, bounds.Width(), bounds.Height());
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        // Undoes origin and clip together; without it the next child would be placed relative to
        // this one.
        RestoreDC(dc, saved);
    }
}

void TWinControl::PaintHandler(HDC dc, bool)
{
    PaintControls(dc);
}

LRESULT TWinControl::RealizeControlPalette()
{
    // The topmost control with a picture palette gets the screen's colours first.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        HPALETTE palette = (*it)->Visible() ? (*it)->GetPalette() : nullptr;
        if (!palette) continue;
        // A memory DC is enough to realize the palette. The previous palette is selected back
        // before the DC is deleted, so that the child's palette is not left selected in it.
        HDC dc = CreateCompatibleDC(nullptr);
        HPALETTE previous = SelectPalette(dc, palette, false);
        const unsigned mapped = RealizePalette(dc);
        SelectPalette(dc, previous, false);
        DeleteDC(dc);
        // Mapped entries may have changed the screen's colours, so the picture is drawn again.
        if (mapped > 0) Invalidate();
        return static_cast<LRESULT>(mapped);
    }
    return 0;
}

// Passes a mouse message to the holding child or, failing that, to the one under the cursor. False
// means no child took it and this control should handle it itself.
bool TWinControl::RouteMouse(TMessage& message)
{
    const TPoint p = Point(GetXLParam(message.LParam), GetYLParam(message.LParam));
    TControl* target = FMouseControl ? FMouseControl : ControlAtPos(p);
    if (!target) return false;
    const bool down = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_RBUTTONDOWN || message.Msg == WM_MBUTTONDOWN ||
                      message.Msg == WM_LBUTTONDBLCLK || message.Msg == WM_RBUTTONDBLCLK || message.Msg == WM_MBUTTONDBLCLK;
    const bool up = message.Msg == WM_LBUTTONUP || message.Msg == WM_RBUTTONUP || message.Msg == WM_MBUTTONUP;
    if (down && (target->ControlStyle() & csCaptureMouse)) FMouseControl = target;
    // WParam tells which buttons are still down. With left and right pressed, releasing left
    // leaves MK_RBUTTON set and the child keeps the mouse; releasing right then frees it. The
    // target was chosen above, so it still gets this last release.
    if (up && (message.WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) FMouseControl = nullptr;
    const TRect b = target->BoundsRect();
    // Coordinates become relative to the child and may be negative during a drag: cursor (50,40)
    // over a child at (30,45) arrives as (20,-5).
    message.Result = target->Perform(message.Msg, message.WParam, MakeLParam(p.X - b.Left, p.Y - b.Top));
    return true;
}

void TWinControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_PAINT: {
        if (message.WParam) {
            // The caller supplied the DC, so there is no BeginPaint, no background erase, and the
            // invalid area stays as it was.
            PaintHandler(reinterpret_cast<HDC>(message.WParam), false);
        } else if (FHandle) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(FHandle, ps);
            // Runs even when a paint handler throws, so the DC is freed and the painted area still
            // gets presented.
            const TScopeExit endPaint([&] { EndPaint(FHandle, ps); });
            if (dc) PaintHandler(dc, true);
        }
        return;
    }
    case WM_ERASEBKGND:
        EraseBackground(reinterpret_cast<HDC>(message.WParam));
        // Tells BeginPaint that the background needs no further erasing.
        message.Result = 1;
        return;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
        if (RouteMouse(message)) return;
        HandleMouseMessage(message);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // Handlers get a local copy by reference; what they write to it does not go back into the
        // message.
        uint16_t key = static_cast<uint16_t>(message.WParam);
        KeyDown(key, KeyboardShiftState());
        return;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        uint16_t key = static_cast<uint16_t>(message.WParam);
        KeyUp(key, KeyboardShiftState());
        return;
    }
    case WM_CHAR: {
        // Keeps only the low byte of the character code.
        char key = static_cast<char>(message.WParam);
        KeyPress(key);
        return;
    }
    case WM_MOUSEWHEEL: {
        // The upper half of WParam is signed: 0xFF880000 gives 0xFF88, that is -120. The lower
        // half holds the key and button flags.
        const int delta = static_cast<int16_t>((static_cast<uint32_t>(message.WParam) >> 16) & 0xFFFF);
        const TPoint pos = Point(GetXLParam(message.LParam), GetYLParam(message.LParam));
        message.Result = DoMouseWheel(KeysToShiftState(message.WParam & 0xFFFF), delta, pos) ? 1 : 0;
        return;
    }
    case WM_QUERYNEWPALETTE:
        message.Result = RealizeControlPalette();
        return;
    case WM_MOVE:
    case WM_SIZE:
        // Reads the bounds from the window instead of LParam, so both messages carry position and
        // size over in full.
        if (FHandle) WindowMoved(GetWindowBounds(FHandle));
        return;
    default:
        DefaultHandler(message);
        return;
    }
}

void TWinControl::DefaultHandler(TMessage& message)
{
    if (FHandle) message.Result = DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift)
{
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift)
{
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key)
{
    if (OnKeyPress) OnKeyPress(this, key);
}

bool TWinControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    // With no handler assigned the turn counts as not handled.
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    return handled;
}
