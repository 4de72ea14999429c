#pragma once
#include <string>
#include <vector>

#include "platform/Stream.h"

// A stream over a growable block of memory that it owns. It holds at most 2^31 - 1 bytes, as
// the system's 32-bit streams do: growing it further (SetSize, Write, loading) raises
// EStreamError "Stream too large (<size> bytes)" and leaves it as it was.
class TMemoryStream : public TStream {
public:
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(FData.size()); }
    void SetSize(int64_t newSize) override;

    void Clear();
    char* Memory() { return FData.data(); }
    const char* Memory() const { return FData.data(); }

    // The whole source, from its start. A source larger than the machine can give now raises
    // EOutOfMemory before anything is reserved.
    void LoadFromStream(TStream& source);
    void LoadFromFile(const std::string& fileName);
    void SaveToStream(TStream& dest) const;
    void SaveToFile(const std::string& fileName) const;

private:
    std::vector<char> FData;
    int64_t FPosition = 0;
};
