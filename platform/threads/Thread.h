#pragma once
// A thread object in the manner of the component library.
//
// States: a thread is created suspended or running (NewThread starts it once the object is
// fully built). Suspend and Resume count: the thread runs while the count is 0. Suspension
// is cooperative: the thread stops at its next suspension point (Sleep, Synchronize,
// CheckSuspended) and a hand-over it queued stays unserved while it is suspended, so a
// suspended thread does nothing visible. Terminate only asks; Execute must look at
// Terminated. The destructor terminates, lifts suspension, cancels a pending hand-over and
// waits for the body to end.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TThread {
public:
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Suspend();
    void Resume();
    bool Suspended() const;
    void Terminate();
    bool Terminated() const { return FTerminated.load(); }
    bool Finished() const { return FFinished.load(); }
    // Waits for the body to end, serving hand-overs meanwhile when called on the main thread.
    void WaitFor();
    // Terminates, lifts suspension, cancels a pending hand-over and waits for the body to
    // end. The destructor does this too; a derived class whose Execute uses its own members
    // calls it first in its destructor.
    void Stop();

    TThreadPriority Priority() const { return FPriority.load(); }
    // Maps to the host's scheduling priority as far as the host allows; a refused change is
    // kept as the wish and is not an error.
    void SetPriority(TThreadPriority priority);
    // The error that ended Execute, if any.
    std::exception_ptr FatalException() const { return FFatal; }

    template <class T, class... Args>
    friend std::unique_ptr<T> NewThread(Args&&... args);

protected:
    explicit TThread(bool createSuspended);

    // The thread's body. Contract for overrides: return when Terminated becomes true.
    virtual void Execute() = 0;
    // Runs method on the main thread and waits for it (see platform/Synchronize.h).
    void Synchronize(const std::function<void()>& method);
    // Blocks while the thread is suspended.
    void CheckSuspended();
    // Sleeps ms milliseconds counted from this call. The sleep is not restarted or extended
    // by a suspension: if its time runs out while suspended, it ends as soon as the thread
    // is resumed. It ends early only when the thread is asked to terminate.
    void Sleep(uint32_t ms);

private:
    void AfterConstruction();
    void Launch();
    void Body();
    void ApplyPriority();

    mutable std::mutex FLock;
    std::mutex FPriorityLock;
    std::condition_variable FChanged;
    int FSuspendCount;
    bool FLaunched = false;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::atomic<TThreadPriority> FPriority{tpNormal};
    std::atomic<int> FNativeId{0};
    std::exception_ptr FFatal;
    std::thread FThread;
};

// Builds a thread object and, unless it was created suspended, starts it. Threads must be
// made this way so that Execute never runs on a half-built object.
template <class T, class... Args>
std::unique_ptr<T> NewThread(Args&&... args)
{
    std::unique_ptr<T> thread(new T(std::forward<Args>(args)...));
    thread->AfterConstruction();
    return thread;
}
