/*
 * Puts a headless backend and then the application in place for a test, and takes them down in
 * reverse order. RunUntil alternates between handling messages and short waits until its condition
 * holds or time runs out. RunFor is the same loop with the clock as its condition.
 */
#include "tests/support/HeadlessApp.h"

#include "platform/ui/Application.h"
#include "platform/ui/MessageLoop.h"

namespace testing_support {

HeadlessApp::HeadlessApp(TSize screen, int bitsPerPixel)
{
    auto backend = std::make_unique<THeadlessBackend>(screen, bitsPerPixel);
    FBackend = backend.get();
    SetBackend(std::move(backend));
    InitApplication();
}

HeadlessApp::~HeadlessApp()
{
    DoneApplication();
    SetBackend(nullptr);
}

bool HeadlessApp::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // One second beyond the loop's own deadline, so RunUntil normally gives up first and returns
    // false.
    FBackend->SetTimeLimit(limit + std::chrono::seconds(1));
    // An idle hook makes every wait short, so the deadline below is looked at often.
    struct IdleHook {
        THeadlessBackend& backend;
        bool installed;
        // A hook the test set itself is kept, and is not cleared afterwards.
        explicit IdleHook(THeadlessBackend& b) : backend(b), installed(!b.OnIdle)
        {
            if (installed) backend.OnIdle = [] {};
        }
        ~IdleHook()
        {
            if (installed) backend.OnIdle = nullptr;
        }
    } hook(*FBackend);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Application->ProcessMessages();
        if (done()) break;
        WaitMessage();
    }
    return true;
}

void HeadlessApp::ProcessMessages() { Application->ProcessMessages(); }

void HeadlessApp::RunFor(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    // For 200 ms the condition holds at 200, well before the limit of 1200.
    RunUntil([&] { return std::chrono::steady_clock::now() >= end; }, duration + std::chrono::seconds(1));
}

}  // namespace testing_support
