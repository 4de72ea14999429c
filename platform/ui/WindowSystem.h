#pragma once
// The window system's shared state; internal to platform/ui.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/ui/MessageLoop.h"
#include "platform/ui/Window.h"

namespace window_system {

struct TTimerEntry {
    HWND window = nullptr;
    uintptr_t id = 0;
    UINT elapse = 0;
    TClock::time_point due;
};

struct TState {
    std::vector<std::unique_ptr<TWindow>> windows;  // owned; a destroyed one is removed
    std::vector<TTimerEntry> timers;
    size_t timerLimit = 10000;
    int cursorCount = 0;
    uint32_t keyboardShift = 0;     // TShiftState of the modifier keys, from the last key event
    WPARAM mouseButtons = 0;        // MK_ flags of the buttons held down, from the input so far
    HWND focus = nullptr;
    HWND active = nullptr;
    uint64_t nextStackOrder = 1;

    std::mutex postedLock;          // guards posted: PostMessage may come from any thread
    std::deque<MSG> posted;
};

TState& State();
TWindow* Find(HWND window);  // null when it is not a live window
void ForgetTimers(HWND window);
std::optional<TClock::time_point> NextTimerDue();
// Called when a live window's surface must follow its size and visibility.
void SyncSurface(TWindow& window);

}  // namespace window_system
