#pragma once
// One top-level window of the system: what the window system calls a top-level TWindow,
// shown by Windows itself. It shows the pixels of its owner's surface, asked for whenever
// Windows wants the window painted, and reports its input to the display (NativeDisplay.h).
// Created hidden; the owner places, shows and presents it.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Types.h"

class TSurface;
class TNativeDisplay;

enum class TNativeFrame { None, Single, Sizeable, Dialog, Tool };

struct TNativeWindowParams {
    TRect Client;  // the client area in screen coordinates
    TNativeFrame Frame = TNativeFrame::Single;
    bool Topmost = false;
    std::string Caption;
};

class TNativeWindow {
public:
    // owner: the native window this one stays above (a box above the window that opened it),
    // or null. surface: the pixels to show, asked for at every paint; null shows black.
    TNativeWindow(TNativeDisplay& display, const void* key, const TNativeWindowParams& params, TNativeWindow* owner,
                  std::function<const TSurface*()> surface);
    ~TNativeWindow();
    TNativeWindow(const TNativeWindow&) = delete;
    TNativeWindow& operator=(const TNativeWindow&) = delete;

    const void* Key() const { return FKey; }
    void Update(const TNativeWindowParams& params, bool visible);
    // Shows area (client coordinates) of the surface now.
    void Present(const TRect& area);
    void Activate();

    // For the display's window procedure.
    struct TState;
    TState& State() { return *FState; }

private:
    const void* FKey;
    std::unique_ptr<TState> FState;
};
