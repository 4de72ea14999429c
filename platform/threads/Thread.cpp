/*
 * Runs a derived class's Execute on a std::thread launched at most once, when construction or
 * Resume finds the suspend count at 0. FLock guards the count, and FChanged wakes the blocking
 * calls when the count or FTerminated changes. The body uses the object's members until it is
 * joined, so Stop must finish before they go.
 */
#include "platform/threads/Thread.h"

#include <chrono>

#include "platform/core/Exception.h"
#include "platform/threads/NativeThread.h"
#include "platform/threads/Synchronize.h"

TThread::TThread(bool createSuspended) : FSuspendCount(createSuspended ? 1 : 0) {}

TThread::~TThread() { Stop(); }

void TThread::Stop()
{
    Terminate();
    {
        std::lock_guard guard(FLock);
        FSuspendCount = 0;
    }
    FChanged.notify_all();
    // Without this, a body waiting in Synchronize would never end while the main thread sits in
    // the join below.
    CancelSynchronize(this);
    if (FThread.joinable()) FThread.join();
    // Comes after the join, so the body cannot queue again; a later object at the same address
    // must not inherit the refusal.
    EndCancellation(this);
}

void TThread::AfterConstruction()
{
    std::lock_guard guard(FLock);
    if (FSuspendCount == 0) Launch();
}

// Caller holds FLock.
void TThread::Launch()
{
    if (FLaunched) return;
    FLaunched = true;
    FThread = std::thread([this] { Body(); });
}

void TThread::Body()
{
    // Set first, since ApplyPriority does nothing while the id is 0.
    FNativeId = CurrentNativeThreadId();
    ApplyPriority();
    try {
        Execute();
    } catch (...) {
        FFatal = std::current_exception();
    }
    FFinished = true;
    WakeMainThread();
}

void TThread::Suspend()
{
    std::lock_guard guard(FLock);
    ++FSuspendCount;
}

void TThread::Resume()
{
    {
        std::lock_guard guard(FLock);
        // Surplus calls leave the count at 0; two Suspend calls need two Resume calls.
        if (FSuspendCount > 0) --FSuspendCount;
        if (FSuspendCount == 0) Launch();
    }
    FChanged.notify_all();
    // A hand-over held back by the suspension may now be served.
    WakeMainThread();
}

bool TThread::Suspended() const
{
    std::lock_guard guard(FLock);
    return FSuspendCount > 0;
}

void TThread::Terminate()
{
    FTerminated = true;
    FChanged.notify_all();
}

void TThread::WaitFor()
{
    if (!FThread.joinable()) return;
    if (IsMainThread()) {
        while (!FFinished) {
            CheckSynchronize();
            std::unique_lock lock(FLock);
            // The body's end does not signal FChanged, so the 5 ms limit makes the loop look at
            // FFinished again.
            FChanged.wait_for(lock, std::chrono::milliseconds(5));
        }
    }
    FThread.join();
}

void TThread::SetPriority(TThreadPriority priority)
{
    FPriority = priority;
    ApplyPriority();
}

void TThread::ApplyPriority()
{
    // Reading the wish and telling the host happen together, so a thread starting up cannot
    // put back a priority that another thread has just replaced.
    std::lock_guard guard(FPriorityLock);
    const int tid = FNativeId;
    if (tid == 0) return;
    // Raising priority needs privileges the host may not grant; the wish stays recorded.
    SetNativeThreadPriority(tid, static_cast<int>(FPriority.load()));
}

void TThread::CheckSuspended()
{
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return FSuspendCount == 0 || FTerminated; });
}

void TThread::Sleep(uint32_t ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock lock(FLock);
    while (!FTerminated) {
        // While suspended the wait has no deadline, so expired time counts only after Resume.
        if (FSuspendCount > 0) {
            FChanged.wait(lock);
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        FChanged.wait_until(lock, deadline);
    }
}

void TThread::Synchronize(const std::function<void()>& method)
{
    CheckSuspended();
    SynchronizeCall(method, this, [this] { return !Suspended(); });
}
