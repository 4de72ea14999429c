#include <algorithm>
#include <chrono>

#include "platform/ui/Window.h"
#include "platform/ui/WindowSystem.h"

// Timers belong to windows: each is due at a point of the backend's clock and arrives as a
// WM_TIMER through the message loop, which sleeps until the earliest one is due.
namespace window_system {

void ForgetTimers(HWND window)
{
    auto& timers = State().Timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const TTimerEntry& t) { return t.Window == window; }),
                 timers.end());
}

std::optional<TClock::time_point> NextTimerDue()
{
    std::optional<TClock::time_point> next;
    for (const auto& t : State().Timers)
        if (!next || t.Due < *next) next = t.Due;
    return next;
}

}  // namespace window_system

using namespace window_system;

uintptr_t SetTimer(HWND window, uintptr_t id, UINT elapse)
{
    if (!Find(window)) return 0;
    // Periods beyond Windows' maximum are clamped to it, as Windows does.
    elapse = std::min<UINT>(elapse, 0x7FFFFFFF);
    elapse = std::max<UINT>(elapse, 10);
    auto& timers = State().Timers;
    const auto due = Backend().Now() + std::chrono::milliseconds(elapse);
    for (auto& t : timers)
        if (t.Window == window && t.Id == id) {
            t.Elapse = elapse;
            t.Due = due;
            return id;
        }
    if (timers.size() >= State().TimerLimit) return 0;
    timers.push_back(TTimerEntry{window, id, elapse, due});
    Backend().Wake();
    return id;
}

bool KillTimer(HWND window, uintptr_t id)
{
    auto& timers = State().Timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const TTimerEntry& t) { return t.Window == window && t.Id == id; });
    if (it == timers.end()) return false;
    timers.erase(it);
    return true;
}

void SetTimerLimit(size_t limit) { State().TimerLimit = limit; }
