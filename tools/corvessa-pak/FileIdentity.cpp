/*
 * Asks stat which file a path leads to and takes its device and inode numbers as the identity;
 * when stat fails, only the error number is set.
 */
#include "tools/corvessa-pak/FileIdentity.h"

#include <sys/stat.h>

#include <cerrno>

namespace corvessa_pak {

TFileIdentity IdentityOf(const std::filesystem::path& host)
{
    TFileIdentity identity;
    struct stat file {};
    if (::stat(host.c_str(), &file) != 0) {
        identity.Error = errno;
        return identity;
    }
    identity.Exists = true;
    identity.Regular = S_ISREG(file.st_mode);
    identity.Volume = static_cast<uint64_t>(file.st_dev);
    identity.Index = static_cast<uint64_t>(file.st_ino);
    return identity;
}

}  // namespace corvessa_pak
