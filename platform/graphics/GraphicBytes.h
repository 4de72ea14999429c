#pragma once
// The file bytes a picture keeps so that saving writes back exactly what was loaded, and the
// length-prefixed form in which a picture whose format does not bound itself is stored in a
// layout (as TBitmap stores its BMP).
#include <cstdint>
#include <string>

class TStream;

// Everything from the stream's position to its end. EOutOfMemory when that does not fit.
std::string ReadRemainingBytes(TStream& stream);
// count bytes from the stream's position; EOutOfMemory when they do not fit, EReadError
// when the stream ends first.
std::string ReadBytes(TStream& stream, int64_t count);

// A 32-bit little-endian length, then that many bytes. A length of 0 or less reads as no
// bytes.
std::string ReadSizedBlock(TStream& stream);
void WriteSizedBlock(TStream& stream, const std::string& bytes);
void WriteSizedBlock(TStream& stream, const void* bytes, int64_t length);
// The length that starts a sized block, for readers that take the bytes themselves.
int32_t ReadSizedBlockLength(TStream& stream);
