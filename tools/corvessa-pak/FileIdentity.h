#pragma once
// Which file a path leads to, as the host knows it, so that two names of one file (a link, a
// second hard link) are told to be the same file.
#include <cstdint>
#include <filesystem>

namespace corvessa_pak {

struct TFileIdentity {
    bool Exists = false;
    bool Regular = false;  // a plain file, not a folder, pipe or device
    int Error = 0;         // the host's error number when it does not exist
    uint64_t Volume = 0;
    uint64_t Index = 0;
};

// The file host leads to, links followed.
TFileIdentity IdentityOf(const std::filesystem::path& host);
// True when both exist and are one file.
inline bool SameFile(const TFileIdentity& a, const TFileIdentity& b)
{
    return a.Exists && b.Exists && a.Volume == b.Volume && a.Index == b.Index;
}

}  // namespace corvessa_pak
