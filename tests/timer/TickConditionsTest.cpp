// A timer ticks only while Enabled is True, Interval is not 0 and OnTimer is assigned, in
// either way of ticking.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/headless/HeadlessSession.h"
#include "tests/timer/TimerTestSupport.h"
#include "timer/TimerEx.h"

using namespace timer_test;

namespace {

// Both steps run on the same timer, with a quiet wait between them that must bring no tick.
struct MissingCondition {
    const char* name;
    // Leaves the timer unarmed for want of one condition...
    std::function<void(TTimerEx&, TickLog&)> leaveOut;
    // ...and supplies it afterwards.
    std::function<void(TTimerEx&, TickLog&)> supply;
};
// googletest finds this by argument-dependent lookup and prints the case's name instead of its
// bytes.
void PrintTo(const MissingCondition& c, std::ostream* os) { *os << c.name; }

const MissingCondition MissingConditions[] = {
    {"Disabled",
     [](TTimerEx& t, TickLog& log) {
         // Enabled goes off before the handler is assigned; the other way round, all three
         // conditions would hold for a moment.
         t.SetEnabled(false);
         t.SetOnTimer(log.Handler());
     },
     [](TTimerEx& t, TickLog&) { t.SetEnabled(true); }},
    {"IntervalZero",
     [](TTimerEx& t, TickLog& log) {
         t.SetInterval(0);
         t.SetOnTimer(log.Handler());
     },
     [](TTimerEx& t, TickLog&) { t.SetInterval(30); }},
    {"NoOnTimer", [](TTimerEx&, TickLog&) {}, [](TTimerEx& t, TickLog& log) { t.SetOnTimer(log.Handler()); }},
};

class TickCondition : public ::testing::TestWithParam<std::tuple<bool, MissingCondition>> {};

TEST_P(TickCondition, NoTickComesUntilTheMissingConditionIsSupplied)
{
    const auto& [threaded, missing] = GetParam();
    THeadlessSession app;
    TickLog log;
    auto timer = MakeQuickTimer(30);
    // The way of ticking is settled first, so leaveOut and supply act on the worker or the window
    // timer that the case is about.
    timer->SetThreaded(threaded);
    missing.leaveOut(*timer, log);
    app.RunFor(400ms);  // a dozen periods
    EXPECT_EQ(log.Count(), 0u);

    missing.supply(*timer, log);
    // Two ticks, not one, show that the supplied condition starts a repeating timer.
    EXPECT_TRUE(app.RunUntil([&] { return log.Count() >= 2; }, 10s));
}

// Two ways times three conditions give six cases, with names such as ThreadedDisabled and
// WindowTimerNoOnTimer.
INSTANTIATE_TEST_SUITE_P(TimerExTicks, TickCondition,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(MissingConditions)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Threaded" : "WindowTimer") +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
