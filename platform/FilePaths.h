#pragma once
// Path strings in the system's own form: "\" separates folders and ":" ends a drive.
#include <string>

constexpr char PathDelim = '\\';
constexpr char DriveDelim = ':';

std::string ExtractFileName(const std::string& path);  // after the last "\" or ":"
std::string ExtractFilePath(const std::string& path);  // up to and with the last "\" or ":"
std::string ExtractFileDir(const std::string& path);   // as ExtractFilePath, without a trailing "\"
std::string ExtractFileExt(const std::string& path);   // from the last "." of the name, dot included
std::string ChangeFileExt(const std::string& path, const std::string& extension);
std::string IncludeTrailingPathDelimiter(const std::string& path);
std::string ExcludeTrailingPathDelimiter(const std::string& path);
