// Creation, published properties, stored layouts, and which setters re-arm the timer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Published.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/LayoutWriter.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/timer/TimerTestSupport.h"
#include "timer/TimerEx.h"
#include "timer/TimerThread.h"

using namespace timer_test;

namespace {

// Nothing is set before the checks, so they see the constructor's work alone: the worker already
// runs, although without OnTimer there is nothing to tick for.
TEST(TimerExCreation, StartsWithTheDefaultsAndARunningWorkerButNoWindow)
{
    THeadlessSession app;
    TTimerEx timer(nullptr);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_TRUE(timer.Threaded());
    EXPECT_EQ(timer.ThreadPriority(), tpNormal);
    EXPECT_FALSE(timer.ThreadSafe());
    EXPECT_FALSE(timer.OnTimer());
    EXPECT_EQ(timer.WindowHandle(), nullptr);
    ASSERT_NE(timer.Worker(), nullptr);
    EXPECT_EQ(timer.Worker()->OwnerTimer(), &timer);
    EXPECT_FALSE(timer.Worker()->Stopping());
    // The constructor does not re-arm, which would have left an unarmed worker suspended.
    EXPECT_FALSE(timer.Worker()->Suspended());
}

TEST(TimerExCreation, AnOwnerCreatesThroughTheClassAndReleasesItsTimer)
{
    THeadlessSession app;
    auto owner = std::make_unique<TComponent>(nullptr);
    const TClassInfo& info = TTimerEx::StaticClassInfo();
    // Compares addresses: the look-up by name must give the very record that StaticClassInfo
    // returns, not an equal copy.
    EXPECT_EQ(TClassInfo::Find("TTimerEx"), &info);
    // The new timer belongs to owner, so made and timer are borrowed pointers that must not be
    // deleted here or used after owner.reset().
    TComponent* made = info.Create(owner.get());
    auto* timer = dynamic_cast<TTimerEx*>(made);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Owner(), owner.get());
    ASSERT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owner->Components(0), timer);
    timer->SetOnTimer([](TObject*) {});
    owner.reset();  // releases the armed timer and its worker; the sanitizers see leaks
}

TEST(TimerExPublished, PropertiesComeInPublishedOrderAndAreStoredWhenTheyDifferFromTheirDefaults)
{
    THeadlessSession app;
    const TClassInfo& info = TTimerEx::StaticClassInfo();
    std::vector<std::string> names;
    for (const TPropInfo* p : info.Properties()) names.push_back(p->Name);
    // HostLayout below lists its properties in this same order, so a change here changes the text
    // that a layout writes.
    EXPECT_EQ(names, (std::vector<std::string>{"Enabled", "Interval", "Threaded", "ThreadPriority", "ThreadSafe",
                                               "OnTimer"}));

    TTimerEx timer(nullptr);
    // Both helpers use the result of FindProperty without a check, so pass them only names from
    // the list above.
    auto stored = [&](const char* name) { return info.FindProperty(name)->Stored(timer); };
    auto value = [&](const char* name) { return info.FindProperty(name)->Get(timer); };
    EXPECT_FALSE(stored("Enabled"));
    EXPECT_FALSE(stored("Interval"));
    EXPECT_FALSE(stored("Threaded"));
    EXPECT_FALSE(stored("ThreadPriority"));
    // ThreadSafe still has its default, False, and is stored all the same, which is why HostLayout
    // has a line for it.
    EXPECT_TRUE(stored("ThreadSafe")) << "always stored";
    EXPECT_EQ(value("ThreadSafe"), TLayoutValue::OfIdent("False"));
    EXPECT_FALSE(stored("OnTimer"));

    // Each of the four values differs from its default (True, 1000, True, tpNormal), which is what
    // turns Stored to true.
    timer.SetEnabled(false);
    timer.SetInterval(250);
    timer.SetThreaded(false);
    timer.SetThreadPriority(tpHigher);
    EXPECT_TRUE(stored("Enabled"));
    EXPECT_EQ(value("Enabled"), TLayoutValue::OfIdent("False"));
    EXPECT_TRUE(stored("Interval"));
    EXPECT_EQ(value("Interval"), TLayoutValue::OfInteger(250));
    EXPECT_TRUE(stored("Threaded"));
    EXPECT_TRUE(stored("ThreadPriority"));
    EXPECT_EQ(value("ThreadPriority"), TLayoutValue::OfIdent("tpHigher"));
    // A handler set in code has no name a layout could store.
    timer.SetOnTimer([](TObject*) {});
    EXPECT_FALSE(stored("OnTimer"));
}

