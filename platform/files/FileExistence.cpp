#include "platform/files/FileFunctions.h"

#include <algorithm>

#include "platform/files/FilePaths.h"

// What exists, and making a folder path exist, are the same on every host: they rest on
// FileGetAttr and CreateDir.

bool FileExists(const std::string& fileName)
{
    const int attr = FileGetAttr(fileName);
    return attr >= 0 && !(attr & faDirectory);
}

bool DirectoryExists(const std::string& dirName)
{
    const int attr = FileGetAttr(dirName);
    return attr >= 0 && (attr & faDirectory);
}

bool ForceDirectories(const std::string& dirName)
{
    std::string dir = dirName;
    std::replace(dir.begin(), dir.end(), '/', PathDelim);
    if (DirectoryExists(dir)) return true;  // drives and roots end here
    dir = ExcludeTrailingPathDelimiter(dir);
    if (dir.empty()) return false;
    const std::string parent = ExtractFileDir(dir);
    if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
    // Another process may have made it in the meantime; what counts is that it is there.
    return CreateDir(dir) || DirectoryExists(dir);
}
