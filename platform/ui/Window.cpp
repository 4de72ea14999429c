/*
 * Implements the window calls on a list of TWindow records, with a backend that puts their
 * surfaces on the display. An HWND is the address of its record, and the calls look it up through
 * Find before using it. SendMessage runs the window's procedure at once, while PostMessage queues
 * under a lock and wakes the main thread. Drawing gathers in one invalid rectangle per window;
 * BeginPaint takes it over, and EndPaint presents what was painted. Bounds and visibility changes
 * pass through SyncSurface, which keeps the surface in step with the window.
 */
#include "platform/ui/Window.h"

#include <algorithm>

#include "platform/core/Exception.h"
#include "platform/graphics/Surface.h"
#include "platform/threads/Synchronize.h"
#include "platform/ui/WindowSystem.h"

namespace window_system {

// Built on first use, so it does not depend on the order in which static objects of other files
// are set up.
TState& State()
{
    static TState state;
    return state;
}

TWindow* Find(HWND window)
{
    if (!window) return nullptr;
    // Compares addresses without reading through the handle, so null or the handle of a removed
    // window gives null. The Alive test also hides a window that is being taken down but is still
    // listed.
    for (auto& w : State().Windows)
        if (w.get() == window && w->Alive) return w.get();
    return nullptr;
}

// Drops the surface of a hidden or message-only window and replaces it when the size differs. A
// plain move keeps the pixels.
void SyncSurface(TWindow& window)
{
    if (window.Params.MessageOnly || !window.Visible) {
        window.Surface.reset();
        return;
    }
    // A surface is at least 1 by 1, even when the bounds are empty.
    const int w = std::max(window.Params.Bounds.Width(), 1);
    const int h = std::max(window.Params.Bounds.Height(), 1);
    if (window.Surface && window.Surface->Width() == w && window.Surface->Height() == h) return;
    window.Surface = std::make_unique<TSurface>(w, h, 32);
    // A new surface holds none of the old picture, so all of it has to be erased and painted.
    window.Invalid = Rect(0, 0, w, h);
    window.EraseOnPaint = true;
}

}  // namespace window_system

using namespace window_system;

// Destroying the unique_ptr to TSurface needs the complete type, which Surface.h provides here.
TWindow::~TWindow() = default;

HWND CreateWindowHandle(const TWindowParams& params, TWndProc proc)
{
    auto window = std::make_unique<TWindow>();
    window->Proc = std::move(proc);
    window->Params = params;
    window->StackOrder = State().NextStackOrder++;
    HWND handle = window.get();
    // Listed before WM_CREATE is sent, because SendMessage finds only listed windows. The list
    // holds pointers, so the handle stays valid when the vector grows.
    State().Windows.push_back(std::move(window));
    if (!params.MessageOnly) Backend().WindowCreated(handle);
    SendMessage(handle, WM_CREATE, 0, 0);
    return handle;
}

bool DestroyWindow(HWND window)
{
    TWindow* w = Find(window);
    if (!w) return false;
    // Hiding and WM_DESTROY come while the window is still alive, since its procedure could not be
    // reached afterwards. Clearing Alive then makes Find refuse the handle for the rest of the
    // teardown.
    if (w->Visible) ShowWindow(window, SW_HIDE);
    SendMessage(window, WM_DESTROY, 0, 0);
    w->Alive = false;
    ForgetTimers(window);
    auto& state = State();
    if (state.Focus == window) state.Focus = nullptr;
    if (state.Active == window) state.Active = nullptr;
    {
        std::lock_guard guard(state.PostedLock);
        // Messages are blanked in place instead of erased, so the queue keeps its length and
        // order.
        for (auto& m : state.Posted)
            if (m.hwnd == window) m.message = WM_NULL;
    }
    if (!w->Params.MessageOnly && HasBackend()) Backend().WindowDestroyed(window);
    auto& windows = state.Windows;
    // Searches again by address, because the messages sent above may have changed the list.
    windows.erase(std::remove_if(windows.begin(), windows.end(), [&](const auto& p) { return p.get() == window; }),
                  windows.end());
    return true;
}

