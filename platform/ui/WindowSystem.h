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
    HWND Window = nullptr;
    uintptr_t Id = 0;
    UINT Elapse = 0;
    TClock::time_point Due;
};

struct TState {
    std::vector<std::unique_ptr<TWindow>> Windows;  // owned; a destroyed one is removed
    std::vector<TTimerEntry> Timers;
    size_t TimerLimit = 10000;
    int CursorCount = 0;
    uint32_t KeyboardShift = 0;     // TShiftState of the modifier keys, from the last key event
    WPARAM MouseButtons = 0;        // MK_ flags of the buttons held down, from the input so far
    HWND Focus = nullptr;
    HWND Active = nullptr;
    uint64_t NextStackOrder = 1;

    std::mutex PostedLock;          // guards posted: PostMessage may come from any thread
    std::deque<MSG> Posted;
};

TState& State();
TWindow* Find(HWND window);  // null when it is not a live window
void ForgetTimers(HWND window);
std::optional<TClock::time_point> NextTimerDue();
// Called when a live window's surface must follow its size and visibility.
void SyncSurface(TWindow& window);

}  // namespace window_system
