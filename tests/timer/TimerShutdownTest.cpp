// Destruction stops every tick, including one being handed over at that moment, and
// timers created, re-armed and destroyed over and over neither race, hang nor leak.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "platform/threads/Synchronize.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/timer/TimerTestSupport.h"
#include "timer/TimerEx.h"

using namespace timer_test;

namespace {

TEST(TimerShutdown, NoHandedOverTickStartsOnceDestructionBegins)
{
    THeadlessSession app;
    Watchdog watchdog(120s);
    int lateTicks = 0;
    int ticks = 0;
    bool destroying = false;
    for (int round = 0; round < 200; ++round) {
        auto timer = MakeQuickTimer(1);
        timer->SetOnTimer([&](TObject*) {
            ++ticks;
            if (destroying) ++lateTicks;
        });
        destroying = false;
        const int before = ticks;
        ASSERT_TRUE(app.RunUntil([&] { return ticks > before; }, 10s));
        // Without the main loop the worker soon queues its next tick and waits; varying the
        // pause catches it sleeping, about to queue, or queued.
        std::this_thread::sleep_for(std::chrono::microseconds(round % 5 * 400));
        destroying = true;
        timer.reset();
        app.ProcessMessages();  // would serve a hand-over left queued
    }
    EXPECT_EQ(lateTicks, 0);
}

TEST(TimerShutdown, ATickOnTheWorkerHasEndedWhenDestructionReturnsAndNoneStartsAfterwards)
{
    THeadlessSession app;
    Watchdog watchdog(120s);
    std::atomic<int> running{0};
    std::atomic<int> ticks{0};
    for (int round = 0; round < 200; ++round) {
        auto timer = MakeQuickTimer(1);
        timer->SetThreadSafe(true);
        timer->SetOnTimer([&](TObject*) {
            ++running;
            ++ticks;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            --running;
        });
        const int before = ticks;
        const auto limit = Clock::now() + 10s;
        while (ticks == before && Clock::now() < limit) std::this_thread::sleep_for(std::chrono::microseconds(100));
        ASSERT_GT(ticks.load(), before) << "round " << round;
        std::this_thread::sleep_for(std::chrono::microseconds(round % 5 * 100));
        timer.reset();
        EXPECT_EQ(running.load(), 0) << "round " << round;
        const int after = ticks;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(ticks.load(), after) << "round " << round;
    }
}

// A few timers at once, each re-armed in every way at random, some from inside their own
// handed-over ticks, created and destroyed in a loop for a few seconds. The sanitizer
// builds turn races and leaks into failures, the watchdog a hang.
TEST(TimerShutdown, CreatingReArmingAndDestroyingTimersInALoopStaysSound)
{
    THeadlessSession app;
    Watchdog watchdog(180s);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::printf("stress seed %u\n", seed);  // also for a run the watchdog ends
    std::mt19937 random(seed);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    std::atomic<int> ticks{0};

    constexpr size_t TimerCount = 6;
    std::vector<std::unique_ptr<TTimerEx>> timers(TimerCount);
    auto handler = [&ticks](TObject* sender) {
        ++ticks;
        auto* timer = static_cast<TTimerEx*>(sender);
        if (!IsMainThread()) return;  // a thread-safe tick may not touch its timer
        switch (ticks % 7) {
        case 0: timer->SetInterval(1 + ticks % 4); break;
        case 3: timer->SetThreaded(!timer->Threaded()); break;
        case 5: timer->SetEnabled(false); break;
        default: break;
        }
    };

    const auto end = Clock::now() + 3s;
    int operations = 0;
    while (Clock::now() < end) {
        auto& slot = timers[random() % TimerCount];
        ++operations;
        if (!slot) {
            slot = std::make_unique<TTimerEx>(nullptr);
            slot->SetInterval(1 + random() % 5);
            slot->SetOnTimer(handler);
            continue;
        }
        switch (random() % 8) {
        case 0: slot.reset(); break;
        case 1: slot->SetEnabled(!slot->Enabled()); break;
        case 2: slot->SetInterval(chance(10) ? 0 : 1 + random() % 5); break;
        case 3: slot->SetThreaded(!slot->Threaded()); break;
        case 4: slot->SetThreadSafe(!slot->ThreadSafe()); break;
        case 5: slot->SetOnTimer(chance(20) ? TNotifyEvent() : TNotifyEvent(handler)); break;
        case 6: slot->SetThreadPriority(chance(50) ? tpLower : tpNormal); break;
        default: slot->SetEnabled(true); break;
        }
        if (chance(30))
            app.RunFor(std::chrono::milliseconds(random() % 3));
        else
            app.ProcessMessages();
    }
    timers.clear();
    const int atEnd = ticks;
    app.RunFor(50ms);
    EXPECT_EQ(ticks.load(), atEnd) << "every timer is gone";
    EXPECT_GT(atEnd, 0);
    EXPECT_GT(operations, 100);
}

}  // namespace

TEST(TimerShutdown, ATimerDestroyedInsideItsOwnTickEndsWithoutWaitingForItself)
{
    THeadlessSession app;
    Watchdog watchdog(60s);
    for (bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "threaded" : "window-system timer");
        TTimerEx* timer = MakeQuickTimer(5).release();
        timer->SetThreaded(threaded);
        int ticks = 0;
        timer->SetOnTimer([&](TObject* sender) {
            ++ticks;
            EXPECT_EQ(sender, timer);
            delete timer;
            timer = nullptr;
        });
        ASSERT_TRUE(app.RunUntil([&] { return timer == nullptr; }, 10s));
        app.RunFor(50ms);  // nothing of the timer may tick or be touched any more
        EXPECT_EQ(ticks, 1);
    }
    // A worker kept aside until its own tick returned is released once its body has ended.
    auto other = MakeQuickTimer(5);
    other->SetEnabled(false);
}

TEST(TimerShutdown, ATimerDestroyedInsideItsOwnTickFromTheOwnersPartsListEndsToo)
{
    THeadlessSession app;
    Watchdog watchdog(60s);
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* timer = new TTimerEx(owner.get());
    timer->SetInterval(5);
    timer->SetThreaded(false);
    timer->SetThreaded(true);
    bool released = false;
    timer->SetOnTimer([&](TObject*) {
        delete timer;  // leaves the owner's list as it goes
        released = true;
    });
    ASSERT_TRUE(app.RunUntil([&] { return released; }, 10s));
    EXPECT_EQ(owner->ComponentCount(), 0);
}
