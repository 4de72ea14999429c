#pragma once
// TTimerThread: the worker of a threaded TTimerEx. It sleeps out the timer's interval and
// then hands the tick to the main thread (or, with ThreadSafe, runs it itself), again and
// again until it is terminated.
//
// States, as the owning timer drives them (all transitions come from the main thread):
//   running    - sleeping out an interval, or handing a tick over and waiting for it;
//   suspended  - stopped at its next suspension point (its sleep, the hand-over, or the
//                check just before a tick on the worker). A suspension never restarts or
//                extends a sleep under way: a sleep whose time ran out meanwhile ends at
//                once on resumption, so the tick comes at once;
//   parked     - the interval read was 0, so there is nothing to sleep out: the worker
//                suspends itself instead of spinning, until the timer is armed again;
//   stopping   - Stopping is set: no further tick starts. The destructor ends the body.
//
// The worker only reads the timer's settings (Interval, ThreadPriority, ThreadSafe, and
// through DoTimer Enabled and OnTimer); it never writes to the timer.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/threads/Thread.h"

class TTimerEx;

class TTimerThread : public TThread {
public:
    // A worker for ownerTimer, running.
    static std::unique_ptr<TTimerThread> Start(TTimerEx* ownerTimer);
    // Ends the body and waits for it. Must not run inside this worker's own hand-over (the
    // worker waits for that hand-over to return, so waiting for the worker would hang);
    // TTimerEx keeps such a worker aside instead (see TTimerEx::ReleaseWorker).
    ~TTimerThread() override;

    TTimerEx* OwnerTimer() const { return FOwnerTimer; }
    bool Stopping() const { return FStopping.load(); }
    // Once set, no further tick starts on this worker.
    void SetStopping() { FStopping = true; }

    // Resumes until the suspension count is 0, a self-parked worker included.
    void ResumeFully();
    // Sets this thread's priority to the timer's ThreadPriority.
    void TakeOwnerPriority();
    // True while this worker's tick runs on the main thread. Main thread only.
    bool InHandOver() const { return FInHandOver; }

    // Takes over a terminated worker that cannot be joined at this point (its own hand-over
    // is on the stack) and releases it once its body has ended. A worker so kept never touches its
    // timer again. Main thread only.
    static void Retire(std::unique_ptr<TTimerThread> worker);
    // Releases the retired workers whose bodies have ended. Main thread only.
    static void ReapRetired();

protected:
    void Execute() override;

private:
    template <class T, class... Args>
    friend std::unique_ptr<T> NewThread(Args&&... args);
    explicit TTimerThread(TTimerEx* ownerTimer);

    bool TickWanted() const;
    void HandOver();
    void TickHere();
    void ReportOnMainThread(std::exception_ptr error);
    // Runs work on the main thread for one of this worker's hand-overs, unless stopping.
    void ServeOnMainThread(const std::function<void()>& work);
    void ParkWhileIdle();
    void MarkBodyEnded();

    TTimerEx* const FOwnerTimer;  // not owned
    std::atomic<bool> FStopping{false};
    bool FInHandOver = false;     // main thread only

    // Serialises what the worker does to itself from the timer's settings with what the main
    // thread does to it: arming can never be lost between the worker reading Interval 0 and
    // parking, and the worker never applies a priority older than the one the main thread
    // has just applied.
    std::mutex FControlLock;

    // The body's end, for the destructor (see there). A worker whose thread could not be
    // started has no body to wait for.
    bool FLaunched = false;
    std::mutex FEndLock;
    std::condition_variable FEnded;
    bool FBodyEnded = false;
};
