// An error raised by OnTimer goes to the application's error handler on the main thread,
// whichever way the tick came, and the timer goes on ticking.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "platform/core/Exception.h"
#include "platform/ui/Application.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/timer/TimerTestSupport.h"
#include "timer/TimerEx.h"

using namespace timer_test;

namespace {

// A way for a tick to reach the handler: from the window's timer, handed over by the worker, or
// run on the worker itself.
struct Way {
    const char* name;
    bool threaded;
    bool threadSafe;
};
void PrintTo(const Way& w, std::ostream* os) { *os << w.name; }

class FailingTick : public ::testing::TestWithParam<Way> {};

TEST_P(FailingTick, ShowsTheStandardErrorBoxOnTheMainThreadAndKeepsTicking)
{
    THeadlessSession app;
    Application->SetTitle("Timer errors");
    // Starts as the id of no thread, so the last check cannot pass unless a box was answered. It
    // is atomic because a box shown on the worker would write it from there.
    std::atomic<std::thread::id> boxThread{};
    // Answers OK at once in place of a user, so the box does not hold up the ticks that follow.
    app.Backend().Answerer = [&](const TMessageBoxRecord&) {
        boxThread = std::this_thread::get_id();
        return IDOK;
    };
    TickLog log;
    auto timer = MakeQuickTimer(20);
    timer->SetThreaded(GetParam().threaded);
    timer->SetThreadSafe(GetParam().threadSafe);
    timer->SetOnTimer(log.Handler([&](TObject*) {
        // The log has counted the tick by the time this step runs, so 1 means the first tick and
        // the later ones succeed.
        if (log.Count() == 1) throw EInvalidOperation("The first tick failed");
    }));
    ASSERT_TRUE(app.RunUntil([&] { return log.Count() >= 3; }, 10s));

    const auto& boxes = app.Backend().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The box ends the message with a full stop that the thrown text does not have.
    EXPECT_EQ(boxes[0].Text, "The first tick failed.");
    EXPECT_EQ(boxes[0].Caption, "Timer errors");
    EXPECT_EQ(boxes[0].Flags, MB_OK | MB_ICONSTOP);
    // In the OnTheWorker case the handler threw on the worker, so this shows that the error was
    // carried over to the main thread.
    EXPECT_EQ(boxThread.load(), std::this_thread::get_id());
}

TEST_P(FailingTick, TheSilentAbortShowsNothing)
{
    THeadlessSession app;
    TickLog log;
    auto timer = MakeQuickTimer(20);
    timer->SetThreaded(GetParam().threaded);
    timer->SetThreadSafe(GetParam().threadSafe);
    // Every tick aborts here, so reaching three also shows that an abort does not stop the timer.
    timer->SetOnTimer(log.Handler([](TObject*) { Abort(); }));
    ASSERT_TRUE(app.RunUntil([&] { return log.Count() >= 3; }, 10s));
    EXPECT_TRUE(app.Backend().MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(TimerErrors, FailingTick,
                         ::testing::Values(Way{"WindowTimer", false, false}, Way{"HandedOver", true, false},
                                           Way{"OnTheWorker", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
