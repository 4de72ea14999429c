#include "platform/ui/Window.h"

#include <algorithm>

#include "platform/core/Exception.h"
#include "platform/graphics/Surface.h"
#include "platform/threads/Synchronize.h"
#include "platform/ui/WindowSystem.h"

namespace window_system {

TState& State()
{
    static TState state;
    return state;
}

TWindow* Find(HWND window)
{
    if (!window) return nullptr;
    for (auto& w : State().windows)
        if (w.get() == window && w->alive) return w.get();
    return nullptr;
}

void SyncSurface(TWindow& window)
{
    if (window.params.messageOnly || !window.visible) {
        window.surface.reset();
        return;
    }
    const int w = std::max(window.params.bounds.Width(), 1);
    const int h = std::max(window.params.bounds.Height(), 1);
    if (window.surface && window.surface->Width() == w && window.surface->Height() == h) return;
    window.surface = std::make_unique<TSurface>(w, h, 32);
    window.invalid = Rect(0, 0, w, h);
    window.eraseOnPaint = true;
}

}  // namespace window_system

using namespace window_system;

TWindow::~TWindow() = default;

HWND CreateWindowHandle(const TWindowParams& params, TWndProc proc)
{
    auto window = std::make_unique<TWindow>();
    window->proc = std::move(proc);
    window->params = params;
    window->stackOrder = State().nextStackOrder++;
    HWND handle = window.get();
    State().windows.push_back(std::move(window));
    if (!params.messageOnly) Backend().WindowCreated(handle);
    SendMessage(handle, WM_CREATE, 0, 0);
    return handle;
}

bool DestroyWindow(HWND window)
{
    TWindow* w = Find(window);
    if (!w) return false;
    if (w->visible) ShowWindow(window, SW_HIDE);
    SendMessage(window, WM_DESTROY, 0, 0);
    w->alive = false;
    ForgetTimers(window);
    auto& state = State();
    if (state.focus == window) state.focus = nullptr;
    if (state.active == window) state.active = nullptr;
    {
        std::lock_guard guard(state.postedLock);
        for (auto& m : state.posted)
            if (m.hwnd == window) m.message = WM_NULL;
    }
    if (!w->params.messageOnly && HasBackend()) Backend().WindowDestroyed(window);
    auto& windows = state.windows;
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

bool ShowWindow(HWND window, int command)
{
    TWindow* w = Find(window);
    if (!w || w->params.messageOnly) return false;
    const bool wasVisible = w->visible;
    const bool show = command != SW_HIDE;
    if (command == SW_SHOWMAXIMIZED) {
        const TSize screen = Backend().ScreenSize();
        SetWindowBounds(window, Rect(0, 0, screen.cx, screen.cy));
    }
    if (show == wasVisible) return wasVisible;
    w->visible = show;
    if (show) w->stackOrder = State().nextStackOrder++;
    SyncSurface(*w);
    SendMessage(window, WM_SHOWWINDOW, show ? 1 : 0, 0);
    Backend().WindowChanged(window);
    if (show) {
        State().active = window;
        if (!State().focus) State().focus = window;
        Backend().ActivateWindow(window);
    }
    return wasVisible;
}

bool IsWindowVisible(HWND window)
{
    TWindow* w = Find(window);
    return w && w->visible;
}

bool SetWindowBounds(HWND window, const TRect& bounds)
{
    TWindow* w = Find(window);
    if (!w) return false;
    const TRect old = w->params.bounds;
    if (old == bounds) return true;
    w->params.bounds = bounds;
    SyncSurface(*w);
    if (!w->params.messageOnly) Backend().WindowChanged(window);
    if (old.Left != bounds.Left || old.Top != bounds.Top) SendMessage(window, WM_MOVE, 0, MakeLParam(bounds.Left, bounds.Top));
    if (old.Width() != bounds.Width() || old.Height() != bounds.Height())
        SendMessage(window, WM_SIZE, SIZE_RESTORED, MakeLParam(bounds.Width(), bounds.Height()));
    return true;
}

TRect GetWindowBounds(HWND window)
{
    TWindow* w = Find(window);
    return w ? w->params.bounds : TRect{};
}

TRect GetClientRect(HWND window)
{
    TWindow* w = Find(window);
    return w ? Rect(0, 0, w->params.bounds.Width(), w->params.bounds.Height()) : TRect{};
}

void SetWindowCaption(HWND window, const std::string& caption)
{
    TWindow* w = Find(window);
    if (!w || w->params.caption == caption) return;
    w->params.caption = caption;
    if (!w->params.messageOnly) Backend().WindowChanged(window);
}

void SetWindowTopmost(HWND window, bool topmost)
{
    TWindow* w = Find(window);
    if (!w || w->params.topmost == topmost) return;
    w->params.topmost = topmost;
    if (!w->params.messageOnly) Backend().WindowChanged(window);
}

void BringWindowToTop(HWND window)
{
    TWindow* w = Find(window);
    if (!w) return;
    w->stackOrder = State().nextStackOrder++;
    if (!w->params.messageOnly) Backend().WindowChanged(window);
}

std::vector<HWND> VisibleWindowsBottomUp()
{
    std::vector<HWND> result;
    for (auto& w : State().windows)
        if (w->alive && w->visible && !w->params.messageOnly) result.push_back(w.get());
    std::stable_sort(result.begin(), result.end(), [](HWND a, HWND b) {
        if (a->params.topmost != b->params.topmost) return !a->params.topmost;
        return a->stackOrder < b->stackOrder;
    });
    return result;
}

bool InvalidateRect(HWND window, const TRect* rect, bool erase)
{
    TWindow* w = Find(window);
    if (!w) return false;
    if (!w->visible || !w->surface) return true;
    const TRect client = GetClientRect(window);
    const TRect area = rect ? IntersectRect(*rect, client) : client;
    if (area.IsEmpty()) return true;
    w->invalid = UnionRect(w->invalid, area);
    w->eraseOnPaint = w->eraseOnPaint || erase;
    Backend().Wake();
    return true;
}

bool ValidateRect(HWND window, const TRect* rect)
{
    TWindow* w = Find(window);
    if (!w) return false;
    // The invalid area is kept as one rectangle, so a partial validation keeps all of it.
    if (!rect || (IntersectRect(*rect, w->invalid) == w->invalid)) {
        w->invalid = TRect{};
        w->eraseOnPaint = false;
    }
    return true;
}

bool GetUpdateRect(HWND window, TRect* rect)
{
    TWindow* w = Find(window);
    if (!w) return false;
    if (rect) *rect = w->invalid;
    return !w->invalid.IsEmpty();
}

bool UpdateWindow(HWND window)
{
    TWindow* w = Find(window);
    if (!w) return false;
    if (!w->invalid.IsEmpty()) SendMessage(window, WM_PAINT, 0, 0);
    return true;
}

HDC BeginPaint(HWND window, PAINTSTRUCT& ps)
{
    ps = PAINTSTRUCT{};
    TWindow* w = Find(window);
    if (!w || !w->surface) return nullptr;
    ps.rcPaint = w->invalid;
    ps.fErase = w->eraseOnPaint;
    ps.hdc = CreateSurfaceDC(w->surface.get());
    SelectClipRect(ps.hdc, &ps.rcPaint);
    w->invalid = TRect{};
    w->eraseOnPaint = false;
    if (ps.fErase && !ps.rcPaint.IsEmpty())
        ps.fErase = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps.hdc), 0) == 0;
    return ps.hdc;
}

