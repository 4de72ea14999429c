#pragma once
// File attributes as Windows reports them, read from a host entry: a name
// starting with "." is hidden, an entry without its owner's write bit is read-only, a
// directory is a directory, any other entry that is not a plain file (device, socket,
// pipe) is a system file, and a plain file carries the archive bit.
#include <cstdint>
#include <filesystem>

constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faAnyFile = 0x3F;

// -1 when there is no such entry. A link counts as what it points to; a dangling one as a
// plain file. The size (0 for directories) goes to size when it is given.
int HostFileAttributes(const std::filesystem::path& hostPath, int64_t* size = nullptr);
