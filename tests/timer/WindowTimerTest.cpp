// Ticks from the window system's timer on the hidden window, on a clock the tests move.
#include <gtest/gtest.h>

#include "platform/core/Exception.h"
#include "platform/ui/Window.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/timer/TimerTestSupport.h"
#include "timer/TimerEx.h"

using namespace timer_test;

namespace {

// How many timers the window system grants when no test limits it.
constexpr size_t UsualTimerLimit = 10000;

// Members go in reverse order of declaration, so the timer is destroyed while the log its handler
// writes to and the session still exist.
struct WindowTimerTest : ::testing::Test {
    THeadlessSession app;
    TickLog log;
    TTimerEx timer{nullptr};

    WindowTimerTest()
    {
        // The clock is put under the test's control before the timer leaves its worker, so no
        // period on the window system's timer runs on real time.
        app.Backend().UseManualClock();
        timer.SetThreaded(false);
    }
    // Runs even after a failed ASSERT, so a limit of 0 set by one test does not reach the next.
    ~WindowTimerTest() override { SetTimerLimit(UsualTimerLimit); }

    // Moves the clock, then serves messages, because a tick runs only when its message is served.
    // The result is the total logged so far, not the ticks of this step.
    size_t After(std::chrono::milliseconds step)
    {
        app.Backend().AdvanceClock(step);
        app.ProcessMessages();
        return log.Count();
    }
};

TEST_F(WindowTimerTest, TicksOnTheMainThreadOneFullIntervalAfterArmingThenEveryInterval)
{
    EXPECT_EQ(timer.Worker(), nullptr);
    ASSERT_NE(timer.WindowHandle(), nullptr) << "made by the re-arm that switched Threaded off";
    timer.SetOnTimer(log.Handler());
    EXPECT_EQ(After(999ms), 0u);
    EXPECT_EQ(After(1ms), 1u);
    EXPECT_EQ(After(999ms), 1u);
    EXPECT_EQ(After(1ms), 2u);
    for (const Tick& tick : log.Ticks()) {
        EXPECT_EQ(tick.sender, &timer);
        EXPECT_EQ(tick.thread, std::this_thread::get_id());
    }
}

// The 300 ms already spent are dropped: ticks fall at 310, 320 and 330 ms. Keeping the old period
// would put the first at 1000 ms, and crediting the elapsed time would make it due before the 9 ms
// step ends.
TEST_F(WindowTimerTest, AnIntervalChangedMidPeriodRestartsThePeriodAtOnce)
{
    timer.SetOnTimer(log.Handler());
    EXPECT_EQ(After(300ms), 0u);
    timer.SetInterval(10);
    EXPECT_EQ(After(9ms), 0u);
    EXPECT_EQ(After(1ms), 1u);
    EXPECT_EQ(After(10ms), 2u);
    EXPECT_EQ(After(10ms), 3u);
}

// The clock stands still here, so each count comes from a sent message alone. SendMessage returns
// after the window procedure has run, which lets the count be read at once.
TEST_F(WindowTimerTest, ATimerMessageRunsATickWhateverItsIdentifierButOnlyWhileEnabled)
{
    timer.SetOnTimer(log.Handler());
    SendMessage(timer.WindowHandle(), WM_TIMER, 42, 0);
    EXPECT_EQ(log.Count(), 1u);
    SendMessage(timer.WindowHandle(), WM_PAINT, 0, 0);
    EXPECT_EQ(log.Count(), 1u);
    // A tick already on its way when the timer is disabled does nothing.
    timer.SetEnabled(false);
    SendMessage(timer.WindowHandle(), WM_TIMER, 1, 0);
    EXPECT_EQ(log.Count(), 1u);
}

TEST_F(WindowTimerTest, AFailingTickIsReportedAndTheWindowProcedureReturnsNormally)
{
    timer.SetOnTimer([](TObject*) { throw EInvalidOperation("Tick failed"); });
    EXPECT_NO_THROW(SendMessage(timer.WindowHandle(), WM_TIMER, 1, 0));
    ASSERT_EQ(app.Backend().MessageBoxes().size(), 1u);
    // The box shows the thrown text with a full stop added.
    EXPECT_EQ(app.Backend().MessageBoxes()[0].Text, "Tick failed.");
}

TEST_F(WindowTimerTest, ARefusedTimerRaisesFromTheSetterKeepsTheValueAndTheWindowAndNeverTicks)
{
    SetTimerLimit(0);
    try {
        timer.SetOnTimer(log.Handler());
        FAIL() << "the window system refused, so the setter must raise";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "No More Timers Available");
    }
    EXPECT_TRUE(timer.OnTimer());
    EXPECT_NE(timer.WindowHandle(), nullptr);
    // Five default periods of 1000 ms pass without a tick.
    EXPECT_EQ(After(5000ms), 0u);

    SetTimerLimit(UsualTimerLimit);
    timer.SetInterval(500);
    EXPECT_EQ(After(500ms), 1u) << "the next re-arm that the window system grants starts it";
}

TEST_F(WindowTimerTest, ARefusalWhileSwitchingFromTheWorkerStillReleasesTheWorker)
{
    timer.SetThreaded(true);
    timer.SetOnTimer(log.Handler());
    // Lowered only now, so that the refusal comes from the switch itself and not from the setters
    // above.
    SetTimerLimit(0);
    EXPECT_THROW(timer.SetThreaded(false), EOutOfResources);
    EXPECT_FALSE(timer.Threaded());
    EXPECT_EQ(timer.Worker(), nullptr);
    EXPECT_NE(timer.WindowHandle(), nullptr);
}

TEST_F(WindowTimerTest, ATickIsInUseOnlyWhileItRuns)
{
    bool inUseDuringTick = false;
    // The log records the tick before it runs this extra function, which still counts as inside
    // the tick.
    timer.SetOnTimer(log.Handler([&](TObject*) { inUseDuringTick = timer.InUse(); }));
    EXPECT_FALSE(timer.InUse());
    EXPECT_EQ(After(1000ms), 1u);
    EXPECT_TRUE(inUseDuringTick);
    EXPECT_FALSE(timer.InUse());
}

}  // namespace
