#include "platform/core/HostProcess.h"

#include <windows.h>

#include <string>

std::filesystem::path HostExecutable()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The screen-saver host hands over one string; argv is the C runtime's reading of it, which
// treats quotes and backslashes by rules of its own.
std::string HostCommandLine(int, const char* const*) { return GetCommandLineA(); }
