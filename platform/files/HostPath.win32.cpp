#include "platform/files/HostPath.h"

#include <windows.h>

#include <string>

#include "platform/core/Exception.h"

namespace fs = std::filesystem;

// On Windows the system's paths are the host's own: "c:\sstemp\" is the real folder, and
// the file system itself finds names without regard to case. A folder's trailing "\" goes,
// as the Linux mapping drops it, so that one folder has one host path; a root keeps it.
fs::path HostPath(const std::string& systemPath)
{
    std::string path = systemPath;
    const bool root = path.size() <= 1 || (path.size() == 3 && path[1] == ':');
    if (!root && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return fs::path(path);
}

std::string SystemPath(const fs::path& hostPath)
{
    const std::string given = hostPath.string();
    const DWORD length = GetFullPathNameA(given.c_str(), 0, nullptr, nullptr);
    if (length == 0) return given;
    std::string full(length, '\0');
    const DWORD written = GetFullPathNameA(given.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) return given;
    full.resize(written);
    // A folder's trailing "\" goes, as the Linux build's mapping drops it; a root keeps it.
    if (full.size() > 3 && full.back() == '\\') full.pop_back();
    return full;
}

fs::path DriveRoot(char driveLetter)
{
    const bool letter = (driveLetter >= 'a' && driveLetter <= 'z') || (driveLetter >= 'A' && driveLetter <= 'Z');
    if (!letter) throw EInOutError(std::string("Invalid drive letter ") + driveLetter);
    return fs::path(std::string(1, driveLetter) + ":\\");
}

void NoteHostEntryCreated(const fs::path&) {}
