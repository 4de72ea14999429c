#include "platform/files/FileStream.h"

#include <windows.h>

#include "platform/core/Exception.h"
#include "platform/files/HostErrorNumber.h"
#include "platform/files/ShareTable.h"

// The system's own file handles: share modes are kept by Windows, between processes too, so
// no open is recorded in the share table here. FHandle holds the handle: Windows keeps its
// kernel handles within 32 bits, sign-extended, so that they pass between 32- and 64-bit code.

namespace {

struct OpenRequest {
    bool create = false;
    DWORD access = 0;  // 0 marks a mode the system does not know
    DWORD share = 0;
};

OpenRequest Decode(uint16_t mode)
{
    OpenRequest request;
    request.create = (mode & fmCreate) == fmCreate;
    if (request.create) {
        request.access = GENERIC_READ | GENERIC_WRITE;
    } else {
        static const DWORD accessOf[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE, 0};
        request.access = accessOf[mode & 0x3];
    }
    switch (mode & 0xF0) {
    case fmShareCompat:
    case fmShareExclusive: request.share = 0; break;
    case fmShareDenyWrite: request.share = FILE_SHARE_READ; break;
    case fmShareDenyRead: request.share = FILE_SHARE_WRITE; break;
    case fmShareDenyNone: request.share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: request.access = 0;
    }
    return request;
}

template <class E>
class EHostReported : public E, public THostError {
public:
    EHostReported(const std::string& message, int error) : E(message), THostError(error) {}
};

template <class E>
[[noreturn]] void ThrowHostError(const std::string& message)
{
    const DWORD error = GetLastError();
    throw EHostReported<E>(message, HostErrorNumber(error));
}

HANDLE HandleOf(int bits) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(bits)); }

}  // namespace

TFileStream::TFileStream(const std::string& fileName, uint16_t mode) : FFileName(fileName)
{
    const OpenRequest request = Decode(mode);
    const std::string failure = (request.create ? "Cannot create file " : "Cannot open file ") + fileName;
    auto fail = [&]() {
        if (request.create) throw EFCreateError(failure);
        throw EFOpenError(failure);
    };
    auto hostFailed = [&]() {
        if (request.create) ThrowHostError<EFCreateError>(failure);
        ThrowHostError<EFOpenError>(failure);
    };
    if (request.access == 0 || fileName.empty()) fail();
    HANDLE handle = CreateFileA(fileName.c_str(), request.access, request.share, nullptr,
                                request.create ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) hostFailed();
    // A pipe or a character device is no file to stream.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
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
    if (newSize < 0) throw EWriteError("Stream write error");
    if (Seek(newSize, soBeginning) < 0 || !SetEndOfFile(HandleOf(FHandle)))
        ThrowHostError<EWriteError>("Stream write error");
}