// A root whose layout holds a timer bound to one of its handlers.
class TTimerHost : public TComponent {
public:
    explicit TTimerHost(TComponent* owner = nullptr) : TComponent(owner) {}
    // Keeps the sender beside the count, so a test can see that the tick came and also which timer
    // it named.
    void BlinkTimer(TObject* sender)
    {
        ++Ticks;
        LastSender = sender;
    }
    int Ticks = 0;
    TObject* LastSender = nullptr;

    // A layout writes the parts that their root hands out here.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent*) override
    {
        // Hands out the owned components in index order and ignores the second argument, so Blink
        // is written inside Host.
        for (int i = 0; i < ComponentCount(); ++i) proc(Components(i));
    }

    // Built once, at the first call. The name registered here must match the one after "OnTimer ="
    // in HostLayout, or the layout's handler cannot be found by name.
    static const TClassInfo& StaticClassInfo()
    {
        static const TClassInfo info = [] {
            TClassInfo i("TTimerHost", &TComponent::StaticClassInfo());
            i.AddMethod(Method<TNotifyEvent>("BlinkTimer", &TTimerHost::BlinkTimer));
            return i;
        }();
        return info;
    }
    // Lets code that holds only a TComponent reach this class's record, and with it BlinkTimer.
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

// Compared as a whole with what WriteLayout returns, so order, indentation and line ends all
// count. Enabled has no line because it keeps its default, True; the other properties differ from
// theirs, except ThreadSafe, which is stored regardless.
const char* const HostLayout =
    "object Host: TTimerHost\n"
    "  object Blink: TTimerEx\n"
    "    Interval = 250\n"
    "    Threaded = False\n"
    "    ThreadPriority = tpLowest\n"
    "    ThreadSafe = False\n"
    "    OnTimer = BlinkTimer\n"
    "  end\n"
    "end\n";

TEST(TimerExPublished, ALayoutArmsTheTimerItDescribesAndWritesBackTheSame)
{
    THeadlessSession app;
    // Comes before the layout is read, so that the window timer armed during the reading already
    // runs on the manual clock.
    app.Backend().UseManualClock();
    TTimerHost host;
    ReadLayout(&host, HostLayout);
    auto* blink = dynamic_cast<TTimerEx*>(host.FindComponent("Blink"));
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->Interval(), 250u);
    EXPECT_FALSE(blink->Threaded());
    EXPECT_EQ(blink->ThreadPriority(), tpLowest);
    EXPECT_EQ(blink->Worker(), nullptr);
    EXPECT_NE(blink->WindowHandle(), nullptr);

    // Exactly the Interval of 250 from the layout, so one tick is due and no second one.
    app.Backend().AdvanceClock(250ms);
    app.ProcessMessages();
    EXPECT_EQ(host.Ticks, 1) << "assigning OnTimer from the layout armed the timer";
    EXPECT_EQ(host.LastSender, blink);
    // The text includes the OnTimer line: a handler bound by a layout keeps its name for writing,
    // unlike a lambda set in code.
    EXPECT_EQ(WriteLayout(&host), HostLayout);
}

