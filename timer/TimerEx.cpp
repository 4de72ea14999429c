#include "timer/TimerEx.h"

#include <utility>

#include "platform/core/ClassInfo.h"
#include "platform/core/Exception.h"
#include "platform/core/Published.h"
#include "platform/ui/Application.h"
#include "timer/TimerThread.h"

namespace {

// Counts a tick while it runs, unless its handler destroyed the timer meanwhile.
class TTickCount {
public:
    TTickCount(int& count, std::shared_ptr<bool> alive) : FCount(count), FAlive(std::move(alive)) { ++FCount; }
    ~TTickCount()
    {
        if (*FAlive) --FCount;
    }
    TTickCount(const TTickCount&) = delete;
    TTickCount& operator=(const TTickCount&) = delete;

private:
    int& FCount;
    std::shared_ptr<bool> FAlive;
};

}  // namespace

const TClassInfo& TTimerEx::StaticClassInfo()
{
    static const TClassInfo info = [] {
        TClassInfo i("TTimerEx", &TComponent::StaticClassInfo(),
                     [](TComponent* owner) { return new TTimerEx(owner); });
        i.Add(BoolProperty<TTimerEx>("Enabled", &TTimerEx::Enabled, &TTimerEx::SetEnabled, true));
        i.Add(IntProperty<TTimerEx, uint32_t>("Interval", &TTimerEx::Interval, &TTimerEx::SetInterval, 1000));
        i.Add(BoolProperty<TTimerEx>("Threaded", &TTimerEx::Threaded, &TTimerEx::SetThreaded, true));
        i.Add(EnumProperty<TTimerEx, TThreadPriority>(
            "ThreadPriority",
            {"tpIdle", "tpLowest", "tpLower", "tpNormal", "tpHigher", "tpHighest", "tpTimeCritical"},
            &TTimerEx::ThreadPriority, &TTimerEx::SetThreadPriority, tpNormal));
        i.Add(BoolProperty<TTimerEx>("ThreadSafe", &TTimerEx::ThreadSafe, &TTimerEx::SetThreadSafe, false,
                                     Stored::Always));
        // Through SetOnTimer, because assigning the handler re-arms the timer and the worker
        // may be reading it.
        i.Add(EventProperty<TTimerEx, TNotifyEvent>("OnTimer", &TTimerEx::OnTimer, &TTimerEx::SetOnTimer));
        return i;
    }();
    return info;
}
const TClassInfo& TTimerEx::ClassInfo() const { return StaticClassInfo(); }

namespace TimerEx {
void RegisterClasses() { TTimerEx::StaticClassInfo(); }
}  // namespace TimerEx

// The worker starts here, without UpdateTimer: it ticks into a DoTimer that does nothing
// until a handler is assigned, so the first sleep counts from creation.
TTimerEx::TTimerEx(TComponent* owner) : TComponent(owner)
{
    FWorker = TTimerThread::Start(this);
}

TTimerEx::~TTimerEx()
{
    *FAlive = false;
    {
        std::lock_guard guard(FEventLock);
        FEnabled = false;
    }
    // With Enabled False this only stops things; it cannot raise a refusal.
    UpdateTimer();
    if (FWorker) ReleaseWorker();
    // Inside its own tick the hidden window's procedure is still running; the window
    // system keeps that procedure alive until it returns.
    if (FWindowHandle) DeallocateHWnd(std::exchange(FWindowHandle, nullptr));
}

void TTimerEx::SetEnabled(bool value)
{
    if (value == FEnabled) return;
    {
        std::lock_guard guard(FEventLock);
        FEnabled = value;
    }
    UpdateTimer();
}

void TTimerEx::SetInterval(uint32_t value)
{
    if (value == FInterval) return;
    FInterval = value;
    UpdateTimer();
}

TNotifyEvent TTimerEx::OnTimer() const
{
    std::lock_guard guard(FEventLock);
    return FOnTimer;
}

void TTimerEx::SetOnTimer(TNotifyEvent handler)
{
    {
        std::lock_guard guard(FEventLock);
        std::swap(FOnTimer, handler);
    }
    // The previous handler is released here, outside the lock.
    UpdateTimer();
}

void TTimerEx::SetThreaded(bool value)
{
    if (value == FThreaded) return;
    FThreaded = value;
    UpdateTimer();
}

void TTimerEx::SetThreadPriority(TThreadPriority value)
{
    if (value == FThreadPriority) return;
    FThreadPriority = value;
    if (FThreaded) UpdateTimer();
}

// Only the main thread writes FOnTimer, so reading it here needs no lock.
bool TTimerEx::Armed() const { return FInterval != 0 && FEnabled && static_cast<bool>(FOnTimer); }

void TTimerEx::UpdateTimer()
{
    TTimerThread::ReapRetired();
    if (FWorker) FWorker->Suspend();
    if (FWindowHandle) KillTimer(FWindowHandle, 1);
    if (FThreaded) {
        if (FWindowHandle) DeallocateHWnd(std::exchange(FWindowHandle, nullptr));
        if (!FWorker) FWorker = TTimerThread::Start(this);
    } else {
        if (FWorker) ReleaseWorker();
        if (!FWindowHandle) FWindowHandle = AllocateHWnd([this](TMessage& message) { WndProc(message); });
    }
    if (!Armed()) return;
    if (FThreaded) {
        FWorker->TakeOwnerPriority();
        FWorker->ResumeFully();
    } else if (SetTimer(FWindowHandle, 1, FInterval) == 0) {
        throw EOutOfResources("No More Timers Available");
    }
}

void TTimerEx::ReleaseWorker()
{
    std::unique_ptr<TTimerThread> worker = std::move(FWorker);
    worker->SetStopping();
    if (worker->InHandOver()) {
        // We are inside this worker's own tick and it waits for us to return, so it cannot
        // be joined now. Terminated, it ends as soon as the tick returns.
        worker->Terminate();
        TTimerThread::Retire(std::move(worker));
    }
    // Otherwise released here: the destructor waits for the body to end.
}

void TTimerEx::DoTimer()
{
    // Checked and copied under the lock, called outside it: the handler may change this
    // timer, and on the worker it must not hold up the main thread's setters.
    TNotifyEvent handler;
    {
        std::lock_guard guard(FEventLock);
        if (!FEnabled || !FOnTimer) return;
        handler = FOnTimer;
    }
    handler(this);
}

void TTimerEx::WndProc(TMessage& message)
{
    if (message.Msg == WM_TIMER) {
        RunTick();
        return;
    }
    message.Result = DefWindowProc(FWindowHandle, message.Msg, message.WParam, message.LParam);
}

void TTimerEx::RunTick()
{
    TTickCount ticking(FTicking, FAlive);
    try {
        DoTimer();
    } catch (...) {
        HandleTickError();
    }
}

void TTimerEx::ReportTickError(std::exception_ptr error)
{
    TTickCount ticking(FTicking, FAlive);
    try {
        std::rethrow_exception(error);
    } catch (...) {
        HandleTickError();
    }
}

void TTimerEx::HandleTickError()
{
    if (!Application) throw;
    Application->HandleException(this);
}