bool IsWindow(HWND window) { return Find(window) != nullptr; }

LRESULT DefWindowProc(HWND window, UINT msg, WPARAM, LPARAM)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Beginning and ending a paint clears the invalid area. Without that, an unhandled
        // WM_PAINT would leave the window asking for paint again and again.
        BeginPaint(window, ps);
        EndPaint(window, ps);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_ERASEBKGND:
        return 0;
    default:
        return 0;
    }
}

// Returns whether the window was visible before, not whether the call worked.
bool ShowWindow(HWND window, int command)
{
    TWindow* w = Find(window);
    if (!w || w->Params.MessageOnly) return false;
    const bool wasVisible = w->Visible;
    const bool show = command != SW_HIDE;
    if (command == SW_SHOWMAXIMIZED) {
        const TSize screen = Backend().ScreenSize();
        // Takes its full size before it is shown, so a hidden window gets its surface at the final
        // size straight away.
        SetWindowBounds(window, Rect(0, 0, screen.cx, screen.cy));
    }
    if (show == wasVisible) return wasVisible;
    w->Visible = show;
    if (show) w->StackOrder = State().NextStackOrder++;
    // The surface must exist before WM_SHOWWINDOW goes out, so that a handler can already draw or
    // invalidate.
    SyncSurface(*w);
    SendMessage(window, WM_SHOWWINDOW, show ? 1 : 0, 0);
    Backend().WindowChanged(window);
    if (show) {
        State().Active = window;
        // A newly shown window becomes active, but takes the focus only when no window holds it.
        if (!State().Focus) State().Focus = window;
        Backend().ActivateWindow(window);
    }
    return wasVisible;
}

bool IsWindowVisible(HWND window)
{
    TWindow* w = Find(window);
    return w && w->Visible;
}

bool SetWindowBounds(HWND window, const TRect& bounds)
{
    TWindow* w = Find(window);
    if (!w) return false;
    const TRect old = w->Params.Bounds;
    // Stops here when nothing changes, which also ends the round trip between a control and its
    // window.
    if (old == bounds) return true;
    w->Params.Bounds = bounds;
    // Bounds and surface are both updated before the messages go out, so handlers that ask for
    // them see the new state.
    SyncSurface(*w);
    if (!w->Params.MessageOnly) Backend().WindowChanged(window);
    // Each message goes out only for its own kind of change: from (0,0,100,50) to (10,0,110,50)
    // the width stays 100, so only WM_MOVE is sent.
    if (old.Left != bounds.Left || old.Top != bounds.Top) SendMessage(window, WM_MOVE, 0, MakeLParam(bounds.Left, bounds.Top));
    if (old.Width() != bounds.Width() || old.Height() != bounds.Height())
        SendMessage(window, WM_SIZE, SIZE_RESTORED, MakeLParam(bounds.Width(), bounds.Height()));
    return true;
}

TRect GetWindowBounds(HWND window)
{
    TWindow* w = Find(window);
    return w ? w->Params.Bounds : TRect{};
}

TRect GetClientRect(HWND window)
{
    TWindow* w = Find(window);
    // Windows have no separate frame area here: the client area is the whole window, moved to
    // (0,0).
    return w ? Rect(0, 0, w->Params.Bounds.Width(), w->Params.Bounds.Height()) : TRect{};
}

void SetWindowCaption(HWND window, const std::string& caption)
{
    TWindow* w = Find(window);
    if (!w || w->Params.Caption == caption) return;
    w->Params.Caption = caption;
    if (!w->Params.MessageOnly) Backend().WindowChanged(window);
}

void SetWindowTopmost(HWND window, bool topmost)
{
    TWindow* w = Find(window);
    if (!w || w->Params.Topmost == topmost) return;
    w->Params.Topmost = topmost;
    if (!w->Params.MessageOnly) Backend().WindowChanged(window);
}

