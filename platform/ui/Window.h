#pragma once
// Windows of the window system: top-level windows that a backend shows, and hidden
// message-only windows that exist only to receive messages (timers, hand-overs).
// Every function here runs on the main thread, except PostMessage.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Messages.h"

class TSurface;

using TWndProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

enum class TWindowFrame {
    None,        // no border, no caption
    Single,      // fixed frame with caption and the usual buttons
    Sizeable,    // resizable frame
    Dialog,      // fixed frame, caption with a close box only
    Tool,        // slim caption whose only button is the close box; fixed size
};

struct TWindowParams {
    TRect Bounds;                 // screen coordinates of the client area
    TWindowFrame Frame = TWindowFrame::Single;
    bool Topmost = false;
    bool MessageOnly = false;     // never shown, no surface
    std::string Caption;
};

struct TWindow {
    TWndProc Proc;
    TWindowParams Params;
    bool Visible = false;
    bool Alive = true;
    bool Enabled = true;                // a disabled window gets no input (a modal box is up)
    std::unique_ptr<TSurface> Surface;  // client area, 32 bits per pixel, while visible
    TRect Invalid;                      // client coordinates; empty = nothing to paint
    bool EraseOnPaint = false;
    void* BackendData = nullptr;        // for the backend's own bookkeeping
    uint64_t StackOrder = 0;            // higher = nearer the viewer among equals
    ~TWindow();
};

HWND CreateWindowHandle(const TWindowParams& params, TWndProc proc);
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);
LRESULT DefWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
bool ShowWindow(HWND window, int command);
bool IsWindowVisible(HWND window);
// Moves and sizes the client area (screen coordinates); sends WM_MOVE / WM_SIZE when they change.
bool SetWindowBounds(HWND window, const TRect& bounds);
TRect GetWindowBounds(HWND window);
TRect GetClientRect(HWND window);
void SetWindowCaption(HWND window, const std::string& caption);
void SetWindowTopmost(HWND window, bool topmost);
void BringWindowToTop(HWND window);
// Top-level windows in stacking order, bottom first (topmost ones above the rest).
std::vector<HWND> VisibleWindowsBottomUp();

bool InvalidateRect(HWND window, const TRect* rect, bool erase);  // rect null = all of it
bool ValidateRect(HWND window, const TRect* rect);
bool GetUpdateRect(HWND window, TRect* rect);
bool UpdateWindow(HWND window);  // paints now when something is invalid

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    bool fErase = false;
    TRect rcPaint;
};
// Sends WM_ERASEBKGND when the invalid area asked for it, then validates it.
HDC BeginPaint(HWND window, PAINTSTRUCT& ps);
void EndPaint(HWND window, const PAINTSTRUCT& ps);
// A DC over the window's client surface; ReleaseDC shows what was drawn.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// A disabled window receives no mouse or keyboard input.
bool EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);

// Gives window the keyboard focus; a window that is not the active one becomes active, in
// the display's window system too, so that keys reach it there.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();

LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
bool PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);  // any thread

// Window-system timers: WM_TIMER with the identifier in WParam, generated when the queue
// is otherwise empty, never more than one pending per timer. Returns 0 when refused.
uintptr_t SetTimer(HWND window, uintptr_t id, UINT elapse);
bool KillTimer(HWND window, uintptr_t id);
// How many timers the window system grants at once (tests lower it to see a refusal).
void SetTimerLimit(size_t limit);

// The cursor display counter: the cursor shows while it is 0 or more. Returns the new count.
int ShowCursor(bool show);

constexpr int SM_CXSCREEN = 0;   // the primary monitor's size
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CMONITORS = 80;
int GetSystemMetrics(int index);
// The bounds of every monitor in screen coordinates, the primary first, at (0, 0).
std::vector<TRect> MonitorBounds();

// Hidden message-only windows whose messages go to proc; DeallocateHWnd destroys them.
HWND AllocateHWnd(std::function<void(TMessage&)> proc);
void DeallocateHWnd(HWND window);
