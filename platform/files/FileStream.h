#pragma once
// A stream on a file named by a system path ("c:\sstemp\list.dat"); the host file is
// found through the path mapping. Share modes are honoured between all streams of this
// process, and against other processes through advisory locks (see ShareTable.h).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/Stream.h"

constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
// Compatibility mode shares nothing, as exclusive does.
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;
// Creates the file, or empties an existing one, opened for reading and writing. A share
// mode may be added (fmCreate | fmShareDenyWrite); alone it shares nothing.
constexpr uint16_t fmCreate = 0xFF00;

class TFileShare;

// The host's error number (errno) behind a failure of a file stream. Streams raise their
// usual classes with the system's message; those the host caused also derive from this, so
// that a tool can tell the user why. A file that another open holds against this one (the
// share rules) gives EBUSY; other refusals the platform decides itself (a read-only file, a
// directory where a file was asked for) carry none.
class THostError {
public:
    explicit THostError(int error) : FError(error) {}
    virtual ~THostError() = default;
    int HostError() const { return FError; }

private:
    int FError;
};

// An error of class E that a host call caused, carrying the host's error number.
template <class E>
class EHostReported : public E, public THostError {
public:
    EHostReported(const std::string& message, int error) : E(message), THostError(error) {}
};

class TFileStream : public TStream {
public:
    // Raises EFOpenError "Cannot open file <path>" or, for fmCreate, EFCreateError "Cannot
    // create file <path>", with the path as given: when the file is missing, is a directory,
    // a named pipe or a socket (opening never waits), is read-only (no owner write bit) and
    // writing was asked for, or the share rules refuse.
    // A failure of the host's own calls also derives from THostError.
    TFileStream(const std::string& fileName, uint16_t mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    // Both move as many bytes as they can (Read fewer at the end of the file) and raise
    // EReadError "Stream read error" / EWriteError "Stream write error" when the host fails,
    // which includes reading a stream opened only for writing and the other way round; both
    // derive from THostError.
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;  // -1 when the host refuses
    int64_t Size() override;
    // Cuts or extends the file (with zeros) and leaves the position at the new end, as the
    // original's file streams do. EWriteError when the host refuses (a THostError too).
    void SetSize(int64_t newSize) override;

    const std::string& FileName() const { return FFileName; }

private:
    std::string FFileName;
    int FHandle = -1;
    std::unique_ptr<TFileShare> FShare;
};
