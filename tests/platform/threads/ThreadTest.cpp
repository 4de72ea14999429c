// Thread objects: starting, counted suspension, termination, waiting and hand-overs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/threads/Synchronize.h"
#include "platform/threads/Thread.h"
#include "platform/ui/Application.h"
#include "platform/headless/HeadlessSession.h"

using namespace std::chrono_literals;

namespace {

// Counts loop turns; each turn is a suspension point.
class Counter : public TThread {
public:
    explicit Counter(bool suspended) : TThread(suspended) {}
    // Stopping belongs in the derived destructor: once the base destructor runs, turns is gone and
    // Execute no longer dispatches to this class.
    ~Counter() override { Stop(); }
    std::atomic<int> turns{0};
protected:
    // The suspension check comes before the count, so a thread held there adds no turn until it is
    // resumed.
    void Execute() override
    {
        while (!Terminated()) {
            CheckSuspended();
            ++turns;
            Sleep(1);
        }
    }
};

// Polls every millisecond and gives up after the limit, so a broken thread fails the test instead
// of hanging it.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

}  // namespace

TEST(Threads, CreatedSuspendedRunsOnlyOnceResumed)
{
    auto t = NewThread<Counter>(true);
    // Gives a thread that had wrongly started enough time to count a turn.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(t->turns.load(), 0);
    EXPECT_TRUE(t->Suspended());
    t->Resume();
    EXPECT_TRUE(WaitFor([&] { return t->turns.load() > 0; }));
}

// Two suspensions need two resumptions: the first Resume leaves a count of 1 and the turns stay
// frozen, the second brings it to 0.
TEST(Threads, SuspensionCountsAndEachResumeTakesOneAway)
{
    auto t = NewThread<Counter>(false);
    ASSERT_TRUE(WaitFor([&] { return t->turns.load() > 0; }));
    t->Suspend();
    t->Suspend();
    std::this_thread::sleep_for(20ms);  // let a turn under way finish
    const int frozen = t->turns.load();
    t->Resume();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(t->turns.load(), frozen) << "still suspended once";
    t->Resume();
    EXPECT_TRUE(WaitFor([&] { return t->turns.load() > frozen; }));
}

TEST(Threads, TerminateEndsTheBodyAndWaitForReturns)
{
    auto t = NewThread<Counter>(false);
    // This may come before the body has begun; the loop then ends without a single turn, and the
    // thread must still count as finished.
    t->Terminate();
    t->WaitFor();
    EXPECT_TRUE(t->Finished());
}

namespace {
class Sleeper : public TThread {
public:
    explicit Sleeper(uint32_t ms) : TThread(false), FMs(ms) {}
    ~Sleeper() override { Stop(); }
    std::atomic<bool> woke{false};
protected:
    void Execute() override
    {
        Sleep(FMs);
        // Stays false when the sleep was cut short by termination, so woke means that the sleep
        // ended in the normal way.
        woke = !Terminated();
    }
private:
    uint32_t FMs;
};
}  // namespace

