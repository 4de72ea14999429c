#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/Stream.h"

struct TMemoryBlock;

// A stream over a growable block of memory that it owns. It holds at most 2^31 - 1 bytes, as
// the system's 32-bit streams do: growing it further (SetSize, Write, loading) raises
// EStreamError "Stream too large (<size> bytes)" and leaves it as it was.
//
// Copies, and a memory stream loaded from another memory stream, share one block until
// either side changes it (Write, SetSize or the writable Memory), so a picture's bytes held
// by two streams at once take their memory, and their first touch, once. Blocks come from
// the system already zero, so loading and growing write each byte once.
class TMemoryStream : public TStream {
public:
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return FSize; }
    void SetSize(int64_t newSize) override;

    void Clear();
    // The writable side first takes a block of its own if the block is shared. What it hands
    // out is written through only until another stream is loaded from this one: from then on
    // both hold that block, and a write through the old pointer would show in both.
    char* Memory();
    const char* Memory() const;

    // The whole source, from its start. A source larger than the machine can give now raises
    // EOutOfMemory before anything is reserved.
    void LoadFromStream(TStream& source);
    void LoadFromFile(const std::string& fileName);
    void SaveToStream(TStream& dest) const;
    void SaveToFile(const std::string& fileName) const;

private:
    // A block of its own with room for capacity bytes, the first FSize kept.
    void Reserve(size_t capacity);
    void MakeOwn();

    std::shared_ptr<TMemoryBlock> FBlock;
    int64_t FSize = 0;
    int64_t FPosition = 0;
};
