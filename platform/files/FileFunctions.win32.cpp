/*
 * Carries out the same file services by handing system paths straight to the Windows calls, with
 * no mapping in between. Failure comes back as false or -1, the folder queries fall back to "c:\",
 * and only the creation of a temporary file raises.
 */
#include "platform/files/FileFunctions.h"

#include <windows.h>
// The system's macro would rename ours.
#undef DeleteFile

#include <string>

#include "platform/core/Exception.h"
#include "platform/files/FilePaths.h"

bool CreateDir(const std::string& dirName)
{
    return !dirName.empty() && CreateDirectoryA(dirName.c_str(), nullptr);
}

// The system itself refuses directories and read-only files.
bool DeleteFile(const std::string& fileName) { return !fileName.empty() && DeleteFileA(fileName.c_str()); }

bool RemoveDir(const std::string& dirName) { return !dirName.empty() && RemoveDirectoryA(dirName.c_str()); }

int FileGetAttr(const std::string& fileName)
{
    if (fileName.empty()) return -1;
    const DWORD attr = GetFileAttributesA(fileName.c_str());
    return attr == INVALID_FILE_ATTRIBUTES ? -1 : static_cast<int>(attr & faAnyFile);
}

bool FileIsSymLink(const std::string& fileName)
{
    if (fileName.empty()) return false;
    const DWORD attr = GetFileAttributesA(fileName.c_str());
    // The attributes are those of the link, not of its target, so a link that leads nowhere is
    // still recognised.
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_REPARSE_POINT);
}

const char* const PathNotFoundText = "The system cannot find the path specified";

std::string GetTempDirectory()
{
    char path[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof path, path);
    // On success the length leaves out the terminator; a buffer too small gives the size needed
    // instead, which is above MAX_PATH here and takes the fallback.
    if (length == 0 || length > MAX_PATH) return "c:\\";
    return IncludeTrailingPathDelimiter(std::string(path, length));
}

// The system's own unique names: the first three bytes of prefix, a hexadecimal number and
// ".tmp", the file made empty.
std::string CreateUniqueTempFile(const std::string& dir, const std::string& prefix)
{
    const std::string folder = IncludeTrailingPathDelimiter(dir);
    char path[MAX_PATH + 1];
    // Passing 0 as the number makes the system pick a free name and create the file.
    if (GetTempFileNameA(folder.c_str(), prefix.c_str(), 0, path) == 0)
        throw EInOutError("Cannot create a temporary file in " + folder);
    return path;
}

std::string GetCurrentDir()
{
    const DWORD length = GetCurrentDirectoryA(0, nullptr);
    std::string dir(length, '\0');
    const DWORD written = length ? GetCurrentDirectoryA(length, dir.data()) : 0;
    // The first call counts the terminator, the second does not: "c:\ab" gives 5, then 4. A result
    // of length or more means the folder changed to a longer one between the calls.
    if (written == 0 || written >= length) return "c:\\";
    dir.resize(written);
    return dir;
}
