#include "platform/files/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/core/Exception.h"
#include "platform/core/ScopeExit.h"
#include "platform/files/HostPath.h"
#include "platform/files/OpenMode.h"
#include "platform/files/ShareTable.h"

namespace {

int OpenFlags(const TOpenRequest& request)
{
    // Opening a named pipe would wait for a writer, for ever and deaf to signals; a stream is
    // never a pipe, and nothing else waits here.
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (request.Create) flags |= O_CREAT;
    if (request.Access == (shRead | shWrite))
        flags |= O_RDWR;
    else
        flags |= request.Access == shWrite ? O_WRONLY : O_RDONLY;
    return flags;
}

// errno is taken before anything else runs, since building the message may change it.
template <class E>
[[noreturn]] void ThrowHostError(const char* message)
{
    const int error = errno;
    throw EHostReported<E>(message, error);
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, uint16_t mode) : FFileName(fileName)
{
    const TOpenRequest request = DecodeOpenMode(mode);
    auto fail = [&]() {
        if (request.Create) throw EFCreateError("Cannot create file " + fileName);
        throw EFOpenError("Cannot open file " + fileName);
    };
    auto failedWith = [&](int error) {
        if (request.Create) throw EHostReported<EFCreateError>("Cannot create file " + fileName, error);
        throw EHostReported<EFOpenError>("Cannot open file " + fileName, error);
    };
    auto hostFailed = [&]() { failedWith(errno); };
    if (request.Access == 0 || fileName.empty()) fail();
    const auto host = HostPath(fileName);
    const int fd = ::open(host.c_str(), OpenFlags(request), 0666);
    // The share goes before the descriptor that may hold its lock.
    TScopeExit closer([this, fd] {
        FShare.reset();
        if (fd >= 0) ::close(fd);
    });
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) hostFailed();
    if (S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) fail();
    // Reads and writes of a device wait as they should.
    if (!S_ISREG(st.st_mode) && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) hostFailed();
    // The owner's write bit makes a file read-only for everyone, the privileged user too.
    if ((request.Access & shWrite) && (st.st_mode & S_IWUSR) == 0) fail();
    FShare = AcquireFileShare(fd, static_cast<unsigned long long>(st.st_dev),
                              static_cast<unsigned long long>(st.st_ino), request.Access, request.Share);
    // Held by another open that shares too little: busy, as the host says of a file in use.
    if (!FShare) failedWith(EBUSY);
    // Emptying waits until the share rules have let us in.
    // A file that is already empty is left alone: truncating it anyway makes some file
    // systems flush it on close, which costs dearly when many files are written.
    if (request.Create && st.st_size > 0 && ::ftruncate(fd, 0) != 0) hostFailed();
    if (request.Create) NoteHostEntryCreated(host);
    closer.Dismiss();
    FHandle = fd;
}

TFileStream::~TFileStream()
{
    FShare.reset();
    if (FHandle >= 0) ::close(FHandle);
}

int32_t TFileStream::Read(void* buffer, int32_t count)
{
    int32_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(FHandle, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowHostError<EReadError>("Stream read error");
        if (n == 0) break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

int32_t TFileStream::Write(const void* buffer, int32_t count)
{
    int32_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::write(FHandle, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowHostError<EWriteError>("Stream write error");
        if (n == 0) throw EWriteError("Stream write error");
        done += static_cast<int32_t>(n);
    }
    return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    const int whence = origin == soBeginning ? SEEK_SET : (origin == soCurrent ? SEEK_CUR : SEEK_END);
    return ::lseek(FHandle, static_cast<off_t>(offset), whence);
}

int64_t TFileStream::Size()
{
    struct stat st;
    return ::fstat(FHandle, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

void TFileStream::SetSize(int64_t newSize)
{
    if (newSize < 0) throw EWriteError("Stream write error");
    if (::ftruncate(FHandle, static_cast<off_t>(newSize)) != 0) ThrowHostError<EWriteError>("Stream write error");
    Seek(newSize, soBeginning);
}
