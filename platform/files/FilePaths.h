#pragma once
// Path strings in the system's own form: "\" separates folders and ":" ends a drive.
// These work on the text alone; nothing here looks at the file system.
#include <string>

constexpr char PathDelim = '\\';
constexpr char DriveDelim = ':';

std::string ExtractFileName(const std::string& path);  // after the last "\" or ":"
std::string ExtractFilePath(const std::string& path);  // up to and with the last "\" or ":"
// As ExtractFilePath without a trailing "\", except where the "\" is a root ("c:\", "\").
std::string ExtractFileDir(const std::string& path);
// From the last "." of the name, dot included; "" when the name has no dot (a dot in a
// folder name does not count).
std::string ExtractFileExt(const std::string& path);
// Replaces the extension (as ExtractFileExt finds it), or appends when there is none.
std::string ChangeFileExt(const std::string& path, const std::string& extension);
std::string IncludeTrailingPathDelimiter(const std::string& path);  // "" gives "\"
std::string ExcludeTrailingPathDelimiter(const std::string& path);  // removes one "\"
