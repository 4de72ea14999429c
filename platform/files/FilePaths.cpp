/*
 * Splits and joins path text around its last delimiter. AfterLast gives the cut position, and the
 * functions keep the text on one side of it, so ExtractFilePath plus ExtractFileName is always the
 * whole path.
 */
#include "platform/files/FilePaths.h"

namespace {

// Index just past the last of the delimiters, 0 when there is none.
size_t AfterLast(const std::string& path, const char* delimiters)
{
    const size_t at = path.find_last_of(delimiters);
    return at == std::string::npos ? 0 : at + 1;
}

}  // namespace

std::string ExtractFileName(const std::string& path) { return path.substr(AfterLast(path, "\\:")); }

std::string ExtractFilePath(const std::string& path) { return path.substr(0, AfterLast(path, "\\:")); }

std::string ExtractFileDir(const std::string& path)
{
    size_t end = AfterLast(path, "\\:");
    // A "\" right after a drive or another "\" is a root and stays.
    if (end > 1 && path[end - 1] == PathDelim && path[end - 2] != PathDelim && path[end - 2] != DriveDelim)
        --end;
    return path.substr(0, end);
}

std::string ExtractFileExt(const std::string& path)
{
    // Searching for folder and drive delimiters too stops at the name's start: in "c:\a.b\c" the
    // last hit is "\", so there is no extension.
    const size_t at = AfterLast(path, ".\\:");
    return at > 0 && path[at - 1] == '.' ? path.substr(at - 1) : std::string();
}

std::string ChangeFileExt(const std::string& path, const std::string& extension)
{
    const size_t at = AfterLast(path, ".\\:");
    // "a.b.c" keeps 3 bytes, so ".x" gives "a.b.x".
    const size_t keep = at > 0 && path[at - 1] == '.' ? at - 1 : path.size();
    return path.substr(0, keep) + extension;
}

std::string IncludeTrailingPathDelimiter(const std::string& path)
{
    return !path.empty() && path.back() == PathDelim ? path : path + PathDelim;
}

std::string ExcludeTrailingPathDelimiter(const std::string& path)
{
    return !path.empty() && path.back() == PathDelim ? path.substr(0, path.size() - 1) : path;
}
