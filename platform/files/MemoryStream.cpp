#include "platform/files/MemoryStream.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/Exception.h"
#include "platform/core/MemoryBudget.h"
#include "platform/core/ZeroPages.h"
#include "platform/files/FileStream.h"

// Zero bytes from the system: small blocks from the allocator, large ones mapped, so that a
// large block is never cleared by hand after the allocator has raised its mapping threshold.
// Blocks of a few megabytes ask for huge pages, which turn thousands of first-touch faults
// into a handful.
struct TMemoryBlock {
    char* Data = nullptr;
    size_t Capacity = 0;
    size_t Mapped = 0;   // bytes mapped, or 0 for an allocator block
    size_t Touched = 0;  // bytes that may have been written; the rest is still zero

    explicit TMemoryBlock(size_t capacity);
    ~TMemoryBlock();
    TMemoryBlock(const TMemoryBlock&) = delete;
    TMemoryBlock& operator=(const TMemoryBlock&) = delete;
};

namespace {
// Counts and sizes are 32-bit in the system's streams: a memory stream larger than this could
// not hand its bytes on through Read, WriteBuffer or SaveToStream.
constexpr int64_t LargestStream = INT32_MAX;
constexpr size_t MappedBlockBytes = size_t{256} << 10;
constexpr size_t HugePageBytes = size_t{2} << 20;

[[noreturn]] void TooLarge(int64_t size)
{
    throw EStreamError("Stream too large (" + std::to_string(size) + " bytes)");
}

[[noreturn]] void NoMemory() { throw EOutOfMemory("Out of memory while expanding memory stream"); }
}  // namespace

TMemoryBlock::TMemoryBlock(size_t capacity) : Capacity(capacity)
{
    if (capacity >= MappedBlockBytes) {
        void* block = MapZeroPages(capacity, capacity >= 2 * HugePageBytes);
        if (!block) NoMemory();
        Data = static_cast<char*>(block);
        Mapped = capacity;
    } else {
        Data = static_cast<char*>(std::calloc(std::max<size_t>(capacity, 1), 1));
        if (!Data) NoMemory();
    }
}

TMemoryBlock::~TMemoryBlock()
{
    if (Mapped)
        UnmapZeroPages(Data, Mapped);
    else
        std::free(Data);
}

char* TMemoryStream::Memory()
{
    MakeOwn();
    return FBlock ? FBlock->Data : nullptr;
}

const char* TMemoryStream::Memory() const { return FBlock ? FBlock->Data : nullptr; }

void TMemoryStream::Reserve(size_t capacity)
{
    auto block = std::make_shared<TMemoryBlock>(capacity);
    if (FSize > 0) std::memcpy(block->Data, FBlock->Data, static_cast<size_t>(FSize));
    block->Touched = static_cast<size_t>(FSize);
    FBlock = std::move(block);
}

// A block seen with no other holder may have been read by one on another thread until it let
// go; the fence orders those reads before the writes that follow here.
void TMemoryStream::MakeOwn()
{
    if (!FBlock) return;
    if (FBlock.use_count() > 1)
        Reserve(std::max<size_t>(FBlock->Capacity, static_cast<size_t>(FSize)));
    else
        std::atomic_thread_fence(std::memory_order_acquire);
}

int32_t TMemoryStream::Read(void* buffer, int32_t count)
{
    if (count <= 0 || FPosition < 0 || FPosition >= FSize) return 0;
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, FSize - FPosition));
    std::memcpy(buffer, FBlock->Data + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0 || FPosition < 0) return 0;
    // Refused before the sum below, which a position sought far past the end would overflow.
    if (FPosition > LargestStream) TooLarge(FPosition);
    const int64_t end = FPosition + count;
    if (end > FSize) SetSize(end);
    MakeOwn();
    std::memcpy(FBlock->Data + FPosition, buffer, static_cast<size_t>(count));
    FBlock->Touched = std::max(FBlock->Touched, static_cast<size_t>(end));
    FPosition = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case soBeginning: FPosition = offset; break;
    case soCurrent: FPosition += offset; break;
    case soEnd: FPosition = FSize + offset; break;
    }
    return FPosition;
}

// Grows as a vector grows, to at least twice the size held, so that writes one after another
// copy the bytes a bounded number of times; the bytes gained read as zero.
void TMemoryStream::SetSize(int64_t newSize)
{
    if (newSize < 0) throw EStreamError("Invalid stream size");
    if (newSize > LargestStream) TooLarge(newSize);
    const auto size = static_cast<size_t>(newSize);
    if (newSize > FSize) {
        const size_t capacity = FBlock ? FBlock->Capacity : 0;
        if (size > capacity) {
            Reserve(std::max(size, static_cast<size_t>(2 * FSize)));
        } else {
            MakeOwn();
            const size_t dirtyEnd = std::min(size, FBlock->Touched);
            if (dirtyEnd > static_cast<size_t>(FSize))
                std::memset(FBlock->Data + FSize, 0, dirtyEnd - static_cast<size_t>(FSize));
        }
        FBlock->Touched = std::max(FBlock->Touched, size);
    }
    FSize = newSize;
    if (FPosition > newSize) FPosition = newSize;
}

void TMemoryStream::Clear()
{
    FBlock.reset();
    FSize = 0;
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
    if (auto* memory = dynamic_cast<TMemoryStream*>(&source)) {
        if (memory != this) {
            FBlock = memory->FBlock;
            FSize = size;
        }
        FPosition = 0;
        source.Seek(size, soBeginning);
        return;
    }
    // Into a fresh block, already zero, when nothing is held: a short read then leaves the
    // same zeros the sized block would hold.
    if (FSize == 0 && size > 0) {
        FBlock = std::make_shared<TMemoryBlock>(static_cast<size_t>(size));
        FBlock->Touched = static_cast<size_t>(size);
        FSize = size;
    } else {
        SetSize(size);
    }
    FPosition = 0;
    if (size > 0) source.ReadBuffer(Memory(), static_cast<int32_t>(size));
}

void TMemoryStream::LoadFromFile(const std::string& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& dest) const
{
    if (FSize > 0) dest.WriteBuffer(FBlock->Data, static_cast<int32_t>(FSize));
}

void TMemoryStream::SaveToFile(const std::string& fileName) const
{
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}
