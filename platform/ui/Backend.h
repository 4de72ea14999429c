#pragma once
// What a display backend does for the window system: it shows top-level windows, reports
// input, keeps the clock for window-system timers, and wakes the message loop. The SDL
// backend drives a real display; the headless backend serves tests. Nothing outside
// platform/ knows which one runs.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/Messages.h"

struct TWindow;
using HWND = TWindow*;

using TClock = std::chrono::steady_clock;

struct TInputEvent {
    // TerminateRequest: the program is asked from outside to end (a signal on a POSIX
    // system); it belongs to no window, and the application decides how to end.
    enum TKind { MouseMove, MouseDown, MouseUp, MouseWheel, KeyDown, KeyUp, Char, CloseRequest, Exposed, TerminateRequest };
    TKind Kind = MouseMove;
    HWND Window = nullptr;      // the top-level window the event belongs to
    TPoint Pos;                 // client coordinates, for mouse events
    int Button = 0;             // 0 left, 1 right, 2 middle
    bool DoubleClick = false;
    int WheelDelta = 0;         // for MouseWheel: 120 a notch, positive away from the user
    uint16_t Key = 0;           // virtual-key code, for key events
    bool System = false;        // a key event with Alt held (or F10): a system key
    uint8_t Ch = 0;             // Windows-1252 byte, for Char
    uint32_t Shift = 0;         // TShiftState bits
    int SignalNumber = 0;       // for TerminateRequest: the signal that asked, 0 for none
};

// A TerminateRequest is posted to no window as this message, WParam the signal number, so
// the application serves it in turn with the input that came before it, in nested loops too.
constexpr UINT CM_TERMINATE_REQUEST = CM_BASE + 210;

class TBackend {
public:
    virtual ~TBackend() = default;

    virtual TSize ScreenSize() = 0;
    virtual int ScreenBitsPerPixel() { return 32; }
    // The bounds of every monitor, the primary first. Screen coordinates have their origin
    // at the primary monitor's top-left corner, so the primary is (0, 0, ScreenSize()) and
    // the others may lie at negative coordinates.
    virtual std::vector<TRect> MonitorBounds()
    {
        const TSize screen = ScreenSize();
        return {Rect(0, 0, screen.cx, screen.cy)};
    }

    // The window system tells the backend about top-level windows; the backend reads the
    // window's bounds, style, caption and surface from the TWindow itself.
    virtual void WindowCreated(HWND) {}
    virtual void WindowChanged(HWND) {}   // bounds, visibility, caption or stacking changed
    virtual void WindowDestroyed(HWND) {}
    // The window's surface changed inside rect (client coordinates).
    virtual void Present(HWND window, const TRect& rect) = 0;
    virtual void CursorVisibilityChanged(bool visible) = 0;
    virtual void ActivateWindow(HWND) {}
    // A screen-saver daemon may lend the program a window of its own to draw in
    // (XScreenSaver does). The backend's screen is then that window, of its size. Handed the
    // window of the show, a backend that was lent one draws window into it from then on,
    // leaving its place, the cursor and all input to the daemon, and returns true; otherwise
    // it returns false and window opens on its own.
    virtual bool ShowInLentWindow(HWND window)
    {
        (void)window;
        return false;
    }
    // A modal message box has just appeared (its window is box); a backend may answer it by
    // posting CM_MESSAGEBOX_ANSWER with the answer in WParam to box.
    virtual void MessageBoxShown(HWND box, const std::string& caption, const std::string& text, uint32_t flags)
    {
        (void)box; (void)caption; (void)text; (void)flags;
    }

    // Next input event, without waiting.
    virtual std::optional<TInputEvent> PollEvent() = 0;
    // Blocks until input arrives, Wake is called, or the deadline (if any) passes.
    virtual void WaitForEvent(std::optional<TClock::time_point> deadline) = 0;
    // Safe from any thread.
    virtual void Wake() = 0;
    virtual TClock::time_point Now() { return TClock::now(); }
};

// The backend the window system uses; set once before the first window, owned here.
void SetBackend(std::unique_ptr<TBackend> backend);
TBackend& Backend();
bool HasBackend();
// The factory used when no backend was set when one is first needed.
void SetDefaultBackendFactory(std::unique_ptr<TBackend> (*factory)());
// Makes the real display the default backend; the display library that the program links
// provides it (platform_sdl), so programs need not know which one that is. When no display
// can be reached, making it raises EOutOfResources "cannot open a display (REASON)"; a
// driver that shows nothing is used only when the environment names it (SDL_VIDEODRIVER).
// From its start the display backend also reports SIGINT, SIGTERM and SIGHUP as
// TerminateRequest events instead of letting them end the process. When the display goes
// away while the program runs, it ends at once with "PROGRAMNAME: lost the display (REASON)"
// on stderr and status 1.
void UseDisplayBackend(const std::string& programName);
// From this call on, SIGINT, SIGTERM and SIGHUP ask the program to end (TerminationRequest.h,
// and TerminateRequest events once the display backend runs) instead of ending the process.
// A program that must end in order whenever a signal comes calls it before anything else;
// otherwise the display backend calls it when it starts.
void CatchTerminationRequests();
