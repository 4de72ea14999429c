/*
 * Implements the file stream on Windows file handles. The constructor decodes the mode, opens the
 * file and stores the handle as an int, which HandleOf widens again for each later call. Failed
 * opens, reads, writes and resizes raise the stream's error classes, with the host's error number
 * when a system call was the cause; Seek and Size answer -1 instead.
 */
#include "platform/files/FileStream.h"

#include <windows.h>

#include "platform/core/Exception.h"
#include "platform/files/HostErrorNumber.h"
#include "platform/files/OpenMode.h"
#include "platform/files/ShareTable.h"

// The system's own file handles: share modes are kept by Windows, between processes too, so
// no open is recorded in the share table here. FHandle holds the handle: Windows keeps its
// kernel handles within 32 bits, sign-extended, so that they pass between 32- and 64-bit code.

namespace {

// The system's own flags for what an open does and lets others do.
DWORD AccessFlags(unsigned access)
{
    return (access & shRead ? GENERIC_READ : 0) | (access & shWrite ? GENERIC_WRITE : 0);
}

// The bits say what other opens may do, so a share of 0 keeps them all out while the handle is
// open.
DWORD ShareFlags(unsigned share)
{
    return (share & shRead ? FILE_SHARE_READ : 0) | (share & shWrite ? FILE_SHARE_WRITE : 0);
}

template <class E>
[[noreturn]] void ThrowHostError(const std::string& message)
{
    const DWORD error = GetLastError();
    throw EHostReported<E>(message, HostErrorNumber(error));
}

// Going through intptr_t extends the sign, so -1 becomes INVALID_HANDLE_VALUE and not a large
// positive number.
HANDLE HandleOf(int bits) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(bits)); }

}  // namespace

TFileStream::TFileStream(const std::string& fileName, uint16_t mode) : FFileName(fileName)
{
    const TOpenRequest request = DecodeOpenMode(mode);
    // Built before the open, so that no string work comes between a failing CreateFileA and
    // GetLastError.
    const std::string failure = (request.Create ? "Cannot create file " : "Cannot open file ") + fileName;
    auto fail = [&]() {
        if (request.Create) throw EFCreateError(failure);
        throw EFOpenError(failure);
    };
    auto hostFailed = [&]() {
        if (request.Create) ThrowHostError<EFCreateError>(failure);
        ThrowHostError<EFOpenError>(failure);
    };
    if (request.Access == 0 || fileName.empty()) fail();
    // CREATE_ALWAYS empties an existing file, but only once the system has granted the access and
    // share modes.
    HANDLE handle = CreateFileA(fileName.c_str(), AccessFlags(request.Access), ShareFlags(request.Share), nullptr,
                                request.Create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) hostFailed();
    // A pipe or a character device is no file to stream.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        // A constructor that throws gets no destructor call, so the handle must be closed here.
        CloseHandle(handle);
        fail();
    }
    FHandle = static_cast<int>(reinterpret_cast<intptr_t>(handle));
}

TFileStream::~TFileStream()
{
    if (FHandle != -1) CloseHandle(HandleOf(FHandle));
}

int32_t TFileStream::Read(void* buffer, int32_t count)
{
    int32_t done = 0;
    while (done < count) {
        DWORD n = 0;
        if (!ReadFile(HandleOf(FHandle), static_cast<char*>(buffer) + done, static_cast<DWORD>(count - done), &n,
                      nullptr))
            ThrowHostError<EReadError>("Stream read error");
        // A successful read of 0 bytes is the end of the file; the caller gets the shorter count.
        if (n == 0) break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

int32_t TFileStream::Write(const void* buffer, int32_t count)
{
    int32_t done = 0;
    while (done < count) {
        DWORD n = 0;
        if (!WriteFile(HandleOf(FHandle), static_cast<const char*>(buffer) + done, static_cast<DWORD>(count - done),
                       &n, nullptr))
            ThrowHostError<EWriteError>("Stream write error");
        // Without this check, a write that succeeds but moves nothing would loop for ever. No
        // system call failed, so no host error number is attached.
        if (n == 0) throw EWriteError("Stream write error");
        done += static_cast<int32_t>(n);
    }
    return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    const DWORD method = origin == soBeginning ? FILE_BEGIN : (origin == soCurrent ? FILE_CURRENT : FILE_END);
    LARGE_INTEGER distance, position;
    distance.QuadPart = offset;
    // The new position comes back through position, counted from the start of the file whatever
    // the origin.
    if (!SetFilePointerEx(HandleOf(FHandle), distance, &position, method)) return -1;
    return position.QuadPart;
}

int64_t TFileStream::Size()
{
    LARGE_INTEGER size;
    return GetFileSizeEx(HandleOf(FHandle), &size) ? size.QuadPart : -1;
}

void TFileStream::SetSize(int64_t newSize)
{
    // Refused before the position moves, and without a host error number.
    if (newSize < 0) throw EWriteError("Stream write error");
    // SetEndOfFile cuts or extends at the current position, so the seek must come first; it also
    // leaves the position at the new end. If only the second call fails, the position has already
    // moved.
    if (Seek(newSize, soBeginning) < 0 || !SetEndOfFile(HandleOf(FHandle)))
        ThrowHostError<EWriteError>("Stream write error");
}