void BringWindowToTop(HWND window)
{
    TWindow* w = Find(window);
    if (!w) return;
    // The counter only grows, so the latest number lies above the earlier ones within the same
    // topmost group.
    w->StackOrder = State().NextStackOrder++;
    if (!w->Params.MessageOnly) Backend().WindowChanged(window);
}

std::vector<HWND> VisibleWindowsBottomUp()
{
    std::vector<HWND> result;
    for (auto& w : State().Windows)
        if (w->Alive && w->Visible && !w->Params.MessageOnly) result.push_back(w.get());
    std::stable_sort(result.begin(), result.end(), [](HWND a, HWND b) {
        // Topmost windows sort after all others whatever their numbers: a topmost window with
        // order 3 still lies above a normal one with order 9.
        if (a->Params.Topmost != b->Params.Topmost) return !a->Params.Topmost;
        return a->StackOrder < b->StackOrder;
    });
    return result;
}

bool InvalidateRect(HWND window, const TRect* rect, bool erase)
{
    TWindow* w = Find(window);
    if (!w) return false;
    if (!w->Visible || !w->Surface) return true;
    const TRect client = GetClientRect(window);
    const TRect area = rect ? IntersectRect(*rect, client) : client;
    if (area.IsEmpty()) return true;
    // Keeps the box around both areas: (0,0,10,10) and (90,90,100,100) become (0,0,100,100).
    w->Invalid = UnionRect(w->Invalid, area);
    // An erase request stays until the next paint, even if later calls do not ask for one.
    w->EraseOnPaint = w->EraseOnPaint || erase;
    Backend().Wake();
    return true;
}

bool ValidateRect(HWND window, const TRect* rect)
{
    TWindow* w = Find(window);
    if (!w) return false;
    // The invalid area is kept as one rectangle, so a partial validation keeps all of it.
    if (!rect || (IntersectRect(*rect, w->Invalid) == w->Invalid)) {
        w->Invalid = TRect{};
        w->EraseOnPaint = false;
    }
    return true;
}

bool GetUpdateRect(HWND window, TRect* rect)
{
    TWindow* w = Find(window);
    if (!w) return false;
    if (rect) *rect = w->Invalid;
    return !w->Invalid.IsEmpty();
}

bool UpdateWindow(HWND window)
{
    TWindow* w = Find(window);
    if (!w) return false;
    // Paints before returning instead of waiting for the message loop, and does nothing when no
    // area is invalid.
    if (!w->Invalid.IsEmpty()) SendMessage(window, WM_PAINT, 0, 0);
    return true;
}

HDC BeginPaint(HWND window, PAINTSTRUCT& ps)
{
    ps = PAINTSTRUCT{};
    TWindow* w = Find(window);
    if (!w || !w->Surface) return nullptr;
    ps.rcPaint = w->Invalid;
    ps.fErase = w->EraseOnPaint;
    ps.hdc = CreateSurfaceDC(w->Surface.get());
    SelectClipRect(ps.hdc, &ps.rcPaint);
    // The area is copied to ps and cleared before any handler runs. What a handler invalidates
    // while painting is thus kept for the next paint instead of being wiped at the end.
    w->Invalid = TRect{};
    w->EraseOnPaint = false;
    if (ps.fErase && !ps.rcPaint.IsEmpty())
        ps.fErase = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps.hdc), 0) == 0;
    return ps.hdc;
}

void EndPaint(HWND window, const PAINTSTRUCT& ps)
{
    if (ps.hdc) DeleteDC(ps.hdc);
    // The window may have been destroyed while it painted, so it is looked up again.
    if (Find(window) && !ps.rcPaint.IsEmpty()) Backend().Present(window, ps.rcPaint);
}

HDC GetDC(HWND window)
{
    TWindow* w = Find(window);
    // Null or an unknown handle gives the shared screen DC, which ReleaseDC must not delete.
    if (!w) return GetScreenDC();
    if (!w->Surface) {
        // A hidden window still gets a working DC: drawing simply goes nowhere visible.
        w->Surface = std::make_unique<TSurface>(std::max(w->Params.Bounds.Width(), 1),
                                                std::max(w->Params.Bounds.Height(), 1), 32);
    }
    return CreateSurfaceDC(w->Surface.get());
}

