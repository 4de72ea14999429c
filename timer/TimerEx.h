#pragma once
// TTimerEx: a timer component that calls OnTimer every Interval milliseconds, ticking
// either from a worker thread of its own (Threaded, the default) or from the window
// system's timer on a hidden window.
//
// Threads. Setters, the constructor and the destructor run on the main thread. In the
// threaded way the worker hands each tick to the main thread and waits until it has run,
// so a handler may change the timer (its Interval, say) while the worker waits; the next
// sleep reads the new value. With ThreadSafe the worker runs DoTimer itself, concurrently
// with the main thread. The fields the worker reads are atomics; OnTimer is guarded by a
// small lock, taken only to check and copy it, never while a handler runs.
//
// Errors raised by OnTimer go to the application's error handler (the standard error box)
// on the main thread, whichever way the tick came, and the timer goes on ticking. A worker
// whose tick raised waits until the box is dismissed. Without an application object there
// is no handler: the error leaves the window procedure, or ends the worker.
//
// Ownership: the timer owns its worker or its hidden window. A timer may be destroyed from
// inside its own OnTimer: the tick then touches nothing of the timer once the handler has
// returned, and a worker whose hand-over is still on the stack is not waited for but handed
// to TTimerThread's retirement, which releases it once its body has ended.
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>

#include "platform/core/Component.h"
#include "platform/threads/Thread.h"
#include "platform/ui/Window.h"

class TTimerThread;

class TTimerEx : public TComponent {
public:
    // The worker starts at once; its ticks do nothing until OnTimer is assigned.
    explicit TTimerEx(TComponent* owner);
    // From the moment it begins, no OnTimer call starts, not even one for a tick that the
    // worker is handing over just then.
    ~TTimerEx() override;

    bool Enabled() const { return FEnabled.load(); }
    void SetEnabled(bool value);
    uint32_t Interval() const { return FInterval.load(); }
    void SetInterval(uint32_t value);
    TNotifyEvent OnTimer() const;
    // Re-arms every time, even for the handler already assigned.
    void SetOnTimer(TNotifyEvent handler);
    bool Threaded() const { return FThreaded; }
    void SetThreaded(bool value);
    TThreadPriority ThreadPriority() const { return FThreadPriority.load(); }
    // Re-arms only while threaded; otherwise it waits for the next worker.
    void SetThreadPriority(TThreadPriority value);
    bool ThreadSafe() const { return FThreadSafe.load(); }
    // Only stored: the worker reads it at every tick.
    void SetThreadSafe(bool value) { FThreadSafe = value; }

    // Present while threaded.
    TTimerThread* Worker() const { return FWorker.get(); }
    // Present while not threaded, from the first re-arm on.
    HWND WindowHandle() const { return FWindowHandle; }

    // While a tick runs on the main thread: the owner then releases the timer later.
    bool InUse() const override { return FTicking > 0; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    // Calls OnTimer with this timer as sender when Enabled and OnTimer is assigned.
    // Contract for overrides: this runs on the worker thread when ThreadSafe is set, and
    // may then still be running when a derived destructor begins (only ~TTimerEx stops
    // the worker), so a derived class that overrides it leaves ThreadSafe False.
    virtual void DoTimer();
    // Re-arms the timer after a change; raises EOutOfResources when the window system
    // refuses a timer.
    void UpdateTimer();
    // The hidden window's procedure: WM_TIMER runs a tick, everything else goes to the
    // default procedure.
    void WndProc(TMessage& message);

private:
    friend class TTimerThread;

    bool Armed() const;
    // One tick on the main thread, with errors going to the application's error handler.
    void RunTick();
    // Shows an error that OnTimer raised on the worker. Main thread.
    void ReportTickError(std::exception_ptr error);
    // Inside a catch block: hands the current error to the application's error handler.
    void HandleTickError();
    void ReleaseWorker();

    std::atomic<bool> FEnabled{true};
    std::atomic<uint32_t> FInterval{1000};
    TNotifyEvent FOnTimer;              // guarded by FEventLock
    bool FThreaded = true;
    std::atomic<TThreadPriority> FThreadPriority{tpNormal};
    std::atomic<bool> FThreadSafe{false};
    std::unique_ptr<TTimerThread> FWorker;
    HWND FWindowHandle = nullptr;       // owned: released with DeallocateHWnd

    // Taken to change Enabled or OnTimer and by DoTimer to check and copy them, so that
    // once Enabled is False no handler call starts, on either thread.
    mutable std::mutex FEventLock;
    int FTicking = 0;                   // ticks running on the main thread
    // False from the moment destruction begins; a tick holds a copy, so that it can tell
    // whether its handler destroyed the timer. Main thread only.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

namespace TimerEx {

// Makes TTimerEx known to the stored-layout reader by name (see Controls::RegisterClasses).
void RegisterClasses();

}  // namespace TimerEx