void EndPaint(HWND window, const PAINTSTRUCT& ps)
{
    if (ps.hdc) DeleteDC(ps.hdc);
    if (Find(window) && !ps.rcPaint.IsEmpty()) Backend().Present(window, ps.rcPaint);
}

HDC GetDC(HWND window)
{
    TWindow* w = Find(window);
    if (!w) return GetScreenDC();
    if (!w->surface) {
        // A hidden window still gets a working DC: drawing simply goes nowhere visible.
        w->surface = std::make_unique<TSurface>(std::max(w->params.bounds.Width(), 1),
                                                std::max(w->params.bounds.Height(), 1), 32);
    }
    return CreateSurfaceDC(w->surface.get());
}

int ReleaseDC(HWND window, HDC dc)
{
    if (!dc || dc == GetScreenDC()) return 1;
    // Only what the DC could reach is shown again: a caller that drew into a small area
    // clips the DC to it, and a frame step then costs that area, not the window's.
    TRect reach = GetClientRect(window);
    TRect clip;
    TPoint origin;
    if (GetClipBox(dc, &clip) && GetViewportOrgEx(dc, &origin))
        reach = IntersectRect(reach, OffsetRect(clip, origin.X, origin.Y));
    DeleteDC(dc);
    TWindow* w = Find(window);
    if (w && w->visible && !reach.IsEmpty()) Backend().Present(window, reach);
    return 1;
}

bool EnableWindow(HWND window, bool enable)
{
    TWindow* w = Find(window);
    if (!w) return false;
    const bool wasDisabled = !w->enabled;
    w->enabled = enable;
    return wasDisabled;
}

bool IsWindowEnabled(HWND window)
{
    TWindow* w = Find(window);
    return w && w->enabled;
}

HWND SetFocus(HWND window)
{
    HWND previous = State().focus;
    if (Find(window)) State().focus = window;
    return previous;
}

HWND GetFocus() { return Find(State().focus) ? State().focus : nullptr; }
HWND GetActiveWindow() { return Find(State().active) ? State().active : nullptr; }

LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TWindow* w = Find(window);
    if (!w || !w->proc) return 0;
    // Keep the procedure alive even if the window is destroyed while it runs.
    TWndProc proc = w->proc;
    return proc(window, msg, wParam, lParam);
}

bool PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard guard(State().postedLock);
        State().posted.push_back(MSG{window, msg, wParam, lParam});
    }
    WakeMainThread();
    return true;
}

int ShowCursor(bool show)
{
    int& count = State().cursorCount;
    const bool wasVisible = count >= 0;
    count += show ? 1 : -1;
    if ((count >= 0) != wasVisible && HasBackend()) Backend().CursorVisibilityChanged(count >= 0);
    return count;
}

int GetSystemMetrics(int index)
{
    const TSize screen = Backend().ScreenSize();
    switch (index) {
    case SM_CXSCREEN: return screen.cx;
    case SM_CYSCREEN: return screen.cy;
    default: return 0;
    }
}

HWND AllocateHWnd(std::function<void(TMessage&)> proc)
{
    TWindowParams params;
    params.messageOnly = true;
    params.frame = TWindowFrame::None;
    return CreateWindowHandle(params, [proc = std::move(proc)](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        TMessage m{msg, w, l, 0};
        proc(m);
        return m.Result;
    });
}

void DeallocateHWnd(HWND window) { DestroyWindow(window); }
