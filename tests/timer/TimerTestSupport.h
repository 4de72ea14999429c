#pragma once
// Helpers for the timer tests: a log of the ticks a handler saw, and timers whose worker
// already sleeps a short interval.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Component.h"
#include "tests/support/Watchdog.h"
#include "timer/TimerEx.h"

namespace timer_test {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Tick {
    Clock::time_point at;
    std::thread::id thread;
    TObject* sender = nullptr;
};

// Safe to use from the worker thread. Must outlive the timers whose handlers it made.
class TickLog {
public:
    // A handler that records each call; then runs extra, when given.
    TNotifyEvent Handler(std::function<void(TObject*)> extra = nullptr)
    {
        return [this, extra = std::move(extra)](TObject* sender) {
            {
                std::lock_guard guard(FLock);
                FTicks.push_back(Tick{Clock::now(), std::this_thread::get_id(), sender});
            }
            FChanged.notify_all();
            if (extra) extra(sender);
        };
    }

    size_t Count() const
    {
        std::lock_guard guard(FLock);
        return FTicks.size();
    }

    std::vector<Tick> Ticks() const
    {
        std::lock_guard guard(FLock);
        return FTicks;
    }

    // Waits without serving the message loop: for ticks that run on the worker.
    bool WaitForCount(size_t count, std::chrono::milliseconds limit)
    {
        std::unique_lock lock(FLock);
        return FChanged.wait_for(lock, limit, [&] { return FTicks.size() >= count; });
    }

private:
    mutable std::mutex FLock;
    std::condition_variable FChanged;
    std::vector<Tick> FTicks;
};

using testing_support::Watchdog;

inline std::chrono::milliseconds Millis(Clock::duration d)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(d);
}

// A threaded timer whose worker sleeps interval from the start. A worker reads the interval
// when it begins a sleep, so the constructor's worker would first sleep the default 1000 ms;
// switching Threaded off and on again starts a new worker that reads the new interval.
inline std::unique_ptr<TTimerEx> MakeQuickTimer(uint32_t interval)
{
    auto timer = std::make_unique<TTimerEx>(nullptr);
    timer->SetInterval(interval);
    timer->SetThreaded(false);
    timer->SetThreaded(true);
    return timer;
}

}  // namespace timer_test
