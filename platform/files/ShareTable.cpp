#include "platform/files/ShareTable.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using Key = std::pair<unsigned long long, unsigned long long>;

struct Entry {
    std::vector<const TFileShare*> opens;
    // The descriptor that holds the lock: the descriptor of the open that took it, or our
    // duplicate of it once that open is gone and others still need the lock.
    int lockFd = -1;
    bool ownsLockFd = false;
    int lockKind = 0;  // 0, LOCK_SH or LOCK_EX
};

std::mutex& TableMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<Key, Entry>& Table()
{
    static std::map<Key, Entry> table;
    return table;
}

bool Compatible(const TFileShare& open, unsigned access, unsigned share)
{
    return (access & ~open.Share()) == 0 && (open.Access() & ~share) == 0;
}

int LockNeeded(unsigned share)
{
    if ((share & shRead) == 0) return LOCK_EX;
    if ((share & shWrite) == 0) return LOCK_SH;
    return 0;
}

int Strength(int kind) { return kind == LOCK_EX ? 2 : (kind == LOCK_SH ? 1 : 0); }

int StrongestNeed(const Entry& entry)
{
    int kind = 0;
    for (const TFileShare* open : entry.opens)
        if (Strength(LockNeeded(open->Share())) > Strength(kind)) kind = LockNeeded(open->Share());
    return kind;
}

void Forget(Entry& entry)
{
    if (entry.ownsLockFd) ::close(entry.lockFd);
    entry.lockFd = -1;
    entry.ownsLockFd = false;
    entry.lockKind = 0;
}

void Unlock(Entry& entry)
{
    if (entry.lockFd >= 0) ::flock(entry.lockFd, LOCK_UN);
    Forget(entry);
}

// Brings the process's lock up to kind; false when another process holds a conflicting one.
bool Strengthen(Entry& entry, int fd, int kind)
{
    if (Strength(kind) <= Strength(entry.lockKind)) return true;
    if (entry.lockFd < 0) entry.lockFd = fd;
    if (::flock(entry.lockFd, kind | LOCK_NB) == 0) {
        entry.lockKind = kind;
        return true;
    }
    if (errno != EWOULDBLOCK) {  // the file system has no locks
        if (entry.lockKind == 0) Forget(entry);
        return true;
    }
    // A failed conversion may have dropped the shared lock we had; take it back.
    if (entry.lockKind == 0 || ::flock(entry.lockFd, entry.lockKind | LOCK_NB) != 0) Unlock(entry);
    return false;
}

void Relax(Entry& entry)
{
    const int kind = StrongestNeed(entry);
    if (kind == entry.lockKind) return;
    if (kind == 0)
        Unlock(entry);
    else if (::flock(entry.lockFd, kind | LOCK_NB) == 0)
        entry.lockKind = kind;
}

// The open whose descriptor holds the lock is going while others stay: the lock moves to a
// duplicate, which shares the locked open file description. With no descriptor to spare the
// others go on without the lock.
void KeepLockPast(Entry& entry, int closingFd)
{
    if (entry.ownsLockFd || entry.lockFd != closingFd) return;
    entry.lockFd = ::fcntl(closingFd, F_DUPFD_CLOEXEC, 0);
    entry.ownsLockFd = entry.lockFd >= 0;
    if (!entry.ownsLockFd) Unlock(entry);
}

}  // namespace

TFileShare::TFileShare(int fd, unsigned long long device, unsigned long long inode, unsigned access, unsigned share)
    : FFd(fd), FDevice(device), FInode(inode), FAccess(access), FShare(share)
{
}

TFileShare::~TFileShare()
{
    std::lock_guard<std::mutex> lock(TableMutex());
    auto it = Table().find({FDevice, FInode});
    if (it == Table().end()) return;
    Entry& entry = it->second;
    entry.opens.erase(std::remove(entry.opens.begin(), entry.opens.end(), this), entry.opens.end());
    if (entry.opens.empty()) {
        // A lock on our own descriptor ends when the caller closes it, with no call of ours.
        if (entry.ownsLockFd) Unlock(entry);
        Table().erase(it);
    } else {
        KeepLockPast(entry, FFd);
        Relax(entry);
    }
}

std::unique_ptr<TFileShare> AcquireFileShare(int fd, unsigned long long device, unsigned long long inode,
                                             unsigned access, unsigned share)
{
    const Key key{device, inode};

    std::lock_guard<std::mutex> lock(TableMutex());
    Entry& entry = Table()[key];
    const bool admitted =
        std::all_of(entry.opens.begin(), entry.opens.end(),
                    [&](const TFileShare* open) { return Compatible(*open, access, share); }) &&
        Strengthen(entry, fd, LockNeeded(share));
    if (!admitted) {
        if (entry.opens.empty()) Table().erase(key);
        return nullptr;
    }
    auto result = std::make_unique<TFileShare>(fd, key.first, key.second, access, share);
    entry.opens.push_back(result.get());
    return result;
}
