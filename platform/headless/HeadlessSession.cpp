/*
 * Ties a headless backend and the application object to one lifetime and runs the message loop
 * against real-time limits. RunFor is built on RunUntil, which alternates between handling
 * messages and short waits.
 */
#include "platform/headless/HeadlessSession.h"

#include <utility>

#include "platform/ui/Application.h"
#include "platform/ui/MessageLoop.h"

THeadlessSession::TBackendInstalled::TBackendInstalled(std::unique_ptr<THeadlessBackend> backend)
{
    SetBackend(std::move(backend));
}

THeadlessSession::TBackendInstalled::~TBackendInstalled() { SetBackend(nullptr); }

THeadlessSession::THeadlessSession(TSize screen, int bitsPerPixel)
    : THeadlessSession(std::make_unique<THeadlessBackend>(screen, bitsPerPixel))
{
}

// FBackend is declared before FInstalled, so it takes the pointer before the move empties backend.
THeadlessSession::THeadlessSession(std::unique_ptr<THeadlessBackend> backend)
    : FBackend(backend.get()), FInstalled(std::move(backend))
{
}

THeadlessSession::~THeadlessSession() = default;

bool THeadlessSession::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The extra second lets the deadline below return false before the backend's guard throws.
    FBackend->SetTimeLimit(limit + std::chrono::seconds(1));
    // An idle hook makes every wait short, so the deadline below is looked at often.
    struct IdleHook {
        THeadlessBackend& backend;
        bool installed;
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
        // Tested again because the messages just handled may have met the condition, which saves a
        // wait.
        if (done()) break;
        WaitMessage();
    }
    return true;
}

void THeadlessSession::ProcessMessages() { Application->ProcessMessages(); }

void THeadlessSession::RunFor(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    // The limit lies a second past the end, so done() is what normally stops the loop.
    RunUntil([&] { return std::chrono::steady_clock::now() >= end; }, duration + std::chrono::seconds(1));
}
