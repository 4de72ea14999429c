#pragma once
// Turns the system's path strings into host paths and back.
//
//   z:\opt\x         -> /opt/x
//   c:\sstemp\a.jpg  -> $CORVESSA_DRIVES/c/sstemp/a.jpg (default: $XDG_CACHE_HOME/corvessa/drives,
//                       else ~/.cache/corvessa/drives)
//   \opt\x           -> /opt/x (the current drive is always z:, the host's own tree)
//   sstemp\a.jpg     -> relative to the host's current directory
//
// A component that does not exist with its exact letter case is looked up without regard
// to case, as Windows' file system would find it; when several names differ only in
// case, the first in byte order wins. From the first component that cannot be found on,
// the rest is kept as written. "/" is accepted as a separator too. "." and ".." are
// resolved on the text before any lookup, and ".." never climbs above the drive's root
// folder: c:\..\..\x is c:\x, so no system path leads out of its drive.
#include <filesystem>
#include <string>

std::filesystem::path HostPath(const std::string& systemPath);  // "" for ""
std::string SystemPath(const std::filesystem::path& hostPath);  // host path -> z:\... (made absolute first)
// Makes folder (when not empty) the one that holds the drive folders, for this process and
// over CORVESSA_DRIVES: how tests, tools and benchmarks that run the saver in process keep its
// c:\ away from the user's. An empty folder goes back to the environment's. Returns the
// folder set before ("" when none was). Where drive letters are the host's own (Windows),
// there is nothing to map and nothing defines it.
std::filesystem::path SetDrivesFolder(const std::filesystem::path& folder);
// The folder that stands for drive letter X (either case). It is created on first use, since
// on Windows a drive is always there. Raises EInOutError when the user has no
// home folder to put it in.
std::filesystem::path DriveRoot(char driveLetter);
// Tells the mapping that this process has just created hostPath, so that its folder's
// name index stays valid without reading the folder again.
void NoteHostEntryCreated(const std::filesystem::path& hostPath);
