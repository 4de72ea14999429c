/*
 * Loads the library on the first request for a symbol and throws when the library or the symbol
 * cannot be had.
 */
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

#include "platform/core/Exception.h"

TSharedLibrary::TSharedLibrary(std::string what, std::vector<std::string> fileNames)
    : FWhat(std::move(what)), FFileNames(std::move(fileNames))
{
}

void* TSharedLibrary::Handle()
{
    // A failed load also completes the call_once, so the names are not tried again and later
    // requests throw with the same stored reason.
    std::call_once(FLoaded, [this] {
        for (const std::string& name : FFileNames) {
            FHandle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (FHandle) return;
            // Keeps the reason for the first name, the preferred one.
            if (FFailure.empty()) FFailure = ::dlerror();
        }
    });
    if (!FHandle) throw EOutOfResources("cannot load " + FWhat + " (" + FFailure + ")");
    return FHandle;
}

void* TSharedLibrary::Symbol(const char* name)
{
    void* handle = Handle();
    ::dlerror();
    void* symbol = ::dlsym(handle, name);
    if (!symbol) throw EOutOfResources("cannot load " + FWhat + " (" + name + " is missing from it)");
    return symbol;
}
