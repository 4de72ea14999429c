#pragma once
// The backend for Windows: every top-level window of the window system is a window of the
// system's own (NativeWindow.h), made when it is first shown; a present copies only the area
// that changed to the screen through GDI. Windows' own close command and the end of a
// session come as close and terminate requests, a console's Ctrl-C as a terminate request
// with SIGINT. Windows keeps the screen, so nothing here can lose it.
#include <map>
#include <memory>

#include "platform/ui/Backend.h"

class TNativeDisplay;
class TNativeWindow;

class TWin32Backend : public TBackend {
public:
    TWin32Backend();
    ~TWin32Backend() override;

    TSize ScreenSize() override;
    std::vector<TRect> MonitorBounds() override;
    void WindowChanged(HWND window) override;
    void WindowDestroyed(HWND window) override;
    void Present(HWND window, const TRect& rect) override;
    void CursorVisibilityChanged(bool visible) override;
    void ActivateWindow(HWND window) override;
    std::optional<TInputEvent> PollEvent() override;
    void WaitForEvent(std::optional<TClock::time_point> deadline) override;
    void Wake() override;

private:
    TNativeWindow* NativeOf(HWND window);

    std::unique_ptr<TNativeDisplay> FDisplay;
    std::map<HWND, std::unique_ptr<TNativeWindow>> FWindows;
};
