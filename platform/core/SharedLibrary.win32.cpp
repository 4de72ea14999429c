#include "platform/core/SharedLibrary.h"

#include <windows.h>

#include "platform/core/Exception.h"
#include "platform/core/SystemMessage.h"

// The Windows build links the system's own DLLs as usual; a library loaded on first use comes
// through LoadLibrary, the failure named as dlerror names it: the file, then the reason.

TSharedLibrary::TSharedLibrary(std::string what, std::vector<std::string> fileNames)
    : FWhat(std::move(what)), FFileNames(std::move(fileNames))
{
}

void* TSharedLibrary::Handle()
{
    std::call_once(FLoaded, [this] {
        for (const std::string& name : FFileNames) {
            FHandle = reinterpret_cast<void*>(LoadLibraryA(name.c_str()));
            if (FHandle) return;
            if (FFailure.empty()) FFailure = name + ": " + SystemMessage(GetLastError());
        }
    });
    if (!FHandle) throw EOutOfResources("cannot load " + FWhat + " (" + FFailure + ")");
    return FHandle;
}

void* TSharedLibrary::Symbol(const char* name)
{
    void* symbol = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(Handle()), name));
    if (!symbol) throw EOutOfResources("cannot load " + FWhat + " (" + name + " is missing from it)");
    return symbol;
}
