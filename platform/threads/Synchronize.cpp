#include "platform/threads/Synchronize.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct Request {
    std::function<void()> method;
    const void* owner = nullptr;
    std::function<bool()> ready;
    bool done = false;
    bool cancelled = false;
    std::exception_ptr error;
};

struct Queue {
    std::mutex lock;
    std::condition_variable finished;
    std::list<std::shared_ptr<Request>> pending;
    std::function<void()> wakeHook;
    std::vector<const void*> cancelled;  // owners whose requests are refused
    std::thread::id mainThread = std::this_thread::get_id();
};

Queue& TheQueue()
{
    static Queue queue;
    return queue;
}

}  // namespace

void SetMainThread()
{
    std::lock_guard guard(TheQueue().lock);
    TheQueue().mainThread = std::this_thread::get_id();
}

bool IsMainThread()
{
    std::lock_guard guard(TheQueue().lock);
    return TheQueue().mainThread == std::this_thread::get_id();
}

namespace {
// Held while a wake hook runs and while the hook is replaced, so that once a new hook is
// set no thread is still inside the old one (whose backend may be going away). Apart from
// the queue's lock, so that waking never holds up the queue.
std::mutex& WakeCallLock()
{
    static std::mutex lock;
    return lock;
}
}  // namespace

void SetSynchronizeWakeHook(std::function<void()> hook)
{
    std::lock_guard calls(WakeCallLock());
    std::lock_guard guard(TheQueue().lock);
    TheQueue().wakeHook = std::move(hook);
}

void WakeMainThread()
{
    std::lock_guard calls(WakeCallLock());
    std::function<void()> hook;
    {
        std::lock_guard guard(TheQueue().lock);
        hook = TheQueue().wakeHook;
    }
    if (hook) hook();
}

void SynchronizeCall(const std::function<void()>& method, const void* owner, std::function<bool()> ready)
{
    if (IsMainThread()) {
        method();
        return;
    }
    auto request = std::make_shared<Request>();
    request->method = method;
    request->owner = owner;
    request->ready = std::move(ready);
    Queue& q = TheQueue();
    {
        std::lock_guard guard(q.lock);
        // Checked under the queue's lock, so a request can never slip in after its owner's
        // cancellation and wait for a main thread that will not serve it.
        if (owner && std::find(q.cancelled.begin(), q.cancelled.end(), owner) != q.cancelled.end()) return;
        q.pending.push_back(request);
    }
    WakeMainThread();
    std::unique_lock lock(q.lock);
    q.finished.wait(lock, [&] { return request->done || request->cancelled; });
    // The error is taken out under the lock, so only this thread ever touches it again; the
    // main thread's reference to the request then no longer shares the error object.
    std::exception_ptr error = std::move(request->error);
    request->error = nullptr;
    lock.unlock();
    if (error) std::rethrow_exception(error);
}

void EndCancellation(const void* owner)
{
    Queue& q = TheQueue();
    std::lock_guard guard(q.lock);
    q.cancelled.erase(std::remove(q.cancelled.begin(), q.cancelled.end(), owner), q.cancelled.end());
}

void CancelSynchronize(const void* owner)
{
    Queue& q = TheQueue();
    std::lock_guard guard(q.lock);
    if (owner) q.cancelled.push_back(owner);
    for (auto it = q.pending.begin(); it != q.pending.end();) {
        if ((*it)->owner == owner) {
            (*it)->cancelled = true;
            it = q.pending.erase(it);
        } else {
            ++it;
        }
    }
    q.finished.notify_all();
}

namespace {
// Takes the first ready request off the queue. The ready test runs without the lock held,
// since it may look at state guarded by other locks.
std::shared_ptr<Request> TakeReady()
{
    Queue& q = TheQueue();
    std::vector<std::shared_ptr<Request>> candidates;
    {
        std::lock_guard guard(q.lock);
        candidates.assign(q.pending.begin(), q.pending.end());
    }
    for (auto& request : candidates) {
        if (request->ready && !request->ready()) continue;
        std::lock_guard guard(q.lock);
        for (auto it = q.pending.begin(); it != q.pending.end(); ++it)
            if (*it == request) {
                q.pending.erase(it);
                return request;
            }
    }
    return nullptr;
}
}  // namespace

bool CheckSynchronize()
{
    bool ran = false;
    while (auto request = TakeReady()) {
        try {
            request->method();
        } catch (...) {
            request->error = std::current_exception();
        }
        Queue& q = TheQueue();
        {
            std::lock_guard guard(q.lock);
            request->done = true;
        }
        q.finished.notify_all();
        ran = true;
    }
    return ran;
}

bool HasReadySynchronize()
{
    Queue& q = TheQueue();
    std::vector<std::shared_ptr<Request>> candidates;
    {
        std::lock_guard guard(q.lock);
        candidates.assign(q.pending.begin(), q.pending.end());
    }
    for (auto& request : candidates)
        if (!request->ready || request->ready()) return true;
    return false;
}
