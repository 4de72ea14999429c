#include <mutex>

#include "platform/Exception.h"
#include "platform/Synchronize.h"
#include "platform/ui/Backend.h"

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
    Current() = std::move(backend);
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