// Whether a setter given some value re-armed the timer. A fresh timer has no OnTimer, so
// its worker runs without being armed; a re-arm leaves it suspended.
struct SetterCase {
    const char* name;
    std::function<void(TTimerEx&)> set;
    // Depends on the way of ticking, not on the setter alone: a new priority re-arms a threaded
    // timer but not a window timer, so each suite has its own table.
    bool rearms;
};
void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.name; }

class ThreadedSetter : public ::testing::TestWithParam<SetterCase> {};

TEST_P(ThreadedSetter, ReArmsOnlyForANewValueExceptOnTimerAlwaysAndThreadSafeNever)
{
    THeadlessSession app;
    TTimerEx timer(nullptr);
    GetParam().set(timer);
    ASSERT_NE(timer.Worker(), nullptr);
    // SetInterval(1000) repeats the default and leaves the worker running; SetInterval(999)
    // re-arms, finds no OnTimer and suspends it.
    EXPECT_EQ(timer.Worker()->Suspended(), GetParam().rearms);
}

// There is no row for a new Threaded value, because switching it off takes away the worker whose
// state the test reads. SameOnTimer replaces nullptr with nullptr and still re-arms.
INSTANTIATE_TEST_SUITE_P(
    TimerExSetters, ThreadedSetter,
    ::testing::Values(SetterCase{"SameEnabled", [](TTimerEx& t) { t.SetEnabled(true); }, false},
                      SetterCase{"SameInterval", [](TTimerEx& t) { t.SetInterval(1000); }, false},
                      SetterCase{"SameThreaded", [](TTimerEx& t) { t.SetThreaded(true); }, false},
                      SetterCase{"SamePriority", [](TTimerEx& t) { t.SetThreadPriority(tpNormal); }, false},
                      SetterCase{"NewThreadSafe", [](TTimerEx& t) { t.SetThreadSafe(true); }, false},
                      SetterCase{"SameOnTimer", [](TTimerEx& t) { t.SetOnTimer(nullptr); }, true},
                      SetterCase{"NewEnabled", [](TTimerEx& t) { t.SetEnabled(false); }, true},
                      SetterCase{"NewInterval", [](TTimerEx& t) { t.SetInterval(999); }, true},
                      SetterCase{"NewPriority", [](TTimerEx& t) { t.SetThreadPriority(tpLower); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The same on the window system's timer, where a re-arm restarts the period: the timer is
// armed at 0, the setter runs at 600 ms, and a tick at 1000 ms shows that nothing re-armed.
class WindowSetter : public ::testing::TestWithParam<SetterCase> {};

TEST_P(WindowSetter, ReArmingRestartsThePeriodAndOnlyNewValuesAndOnTimerReArm)
{
    THeadlessSession app;
    app.Backend().UseManualClock();
    TickLog log;
    TTimerEx timer(nullptr);
    timer.SetThreaded(false);
    // Assigned last, as this is what completes the conditions and starts the first period at 0 ms.
    timer.SetOnTimer(log.Handler());
    app.Backend().AdvanceClock(600ms);
    app.ProcessMessages();
    GetParam().set(timer);
    // The clock now stands at 1000 ms. Without a re-arm the period begun at 0 ends here with one
    // tick; with one, the period runs from 600 to 1600 ms.
    app.Backend().AdvanceClock(400ms);
    app.ProcessMessages();
    EXPECT_EQ(log.Count(), GetParam().rearms ? 0u : 1u);
    if (GetParam().rearms) {
        // 400 + 599 makes 999 ms since the re-arm, one short of the period; the last step of 1 ms
        // completes it.
        app.Backend().AdvanceClock(599ms);
        app.ProcessMessages();
        EXPECT_EQ(log.Count(), 0u);
        app.Backend().AdvanceClock(1ms);
        app.ProcessMessages();
        EXPECT_EQ(log.Count(), 1u) << "one full period after the re-arm";
    }
}

// SameOnTimer hands the timer its own handler back, since nullptr would leave it unarmed and no
// tick could show the new period. Rows for a new Enabled or Interval are left out: a disabled
// timer would not tick, and another interval would not fit the test's sums.
INSTANTIATE_TEST_SUITE_P(
    TimerExSetters, WindowSetter,
    ::testing::Values(SetterCase{"SameEnabled", [](TTimerEx& t) { t.SetEnabled(true); }, false},
                      SetterCase{"SameInterval", [](TTimerEx& t) { t.SetInterval(1000); }, false},
                      SetterCase{"SameThreaded", [](TTimerEx& t) { t.SetThreaded(false); }, false},
                      SetterCase{"NewThreadSafe", [](TTimerEx& t) { t.SetThreadSafe(true); }, false},
                      // Only stored while not threaded: it waits for the next worker.
                      SetterCase{"NewPriority", [](TTimerEx& t) { t.SetThreadPriority(tpIdle); }, false},
                      SetterCase{"SameOnTimer", [](TTimerEx& t) { t.SetOnTimer(t.OnTimer()); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimerExSetters, APriorityStoredWhileNotThreadedGoesToTheNextWorker)
{
    THeadlessSession app;
    TTimerEx timer(nullptr);
    timer.SetThreaded(false);
    timer.SetOnTimer([](TObject*) {});
    // With no worker to apply it to, the value is only kept in the property, and setting it must
    // not create a worker either.
    timer.SetThreadPriority(tpLowest);
    EXPECT_EQ(timer.ThreadPriority(), tpLowest);
    EXPECT_EQ(timer.Worker(), nullptr);
    timer.SetThreaded(true);
    ASSERT_NE(timer.Worker(), nullptr);
    // Nothing sets the priority again after the switch, so the new worker can only have taken it
    // from the stored property.
    EXPECT_EQ(timer.Worker()->Priority(), tpLowest);
}

TEST(TimerExWays, SwitchingThreadedOffReleasesTheWorkerAndStartsAFullWindowPeriodAndBackAgain)
{
    THeadlessSession app;
    app.Backend().UseManualClock();  // moves only the window system's timers
    TickLog log;
    auto timer = MakeQuickTimer(100);
    timer->SetOnTimer(log.Handler());
    // This tick comes in real time from the worker; the manual clock has not moved.
    ASSERT_TRUE(app.RunUntil([&] { return log.Count() >= 1; }));

    timer->SetThreaded(false);
    EXPECT_EQ(timer->Worker(), nullptr);
    ASSERT_NE(timer->WindowHandle(), nullptr);
    // Read after the switch, so that any tick the worker still delivered is already in the count.
    const size_t before = log.Count();
    // Four worker periods of real time, enough for a worker left behind to give itself away.
    app.RunFor(400ms);
    EXPECT_EQ(log.Count(), before) << "the worker is gone and the window's clock has not moved";
    // 99 ms is one short of the interval of 100, so a tick here would mean that the window's
    // period began before the switch.
    app.Backend().AdvanceClock(99ms);
    app.ProcessMessages();
    EXPECT_EQ(log.Count(), before);
    app.Backend().AdvanceClock(1ms);
    app.ProcessMessages();
    EXPECT_EQ(log.Count(), before + 1);

    timer->SetThreaded(true);
    EXPECT_EQ(timer->WindowHandle(), nullptr);
    ASSERT_NE(timer->Worker(), nullptr);
    // Ten window periods at once, so a window timer that outlived the switch would show up in the
    // count.
    app.Backend().AdvanceClock(1000ms);
    app.ProcessMessages();
    EXPECT_EQ(log.Count(), before + 1) << "the window and its timer are gone";
    // The count stands at before + 1, so two more ticks are needed, and with the manual clock at
    // rest they must come from the new worker.
    ASSERT_TRUE(app.RunUntil([&] { return log.Count() >= before + 3; }));
    EXPECT_EQ(log.Ticks().back().thread, std::this_thread::get_id());
}

}  // namespace