int ReleaseDC(HWND window, HDC dc)
{
    if (!dc || dc == GetScreenDC()) return 1;
    // Only what the DC could reach is shown again: a caller that drew into a small area
    // clips the DC to it, and a frame step then costs that area, not the window's.
    TRect reach = GetClientRect(window);
    TRect clip;
    TPoint origin;
    // The clip box is relative to the DC's origin and must be read before the DC is deleted.
    // Origin (30,40) with clip (0,0,20,10) makes the window area (30,40,50,50).
    if (GetClipBox(dc, &clip) && GetViewportOrgEx(dc, &origin))
        reach = IntersectRect(reach, OffsetRect(clip, origin.X, origin.Y));
    DeleteDC(dc);
    TWindow* w = Find(window);
    if (w && w->Visible && !reach.IsEmpty()) Backend().Present(window, reach);
    return 1;
}

bool EnableWindow(HWND window, bool enable)
{
    TWindow* w = Find(window);
    if (!w) return false;
    const bool wasDisabled = !w->Enabled;
    w->Enabled = enable;
    return wasDisabled;
}

bool IsWindowEnabled(HWND window)
{
    TWindow* w = Find(window);
    return w && w->Enabled;
}

HWND SetFocus(HWND window)
{
    auto& state = State();
    HWND previous = state.Focus;
    TWindow* w = Find(window);
    // An unknown or null handle leaves the focus where it is.
    if (!w) return previous;
    state.Focus = window;
    // The display gave its focus to whichever window was activated last (a message box that
    // has gone, say) and would keep it there.
    if (w->Visible && state.Active != window) {
        state.Active = window;
        Backend().ActivateWindow(window);
    }
    return previous;
}

// A stored handle counts only while its window is alive.
HWND GetFocus() { return Find(State().Focus) ? State().Focus : nullptr; }
HWND GetActiveWindow() { return Find(State().Active) ? State().Active : nullptr; }

LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TWindow* w = Find(window);
    // The caller cannot tell a missing window from a procedure that answered 0.
    if (!w || !w->Proc) return 0;
    // Keep the procedure alive even if the window is destroyed while it runs.
    TWndProc proc = w->Proc;
    return proc(window, msg, wParam, lParam);
}

bool PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard guard(State().PostedLock);
        State().Posted.push_back(MSG{window, msg, wParam, lParam});
    }
    // Called after the lock is released, so the main thread can get at the queue as soon as it
    // wakes.
    WakeMainThread();
    return true;
}

int ShowCursor(bool show)
{
    int& count = State().CursorCount;
    const bool wasVisible = count >= 0;
    count += show ? 1 : -1;
    // The cursor shows while the count is 0 or more, and the backend hears only of crossings. From
    // 0, two hides and one show give -1, -2, -1: one notice, at the first hide.
    if ((count >= 0) != wasVisible && HasBackend()) Backend().CursorVisibilityChanged(count >= 0);
    return count;
}

int GetSystemMetrics(int index)
{
    const TSize screen = Backend().ScreenSize();
    switch (index) {
    case SM_CXSCREEN: return screen.cx;
    case SM_CYSCREEN: return screen.cy;
    case SM_CMONITORS: return static_cast<int>(MonitorBounds().size());
    default: return 0;
    }
}

std::vector<TRect> MonitorBounds() { return Backend().MonitorBounds(); }

HWND AllocateHWnd(std::function<void(TMessage&)> proc)
{
    TWindowParams params;
    params.MessageOnly = true;
    params.Frame = TWindowFrame::None;
    // The callback also gets WM_CREATE, before the caller has the handle, so it has to pick out
    // the messages it wants, as TTimer does.
    return CreateWindowHandle(params, [proc = std::move(proc)](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        TMessage m{msg, w, l, 0};
        proc(m);
        return m.Result;
    });
}

void DeallocateHWnd(HWND window) { DestroyWindow(window); }
