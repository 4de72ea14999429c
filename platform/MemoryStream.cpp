#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/MemoryBudget.h"

namespace {
// Counts and sizes are 32-bit in the system's streams: a memory stream larger than this could
// not hand its bytes on through Read, WriteBuffer or SaveToStream.
constexpr int64_t LargestStream = INT32_MAX;

[[noreturn]] void TooLarge(int64_t size)
{
    throw EStreamError("Stream too large (" + std::to_string(size) + " bytes)");
}
}  // namespace

int32_t TMemoryStream::Read(void* buffer, int32_t count)
{
    if (count <= 0 || FPosition < 0 || FPosition >= Size()) return 0;
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, Size() - FPosition));
    std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0 || FPosition < 0) return 0;
    // Refused before the sum below, which a position sought far past the end would overflow.
    if (FPosition > LargestStream) TooLarge(FPosition);
    const int64_t end = FPosition + count;
    if (end > Size()) SetSize(end);
    std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
    FPosition = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case soBeginning: FPosition = offset; break;
    case soCurrent: FPosition += offset; break;
    case soEnd: FPosition = Size() + offset; break;
    }
    return FPosition;
}

void TMemoryStream::SetSize(int64_t newSize)
{
    if (newSize < 0) throw EStreamError("Invalid stream size");
    if (newSize > LargestStream) TooLarge(newSize);
    try {
        FData.resize(static_cast<size_t>(newSize));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("Out of memory while expanding memory stream");
    }
    if (FPosition > newSize) FPosition = newSize;
}

void TMemoryStream::Clear()
{
    FData.clear();
    FData.shrink_to_fit();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& source)
{
    source.SetPosition(0);
    const int64_t size = source.Size();
    if (size > LargestStream) TooLarge(size);
    // The size comes from outside (a file, a stream), so the machine is asked before the
    // bytes are reserved.
    if (size > 0) ReserveCheck(static_cast<uint64_t>(size), "memory stream");
    SetSize(size);
    FPosition = 0;
    if (size > 0) source.ReadBuffer(FData.data(), static_cast<int32_t>(size));
}

void TMemoryStream::LoadFromFile(const std::string& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& dest) const
{
    if (!FData.empty()) dest.WriteBuffer(FData.data(), static_cast<int32_t>(FData.size()));
}

void TMemoryStream::SaveToFile(const std::string& fileName) const
{
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}
