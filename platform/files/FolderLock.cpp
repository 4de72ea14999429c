#include "platform/files/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/HostPath.h"

namespace {
// Hidden, so that listings of the folder's plain files never see it.
constexpr char LockName[] = ".corvessa-lock";
}  // namespace

std::unique_ptr<TFolderLock> TFolderLock::TryHold(const std::string& folder)
{
    const auto host = HostPath(folder) / LockName;
    // Never through a link: the lock file is opened in the folder itself or not at all.
    const int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::unique_ptr<TFolderLock>(new TFolderLock(-1));
    NoteHostEntryCreated(host);
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return std::unique_ptr<TFolderLock>(new TFolderLock(fd));
    const bool heldElsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    if (heldElsewhere) return nullptr;
    return std::unique_ptr<TFolderLock>(new TFolderLock(-1));
}

TFolderLock::~TFolderLock()
{
    if (FDescriptor >= 0) ::close(FDescriptor);
}
