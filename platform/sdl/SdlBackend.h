#pragma once
// The backend for a real display, through SDL2. SDL starts only when the first window or
// screen query needs it, so a program that opens no window never touches the display.
#include <map>
#include <memory>

#include "platform/ui/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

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
    void ResizeTexture(TNative& native, int width, int height);

    std::map<HWND, std::unique_ptr<TNative>> FWindows;
    uint32_t FWakeEvent = 0;
};

