#include <mutex>

#include "platform/core/Exception.h"
#include "platform/threads/Synchronize.h"
#include "platform/ui/Backend.h"
#include "platform/ui/WindowSystem.h"

namespace {
std::unique_ptr<TBackend>& Current()
{
    static std::unique_ptr<TBackend> backend;
    return backend;
}
std::unique_ptr<TBackend> (*&Factory())()
{
    static std::unique_ptr<TBackend> (*factory)() = nullptr;
    return factory;
}
}  // namespace

void SetBackend(std::unique_ptr<TBackend> backend)
{
    // No thread may be waking the old backend while it goes.
    SetSynchronizeWakeHook(nullptr);
    Current() = std::move(backend);
    // Buttons and keys held belong to the input devices the old backend read, and the
    // cursor's count to its display: a new display shows its cursor.
    window_system::State().MouseButtons = 0;
    window_system::State().KeyboardShift = 0;
    window_system::State().CursorCount = 0;
    if (Current()) {
        TBackend* raw = Current().get();
        SetSynchronizeWakeHook([raw] { raw->Wake(); });
    } else {
        SetSynchronizeWakeHook(nullptr);
    }
}

bool HasBackend() { return static_cast<bool>(Current()); }

void SetDefaultBackendFactory(std::unique_ptr<TBackend> (*factory)()) { Factory() = factory; }

TBackend& Backend()
{
    if (!Current()) {
        if (!Factory()) throw EInvalidOperation("No display backend is available");
        SetBackend(Factory()());
    }
    return *Current();
}
