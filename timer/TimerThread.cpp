#include "timer/TimerThread.h"

#include <chrono>
#include <vector>

#include "platform/core/ScopeExit.h"
#include "platform/threads/Synchronize.h"
#include "timer/TimerEx.h"

namespace {
// How often the destructor looks at the hand-over queue while the body has not ended yet.
// The body's end wakes it at once; this only bounds the wait for a hand-over queued by a
// handler that runs on the worker.
constexpr auto ServeInterval = std::chrono::milliseconds(2);
}  // namespace

namespace {
std::vector<std::unique_ptr<TTimerThread>>& Retired()
{
    static std::vector<std::unique_ptr<TTimerThread>> retired;
    return retired;
}
}  // namespace

void TTimerThread::Retire(std::unique_ptr<TTimerThread> worker)
{
    ReapRetired();
    Retired().push_back(std::move(worker));
}

void TTimerThread::ReapRetired()
{
    std::erase_if(Retired(), [](const std::unique_ptr<TTimerThread>& w) { return w->Finished(); });
}

TTimerThread::TTimerThread(TTimerEx* ownerTimer) : TThread(false), FOwnerTimer(ownerTimer) {}

std::unique_ptr<TTimerThread> TTimerThread::Start(TTimerEx* ownerTimer)
{
    std::unique_ptr<TTimerThread> worker = NewThread<TTimerThread>(ownerTimer);
    worker->FLaunched = true;
    return worker;
}

TTimerThread::~TTimerThread()
{
    SetStopping();
    Terminate();
    ResumeFully();
    // TThread::Stop cancels our queued hand-over and joins, but a hand-over the body queues
    // just after that cancel would never be served while the main thread joins. So wait for
    // the body here, serving hand-overs meanwhile (ours see Stopping and do nothing), and
    // only then let the base class join.
    std::unique_lock lock(FEndLock);
    while (FLaunched && !FBodyEnded) {
        lock.unlock();
        if (IsMainThread())
            CheckSynchronize();
        else
            CancelSynchronize(static_cast<TThread*>(this));
        lock.lock();
        FEnded.wait_for(lock, ServeInterval, [this] { return FBodyEnded; });
    }
    lock.unlock();
    Stop();
}

void TTimerThread::Execute()
{
    TScopeExit endMark([this] { MarkBodyEnded(); });

    TakeOwnerPriority();
    do {
        const uint32_t interval = FOwnerTimer->Interval();
        if (interval == 0) {
            ParkWhileIdle();
            continue;
        }
        Sleep(interval);
        if (!TickWanted()) continue;
        if (FOwnerTimer->ThreadSafe())
            TickHere();
        else
            HandOver();
    } while (!Terminated());
}

bool TTimerThread::TickWanted() const
{
    return !FStopping && !Terminated() && FOwnerTimer->Interval() != 0;
}

void TTimerThread::HandOver()
{
    // Synchronize holds the request back while this worker is suspended: a tick queued
    // just before the timer was stopped stays unserved until it is armed again.
    Synchronize([this] { ServeOnMainThread([this] { FOwnerTimer->RunTick(); }); });
}

void TTimerThread::TickHere()
{
    // Suspension is cooperative: stop here if the timer was stopped since the sleep ended.
    CheckSuspended();
    if (!TickWanted()) return;
    std::exception_ptr error;
    try {
        FOwnerTimer->DoTimer();
    } catch (...) {
        error = std::current_exception();
    }
    if (error) ReportOnMainThread(error);
}

void TTimerThread::ReportOnMainThread(std::exception_ptr error)
{
    // The error box belongs to the main thread; the worker waits until it is dismissed,
    // as it waits for a handed-over tick. Unlike a tick, the report is shown even if the
    // timer was stopped meanwhile; only a timer that is going away drops it.
    SynchronizeCall([this, error] { ServeOnMainThread([&] { FOwnerTimer->ReportTickError(error); }); },
                    static_cast<const TThread*>(this));
}

void TTimerThread::ServeOnMainThread(const std::function<void()>& work)
{
    if (FStopping) return;
    FInHandOver = true;
    TScopeExit handedOver([this] { FInHandOver = false; });
    work();
}

void TTimerThread::ParkWhileIdle()
{
    {
        std::lock_guard guard(FControlLock);
        if (FOwnerTimer->Interval() != 0) return;
        Suspend();
    }
    CheckSuspended();
}

void TTimerThread::ResumeFully()
{
    std::lock_guard guard(FControlLock);
    while (Suspended()) Resume();
}

void TTimerThread::TakeOwnerPriority()
{
    std::lock_guard guard(FControlLock);
    SetPriority(FOwnerTimer->ThreadPriority());
}

void TTimerThread::MarkBodyEnded()
{
    {
        std::lock_guard guard(FEndLock);
        FBodyEnded = true;
    }
    FEnded.notify_all();
}
