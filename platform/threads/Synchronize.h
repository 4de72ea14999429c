#pragma once
// Hand-overs from worker threads to the main thread. A worker queues a method and waits;
// the main thread runs it from its message loop, from any nested loop (modal boxes,
// ProcessMessages) or from TThread::WaitFor.
#include <functional>

// Marks the calling thread as the main thread (done once, at start-up).
void SetMainThread();
bool IsMainThread();

// Runs method on the main thread and returns once it has run there; an exception it raised
// is raised again here. Called on the main thread it simply runs the method.
// ready, when given, is asked on the main thread before running: a request stays queued
// while it answers false (a suspended thread's hand-over waits for its resumption).
// A request is dropped unrun when CancelSynchronize(owner) is called; from then until
// EndCancellation(owner), requests of that owner return at once without running.
void SynchronizeCall(const std::function<void()>& method, const void* owner = nullptr,
                     std::function<bool()> ready = nullptr);
void CancelSynchronize(const void* owner);
void EndCancellation(const void* owner);

// Runs every queued hand-over that is ready; true when at least one ran. Main thread only.
bool CheckSynchronize();
bool HasReadySynchronize();
// Called (from any thread) when a hand-over is queued or becomes ready, so that a waiting
// message loop wakes up.
void SetSynchronizeWakeHook(std::function<void()> hook);
void WakeMainThread();
