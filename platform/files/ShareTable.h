#pragma once
// Share modes of open files. Every open names what it does with the file (its access) and
// what it lets others do (its share); an open is refused when its access is not shared by
// an open already there, or when its share does not cover the access of one already there.
// This holds between all opens of this process, keyed by the file's device and inode, so
// it follows the file under any name. Other processes are kept out with advisory flock
// locks, held once per file for the whole process: an open that shares nothing or denies
// reading needs LOCK_EX, one that denies writing LOCK_SH, and the strongest need of the
// process's opens is what it holds. An open whose lock another process blocks is refused;
// a file system without locks is used without them.
#include <memory>

constexpr unsigned shRead = 1;
constexpr unsigned shWrite = 2;

// One admitted open of the file behind descriptor fd, which its owner closes only after
// destroying this: the lock may be held on that descriptor, and closing it is what ends
// the lock when this is the file's last open. Destroying it withdraws the open and relaxes
// the lock it needed.
class TFileShare {
public:
    TFileShare(int fd, unsigned long long device, unsigned long long inode, unsigned access, unsigned share);
    ~TFileShare();
    TFileShare(const TFileShare&) = delete;
    TFileShare& operator=(const TFileShare&) = delete;

    unsigned Access() const { return FAccess; }
    unsigned Share() const { return FShare; }
    unsigned long long Device() const { return FDevice; }
    unsigned long long Inode() const { return FInode; }

private:
    int FFd;
    unsigned long long FDevice, FInode;
    unsigned FAccess, FShare;
};

// Admits an open of the file behind fd, which is on device with inode as the caller's fstat
// of fd says, with access and share (sets of shRead and shWrite), or returns nullptr when
// the share rules refuse it. fd is only used to lock the file; the caller keeps it open
// until the result is destroyed.
std::unique_ptr<TFileShare> AcquireFileShare(int fd, unsigned long long device, unsigned long long inode,
                                             unsigned access, unsigned share);
