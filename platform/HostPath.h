#pragma once
// Turns the system's path strings into host paths and back.
//
//   z:\opt\x         -> /opt/x
//   c:\sstemp\a.jpg  -> $CORVESSA_DRIVES/c/sstemp/a.jpg (default: $XDG_CACHE_HOME/corvessa/drives,
//                       else ~/.cache/corvessa/drives)
//   sstemp\a.jpg     -> relative to the host's current directory
//
// A component that does not exist with its exact letter case is looked up without regard
// to case, as the original file system would find it. "/" is accepted as a separator too.
#include <filesystem>
#include <string>

std::filesystem::path HostPath(const std::string& systemPath);
std::string SystemPath(const std::filesystem::path& hostPath);  // absolute host path -> z:\...
// The folder that stands for drive letter X (lower case).
std::filesystem::path DriveRoot(char driveLetter);
