/*
 * Moves picture bytes between streams and strings, either up to the stream's end or behind a
 * four-byte length. The functions that return bytes all go through ReadBytes.
 */
#include "platform/graphics/GraphicBytes.h"

#include <cstdint>

#include "platform/core/Exception.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/MemoryBudget.h"
#include "platform/files/Stream.h"

std::string ReadBytes(TStream& stream, int64_t count)
{
    if (count <= 0) return {};
    // Checked before the string is allocated, since count may come straight from a length stored
    // in the data.
    ReserveCheck(static_cast<uint64_t>(count), "picture file bytes");
    std::string bytes(static_cast<size_t>(count), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<int32_t>(count));
    return bytes;
}

std::string ReadRemainingBytes(TStream& stream)
{
    return ReadBytes(stream, stream.Size() - stream.Position());
}

int32_t ReadSizedBlockLength(TStream& stream)
{
    uint8_t prefix[4];
    stream.ReadBuffer(prefix, sizeof prefix);
    // The signed result matters: a prefix of FF FF FF FF becomes -1, which ReadBytes answers with
    // an empty string.
    return static_cast<int32_t>(LoadLE32(prefix));
}

std::string ReadSizedBlock(TStream& stream) { return ReadBytes(stream, ReadSizedBlockLength(stream)); }

void WriteSizedBlock(TStream& stream, const void* bytes, int64_t length)
{
    uint8_t prefix[4];
    StoreLE32(prefix, static_cast<uint32_t>(length));
    stream.WriteBuffer(prefix, sizeof prefix);
    // An empty block is the prefix alone, and bytes may then be null.
    if (length > 0) stream.WriteBuffer(bytes, static_cast<int32_t>(length));
}

void WriteSizedBlock(TStream& stream, const std::string& bytes)
{
    WriteSizedBlock(stream, bytes.data(), static_cast<int64_t>(bytes.size()));
}
