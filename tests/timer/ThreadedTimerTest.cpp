// Ticks from the timer's worker thread, in real time. The machines that run these are shared
// and noisy: the checks are on order and lower bounds, and upper bounds are seconds loose.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <cerrno>

#include "platform/headless/HeadlessSession.h"
#include "tests/timer/TimerTestSupport.h"
#include "timer/TimerEx.h"
#include "timer/TimerThread.h"

using namespace timer_test;

namespace {

TEST(ThreadedTimer, AFreshTimerFirstTicksOneIntervalAfterItsCreationThenEveryInterval)
{
    THeadlessSession app;
    TickLog log;
    const auto created = Clock::now();
    TTimerEx timer(nullptr);
    timer.SetOnTimer(log.Handler());
    ASSERT_TRUE(app.RunUntil([&] { return log.Count() >= 2; }, 10s));
    const auto ticks = log.Ticks();
    EXPECT_GE(Millis(ticks[0].at - created), 1000ms);
    EXPECT_LT(Millis(ticks[0].at - created), 4000ms);
    // The next sleep starts only once the handed-over tick has returned.
    EXPECT_GE(Millis(ticks[1].at - ticks[0].at), 1000ms);
    EXPECT_LT(Millis(ticks[1].at - ticks[0].at), 4000ms);
    for (const Tick& tick : ticks) {
        EXPECT_EQ(tick.thread, std::this_thread::get_id()) << "handed over to the main thread";
        EXPECT_EQ(tick.sender, &timer);
    }
}

TEST(ThreadedTimer, AnIntervalShortenedMidSleepAppliesFromTheNextSleep)
{
    THeadlessSession app;
    TickLog log;
    const auto created = Clock::now();
    TTimerEx timer(nullptr);
    timer.SetOnTimer(log.Handler());
    app.RunFor(300ms);
    timer.SetInterval(10);
    ASSERT_TRUE(app.RunUntil([&] { return log.Count() >= 6; }, 10s));
    const auto ticks = log.Ticks();
    EXPECT_GE(Millis(ticks[0].at - created), 1000ms) << "the sleep under way was neither cut nor restarted";
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(Millis(ticks[i].at - ticks[i - 1].at), 10ms);
    // Five more periods of 1000 ms would take five seconds.
    EXPECT_LT(Millis(ticks[5].at - ticks[0].at), 2500ms);
}

TEST(ThreadedTimer, DisabledMidSleepAndEnabledAfterTheSleepRanOutTicksAtOnce)
{
    THeadlessSession app;
    TickLog log;
    TTimerEx timer(nullptr);
    timer.SetInterval(2000);  // from the sleep after the first tick on
    timer.SetOnTimer(log.Handler());
    ASSERT_TRUE(app.RunUntil([&] { return log.Count() >= 1; }, 10s));
    const auto first = log.Ticks()[0].at;

    app.RunFor(300ms);
    timer.SetEnabled(false);
    app.RunUntil([&] { return Clock::now() >= first + 2500ms; }, 10s);
    EXPECT_EQ(log.Count(), 1u) << "a disabled timer does not tick";

    const auto enabled = Clock::now();
    timer.SetEnabled(true);
    ASSERT_TRUE(app.RunUntil([&] { return log.Count() >= 2; }, 10s));
    const auto second = log.Ticks()[1].at;
    EXPECT_GE(Millis(second - first), 2000ms);
    // A restarted sleep would end 2000 ms after the re-enabling.
    EXPECT_LT(Millis(second - enabled), 1500ms);
}

TEST(ThreadedTimer, AThreadSafeTimerTicksOnTheWorkerWithoutTheMessageLoop)
{
    THeadlessSession app;
    TickLog log;
    auto timer = MakeQuickTimer(20);
    timer->SetThreadSafe(true);
    timer->SetOnTimer(log.Handler());
    // The main thread only waits here: it serves no hand-overs.
    ASSERT_TRUE(log.WaitForCount(3, 10s));
    for (const Tick& tick : log.Ticks()) {
        EXPECT_NE(tick.thread, std::this_thread::get_id());
        EXPECT_EQ(tick.sender, timer.get());
    }

    timer->SetThreadSafe(false);  // read again at every tick
    const size_t before = log.Count();
    ASSERT_TRUE(app.RunUntil([&] { return log.Count() >= before + 3; }, 10s));
    EXPECT_EQ(log.Ticks().back().thread, std::this_thread::get_id());
}

TEST(ThreadedTimer, AHandlerThatChangesItsTimerRunsWhileTheWorkerWaitsAndTheNextSleepFollowsIt)
{
    THeadlessSession app;
    TickLog log;
    TTimerEx timer(nullptr);
    // Like an animation step: each tick sets the next interval, the third one stops it.
    timer.SetOnTimer(log.Handler([&](TObject*) {
        timer.SetInterval(20 + static_cast<uint32_t>(log.Count()));
        if (log.Count() == 3) timer.SetEnabled(false);
    }));
    ASSERT_TRUE(app.RunUntil([&] { return log.Count() >= 3; }, 10s));
    app.RunFor(300ms);
    const auto ticks = log.Ticks();
    ASSERT_EQ(ticks.size(), 3u) << "the third tick disabled the timer";
    EXPECT_GE(Millis(ticks[1].at - ticks[0].at), 21ms);
    EXPECT_GE(Millis(ticks[2].at - ticks[1].at), 22ms);
    EXPECT_LT(Millis(ticks[2].at - ticks[0].at), 2000ms);
}

TEST(ThreadedTimer, SwitchingToTheWindowInsideItsOwnTickLetsThatTickFinishAndTheWindowTakeOver)
{
    THeadlessSession app;
    Watchdog watchdog(60s);  // joining the worker from inside its own tick would hang
    TickLog log;
    auto timer = MakeQuickTimer(20);
    timer->SetOnTimer(log.Handler([&](TObject*) {
        if (log.Count() == 1) timer->SetThreaded(false);
    }));
    ASSERT_TRUE(app.RunUntil([&] { return log.Count() >= 3; }, 10s));
    EXPECT_EQ(timer->Worker(), nullptr);
    EXPECT_NE(timer->WindowHandle(), nullptr);
    timer->SetThreaded(true);  // and back, which frees the worker kept aside
    ASSERT_TRUE(app.RunUntil([&] { return log.Count() >= 5; }, 10s));
    EXPECT_NE(timer->Worker(), nullptr);
}

TEST(ThreadedTimer, AHandedOverTickIsInUseOnlyWhileItRuns)
{
    THeadlessSession app;
    bool inUseDuringTick = false;
    TickLog log;
    auto timer = MakeQuickTimer(20);
    timer->SetOnTimer(log.Handler([&](TObject*) { inUseDuringTick = timer->InUse(); }));
    ASSERT_TRUE(app.RunUntil([&] { return log.Count() >= 1; }, 10s));
    EXPECT_TRUE(inUseDuringTick);
    EXPECT_FALSE(timer->InUse());
}

double ProcessCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

TEST(ThreadedTimer, AWorkerStartedWithIntervalZeroWaitsWithoutSpinning)
{
    THeadlessSession app;
    TickLog log;
    TTimerEx timer(nullptr);
    timer.SetOnTimer(log.Handler());
    timer.SetInterval(0);
    timer.SetThreaded(false);
    timer.SetThreaded(true);  // a new worker, which reads Interval 0 and has nothing to sleep out
    ASSERT_NE(timer.Worker(), nullptr);
    const double cpuBefore = ProcessCpuSeconds();
    std::this_thread::sleep_for(600ms);
    EXPECT_LT(ProcessCpuSeconds() - cpuBefore, 0.3) << "a spinning worker would burn the whole wait";

    app.RunFor(100ms);
    EXPECT_EQ(log.Count(), 0u);
    timer.SetInterval(20);
    ASSERT_TRUE(app.RunUntil([&] { return log.Count() >= 2; }, 10s)) << "arming wakes it";
}

// The host's nice value for each priority, as far as the host lets an unprivileged process
// go: it may always lower its threads' priority, but raising it can be refused.
struct PriorityCase {
    const char* name;
    TThreadPriority priority;
    int nice;
};
void PrintTo(const PriorityCase& c, std::ostream* os) { *os << c.name; }

class WorkerPriority : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(WorkerPriority, TheWorkerRunsAtTheMappedHostPriorityAsFarAsTheHostAllows)
{
    THeadlessSession app;
    errno = 0;
    const int baseNice = getpriority(PRIO_PROCESS, 0);  // this thread's, on Linux
    ASSERT_EQ(errno, 0);
    std::atomic<int> workerNice{1000};
    TickLog log;
    auto timer = MakeQuickTimer(20);
    timer->SetThreadSafe(true);
    timer->SetOnTimer(log.Handler([&](TObject*) { workerNice = getpriority(PRIO_PROCESS, 0); }));
    ASSERT_TRUE(log.WaitForCount(1, 10s));
    timer->SetThreadPriority(GetParam().priority);  // applied to the worker that is running
    const size_t before = log.Count();
    ASSERT_TRUE(log.WaitForCount(before + 2, 10s)) << "a refused change is not an error: the worker goes on";
    EXPECT_EQ(timer->Worker()->Priority(), GetParam().priority);
    const int wanted = GetParam().nice;
    if (wanted >= baseNice)
        EXPECT_EQ(workerNice.load(), wanted);
    else
        EXPECT_TRUE(workerNice.load() == wanted || workerNice.load() == baseNice) << workerNice.load();
}

INSTANTIATE_TEST_SUITE_P(ThreadedTimer, WorkerPriority,
                         ::testing::Values(PriorityCase{"Idle", tpIdle, 19}, PriorityCase{"Lowest", tpLowest, 5},
                                           PriorityCase{"Lower", tpLower, 2}, PriorityCase{"Normal", tpNormal, 0},
                                           PriorityCase{"Higher", tpHigher, -2},
                                           PriorityCase{"Highest", tpHighest, -5},
                                           PriorityCase{"TimeCritical", tpTimeCritical, -20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
