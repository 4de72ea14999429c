#include "platform/graphics/GraphicBytes.h"

#include <cstdint>

#include "platform/Exception.h"
#include "platform/MemoryBudget.h"
#include "platform/Stream.h"

std::string ReadBytes(TStream& stream, int64_t count)
{
    if (count <= 0) return {};
    ReserveCheck(static_cast<uint64_t>(count), "picture file bytes");
    std::string bytes(static_cast<size_t>(count), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<int32_t>(count));
    return bytes;
}

std::string ReadRemainingBytes(TStream& stream)
{
    return ReadBytes(stream, stream.Size() - stream.Position());
}

std::string ReadSizedBlock(TStream& stream)
{
    uint8_t prefix[4];
    stream.ReadBuffer(prefix, sizeof prefix);
    const auto length = static_cast<int32_t>(prefix[0] | prefix[1] << 8 | prefix[2] << 16 |
                                             static_cast<uint32_t>(prefix[3]) << 24);
    return ReadBytes(stream, length);
}

void WriteSizedBlock(TStream& stream, const std::string& bytes)
{
    const auto length = static_cast<uint32_t>(bytes.size());
    const uint8_t prefix[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                               static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    stream.WriteBuffer(prefix, sizeof prefix);
    if (length > 0) stream.WriteBuffer(bytes.data(), static_cast<int32_t>(length));
}
