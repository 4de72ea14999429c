#pragma once
// The backend for a real display, through SDL2. SDL starts only when the first window or
// screen query needs it, so a program that opens no window never touches the display.
// A present copies and sends only the area that changed, so a frame step of a small picture
// costs that picture's area whatever the window's size; a window whose surface SDL has
// replaced is shown whole. SIGINT and SIGTERM ask every window to close.
#include <map>
#include <memory>

#include "platform/ui/Backend.h"

struct SDL_Window;

class TSdlBackend : public TBackend {
public:
    TSdlBackend();
    ~TSdlBackend() override;

    TSize ScreenSize() override;
    void WindowChanged(HWND window) override;
    void WindowDestroyed(HWND window) override;
    void Present(HWND window, const TRect& rect) override;
    void CursorVisibilityChanged(bool visible) override;
    void ActivateWindow(HWND window) override;
    std::optional<TInputEvent> PollEvent() override;
    void WaitForEvent(std::optional<TClock::time_point> deadline) override;
    void Wake() override;

private:
    struct TNative;
    TNative* NativeOf(HWND window);
    HWND WindowOfId(uint32_t id) const;
    void CreateNative(HWND window);

    std::map<HWND, std::unique_ptr<TNative>> FWindows;
    uint32_t FWakeEvent = 0;
};

