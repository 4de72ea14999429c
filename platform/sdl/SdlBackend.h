#pragma once
// The backend for a real display, through SDL2. SDL starts only when the first window or
// screen query needs it, so a program that opens no window never touches the display.
// A present copies and sends only the area that changed, so a frame step of a small picture
// costs that picture's area whatever the window's size; a window whose surface SDL has
// replaced is shown whole. SIGINT, SIGTERM and SIGHUP come as TerminateRequest events with
// the signal's number, SDL's own quit event as one without. Run by XScreenSaver, the
// backend's screen is the window the daemon lends (see XScreenSaverWindow.h).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Backend.h"

struct SDL_Window;
class TTerminationSignalWatcher;

class TSdlBackend : public TBackend {
public:
    TSdlBackend();
    ~TSdlBackend() override;

    TSize ScreenSize() override;
    std::vector<TRect> MonitorBounds() override;
    void WindowChanged(HWND window) override;
    void WindowDestroyed(HWND window) override;
    void Present(HWND window, const TRect& rect) override;
    void CursorVisibilityChanged(bool visible) override;
    void ActivateWindow(HWND window) override;
    bool ShowInLentWindow(HWND window) override;
    std::optional<TInputEvent> PollEvent() override;
    void WaitForEvent(std::optional<TClock::time_point> deadline) override;
    void Wake() override;

private:
    struct TNative;
    struct TWindowDestroyer {
        void operator()(SDL_Window* window) const;
    };
    TNative* NativeOf(HWND window);
    // Why the Wayland compositor's connection broke, or "" while it holds (or on X11).
    std::string WaylandConnectionLost();
    // Where the primary monitor's top-left corner lies on the display: the origin of the
    // window system's screen coordinates.
    TPoint PrimaryOrigin();
    HWND WindowOfId(uint32_t id) const;
    bool IsLent(uint32_t id) const;
    void CreateNative(HWND window);

    std::map<HWND, std::unique_ptr<TNative>> FWindows;
    uint32_t FWakeEvent = 0;
    uint32_t FTerminateEvent = 0;
    std::unique_ptr<TTerminationSignalWatcher> FSignals;
    std::unique_ptr<TNative> FLent;  // the daemon's window, until a window of ours draws in it
    std::optional<TSize> FLentSize;  // the screen, while a daemon lends its window
    std::unique_ptr<SDL_Window, TWindowDestroyer> FWakeReceiver;  // while a daemon lends its window
};

