/*
 * Carries out file and folder operations through POSIX calls, after HostPath has turned the system
 * path into a host path. Functions that act on a named entry answer an empty name with failure
 * before any mapping. Paths handed back to callers are in system form again.
 */
#include "platform/files/FileFunctions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/files/FilePaths.h"
#include "platform/files/HostPath.h"

namespace fs = std::filesystem;

bool CreateDir(const std::string& dirName)
{
    if (dirName.empty()) return false;
    const auto host = HostPath(dirName);
    // mkdir also fails when the entry exists, so only a folder really made here is noted as
    // created.
    if (::mkdir(host.c_str(), 0777) != 0) return false;
    NoteHostEntryCreated(host);
    return true;
}

bool DeleteFile(const std::string& fileName)
{
    if (fileName.empty()) return false;
    // One mapping serves both steps; each costs a look-up per path component.
    const auto host = HostPath(fileName);
    const int attr = HostFileAttributes(host);
    if (attr < 0 || (attr & (faDirectory | faReadOnly))) return false;
    return ::unlink(host.c_str()) == 0;
}

bool RemoveDir(const std::string& dirName)
{
    return !dirName.empty() && ::rmdir(HostPath(dirName).c_str()) == 0;
}

int FileGetAttr(const std::string& fileName)
{
    return fileName.empty() ? -1 : HostFileAttributes(HostPath(fileName));
}

bool FileIsSymLink(const std::string& fileName)
{
    struct stat st;
    // lstat does not follow the final link, so a dangling one still counts.
    return !fileName.empty() && ::lstat(HostPath(fileName).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

const char* const PathNotFoundText = "The system cannot find the path specified";

std::string GetTempDirectory()
{
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    return IncludeTrailingPathDelimiter(SystemPath(temp));
}

std::string CreateUniqueTempFile(const std::string& dir, const std::string& prefix)
{
    const std::string folder = IncludeTrailingPathDelimiter(dir);
    const fs::path hostFolder = HostPath(folder);
    // Numbers run through all 16-bit values from a random start, as the component library's do.
    uint32_t number = std::random_device()() & 0xFFFF;
    // The number wraps within 16 bits and skips 0: a start of 0xFFFE tries 0xFFFE, 0xFFFF, then 1.
    for (int attempt = 0; attempt < 0x10000; ++attempt, number = (number + 1) & 0xFFFF) {
        if (number == 0) continue;
        const std::string name = prefix + IntToHex(number, 1) + ".tmp";
        // O_EXCL makes the existence check and the creation one step, so two processes cannot both
        // get the same name.
        const int fd = ::open((hostFolder / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return folder + name;
        }
        // Only a name already taken is a reason to try the next number; any other error leads to
        // the exception.
        if (errno != EEXIST) break;
    }
    throw EInOutError("Cannot create a temporary file in " + folder);
}

std::string GetCurrentDir()
{
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    // When the current folder cannot be read, the host root stands in for it.
    return SystemPath(ec ? fs::path("/") : cwd);
}
