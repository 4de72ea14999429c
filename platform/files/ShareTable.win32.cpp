#include "platform/files/ShareTable.h"

// Windows keeps the share modes of open files itself, between all processes, through the
// share flags of CreateFile; file streams record no opens here (FileStream.win32.cpp).

TFileShare::TFileShare(int fd, unsigned long long device, unsigned long long inode, unsigned access, unsigned share)
    : FFd(fd), FDevice(device), FInode(inode), FAccess(access), FShare(share)
{
}

TFileShare::~TFileShare() = default;
