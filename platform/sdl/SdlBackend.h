#pragma once
// The backend for a real display, through SDL2. SDL starts only when the first window or
// screen query needs it, so a program that opens no window never touches the display.
// A present copies and sends only the area that changed, so a frame step of a small picture
// costs that picture's area whatever the window's size; a window whose surface SDL has
// replaced is shown whole. SIGINT, SIGTERM and SIGHUP come as TerminateRequest events with
// the signal's number, SDL's own quit event as one without. Run by XScreenSaver, the
// backend's screen is the window the daemon lends (see XScreenSaverWindow.h).
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Backend.h"

struct SDL_Window;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_MouseWheelEvent;
struct SDL_TextInputEvent;
struct SDL_WindowEvent;
union SDL_Event;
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
    // Each SDL event of a kind the window system knows becomes its input events, queued in
    // FPending; others are dropped (wake-ups among them).
    void Translate(const SDL_Event& ev);
    void TranslateMotion(const SDL_MouseMotionEvent& motion);
    void TranslateButton(const SDL_MouseButtonEvent& button);
    void TranslateWheel(const SDL_MouseWheelEvent& wheel);
    void TranslateKey(const SDL_KeyboardEvent& key);
    void TranslateText(const SDL_TextInputEvent& text);
    void TranslateWindowEvent(const SDL_WindowEvent& window);
    // A request to end: from a signal (its number), or SDL's own quit (0).
    void TranslateQuit(int signalNumber);

    std::map<HWND, std::unique_ptr<TNative>> FWindows;
    // One SDL event may give several input events (a key and its character, a text of
    // several characters); they wait here for the next polls.
    std::deque<TInputEvent> FPending;
    uint32_t FWakeEvent = 0;
    uint32_t FTerminateEvent = 0;
    std::unique_ptr<TTerminationSignalWatcher> FSignals;
    std::unique_ptr<TNative> FLent;  // the daemon's window, until a window of ours draws in it
    std::optional<TSize> FLentSize;  // the screen, while a daemon lends its window
    std::unique_ptr<SDL_Window, TWindowDestroyer> FWakeReceiver;  // while a daemon lends its window
};

