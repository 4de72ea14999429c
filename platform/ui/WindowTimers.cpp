#include <algorithm>
#include <chrono>

#include "platform/ui/Window.h"
#include "platform/ui/WindowSystem.h"

// Timers belong to windows: each is due at a point of the backend's clock and arrives as a
// WM_TIMER through the message loop, which sleeps until the earliest one is due.
namespace window_system {

void ForgetTimers(HWND window)
{
    auto& timers = State().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const TTimerEntry& t) { return t.window == window; }),
                 timers.end());
}

std::optional<TClock::time_point> NextTimerDue()
{
    std::optional<TClock::time_point> next;
    for (const auto& t : State().timers)
        if (!next || t.due < *next) next = t.due;
    return next;
}

}  // namespace window_system

using namespace window_system;

uintptr_t SetTimer(HWND window, uintptr_t id, UINT elapse)
{
    if (!Find(window)) return 0;
    // Periods beyond the original's maximum are clamped to it, as the original does.
    elapse = std::min<UINT>(elapse, 0x7FFFFFFF);
    elapse = std::max<UINT>(elapse, 10);
    auto& timers = State().timers;
    const auto due = Backend().Now() + std::chrono::milliseconds(elapse);
    for (auto& t : timers)
        if (t.window == window && t.id == id) {
            t.elapse = elapse;
            t.due = due;
            return id;
        }
    if (timers.size() >= State().timerLimit) return 0;
    timers.push_back(TTimerEntry{window, id, elapse, due});
    Backend().Wake();
    return id;
}

bool KillTimer(HWND window, uintptr_t id)
{
    auto& timers = State().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const TTimerEntry& t) { return t.window == window && t.id == id; });
    if (it == timers.end()) return false;
    timers.erase(it);
    return true;
}

void SetTimerLimit(size_t limit) { State().timerLimit = limit; }
