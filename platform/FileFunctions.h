#pragma once
// File services on system paths (see HostPath.h for the mapping). A host file whose name
// starts with "." counts as hidden; one without its owner's write bit as read-only.
#include <cstdint>
#include <memory>
#include <string>

constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faAnyFile = 0x3F;

bool FileExists(const std::string& fileName);       // a file; a directory does not count
bool DirectoryExists(const std::string& dirName);
bool CreateDir(const std::string& dirName);
bool ForceDirectories(const std::string& dirName);  // with every missing parent
bool DeleteFile(const std::string& fileName);       // false for read-only files, as the original
bool RemoveDir(const std::string& dirName);
int FileGetAttr(const std::string& fileName);       // -1 when there is no such entry

struct FindState;
// One entry of a directory search. Entries that are hidden, system files or directories are
// returned only when their attribute is in the search's mask; all others always. "." and ".."
// come first in a directory search that admits directories, as on the original system.
struct TSearchRec {
    int64_t Size = 0;
    int Attr = 0;
    std::string Name;
    std::shared_ptr<FindState> FindHandle;
};

// pattern is a folder plus a mask with * and ? ("c:\sstemp\*.*"), matched without regard
// to case; "*.*" matches every name. Returns false when nothing (more) is found.
bool FindFirst(const std::string& pattern, int attr, TSearchRec& rec);
bool FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);
bool MatchesMask(const std::string& name, const std::string& mask);

// The system's folder for temporary files, with a trailing "\".
std::string GetTempDirectory();
// Creates a new empty file in dir whose name starts with prefix and is unique; returns its path.
std::string CreateUniqueTempFile(const std::string& dir, const std::string& prefix);
std::string GetCurrentDir();
