#pragma once
// File services on system paths (see HostPath.h for the mapping, FileAttributes.h for how
// host entries read as Windows' attributes, FileSearch.h for directory searches).
// They report failure by their result, as the component library's do; none of them raises.
#include <string>

#include "platform/files/FileAttributes.h"
#include "platform/files/FileSearch.h"

bool FileExists(const std::string& fileName);       // a file; a directory does not count
bool DirectoryExists(const std::string& dirName);
bool CreateDir(const std::string& dirName);         // false when it exists already
bool ForceDirectories(const std::string& dirName);  // with every missing parent; true when it exists
// False for a directory, a missing file and a read-only one: Windows refuses to
// delete read-only files, and we check the owner's write bit ourselves so that this holds
// for a privileged user too.
bool DeleteFile(const std::string& fileName);
bool RemoveDir(const std::string& dirName);         // an empty directory only
int FileGetAttr(const std::string& fileName);       // -1 when there is no such entry
// True for a symbolic link, whatever it leads to (or nothing): the entry itself, not its target.
bool FileIsSymLink(const std::string& fileName);

// The system's text for a folder that cannot be found or entered.
extern const char* const PathNotFoundText;

// The system's folder for temporary files (the host's), with a trailing "\".
std::string GetTempDirectory();
// Creates a new empty file in dir named prefix + hexadecimal number + ".tmp", never one
// that existed before, and returns its path (dir with a trailing "\", then the name).
// Raises EInOutError when no such file can be created there.
std::string CreateUniqueTempFile(const std::string& dir, const std::string& prefix);
std::string GetCurrentDir();