TEST(Threads, ASleepWhoseTimeRanOutWhileSuspendedEndsOnResumption)
{
    auto t = NewThread<Sleeper>(50);
    t->Suspend();
    // Three times the sleep's length, so its time has run out well before the resumption.
    std::this_thread::sleep_for(150ms);
    EXPECT_FALSE(t->woke.load()) << "a suspended thread stays put";
    const auto resumed = std::chrono::steady_clock::now();
    t->Resume();
    ASSERT_TRUE(WaitFor([&] { return t->woke.load(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - resumed, 2s) << "not a fresh 50 ms or more";
}

TEST(Threads, DestroyingASleepingThreadDoesNotWaitOutItsSleep)
{
    const auto start = std::chrono::steady_clock::now();
    {
        // Leaving the scope destroys the thread in mid-sleep. The 30 second limit is half the
        // sleep, which leaves ample room for a slow host.
        auto t = NewThread<Sleeper>(60000);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

TEST(Threads, PriorityIsKeptEvenWhenTheHostRefusesIt)
{
    auto t = NewThread<Counter>(false);
    for (TThreadPriority p : {tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical}) {
        t->SetPriority(p);
        // Compares with the value that was set, so Priority has to report the request whatever the
        // host made of it.
        EXPECT_EQ(t->Priority(), p);
    }
}

namespace {
class Reporter : public TThread {
public:
    Reporter() : TThread(false) {}
    ~Reporter() override { Stop(); }
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> errorCameBack{false};
protected:
    void Execute() override
    {
        Synchronize([this] { ranOnMain = IsMainThread(); });
        try {
            // The exception is thrown on the main thread but has to surface here, in the worker
            // that made the call.
            Synchronize([] { throw Exception("from the main thread"); });
        } catch (const Exception& e) {
            errorCameBack = e.Message() == "from the main thread";
        }
    }
};
}  // namespace

TEST(Threads, SynchronizeRunsOnTheMainThreadAndPassesErrorsBack)
{
    THeadlessSession app;
    auto t = NewThread<Reporter>();
    // The main thread must keep serving requests while it waits; merely blocking until the thread
    // ended would leave Synchronize without an answer. The session is declared before the thread
    // and so outlives it.
    EXPECT_TRUE(app.RunUntil([&] { return t->Finished(); }));
    EXPECT_TRUE(t->ranOnMain.load());
    EXPECT_TRUE(t->errorCameBack.load());
}

namespace {
class SuspendedHandOver : public TThread {
public:
    SuspendedHandOver() : TThread(false) {}
    ~SuspendedHandOver() override { Stop(); }
    std::atomic<int> served{0};
    std::atomic<bool> queued{false};
protected:
    void Execute() override
    {
        // Set just before the call, so a test that sees it knows only that the request is about to
        // be made.
        queued = true;
        Synchronize([this] { ++served; });
    }
};
}  // namespace

TEST(Threads, AHandOverOfASuspendedThreadWaitsForItsResumption)
{
    THeadlessSession app;
    auto t = NewThread<SuspendedHandOver>();
    ASSERT_TRUE(WaitFor([&] { return t->queued.load(); }));
    t->Suspend();
    app.RunFor(50ms);
    // The request may have been served before the suspension; if not, it must wait.
    const int before = t->served.load();
    app.RunFor(50ms);
    EXPECT_EQ(t->served.load(), before);
    t->Resume();
    EXPECT_TRUE(app.RunUntil([&] { return t->served.load() == 1; }));
}

TEST(Threads, DestroyingAThreadWaitingForAHandOverCancelsIt)
{
    THeadlessSession app;
    auto t = NewThread<SuspendedHandOver>();
    ASSERT_TRUE(WaitFor([&] { return t->queued.load(); }));
    // Gives the worker time to get from setting the flag to waiting inside Synchronize.
    std::this_thread::sleep_for(10ms);
    t.reset();  // the main thread never served it: the destructor must not hang
    // A request left in the queue would run now and touch the destroyed thread through its
    // captured pointer.
    CheckSynchronize();
    SUCCEED();
}

TEST(Threads, ARequestMadeAfterItsOwnersCancellationReturnsUnrun)
{
    THeadlessSession app;
    // Only the address matters: it is the key that ties the cancellation to the request.
    int owner = 0;
    bool ran = false;
    CancelSynchronize(&owner);
    std::thread worker([&] { SynchronizeCall([&] { ran = true; }, &owner); });
    worker.join();  // would wait for ever if the request had been queued
    // Comes after the join, so that the cancellation is still in force whenever the worker makes
    // its request.
    EndCancellation(&owner);
    // Serves whatever is queued, so ran staying false shows that the request was dropped and not
    // just delayed.
    CheckSynchronize();
    EXPECT_FALSE(ran);
}
