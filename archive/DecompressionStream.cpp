/*
 * Inflates on demand: Read points zlib at the caller's buffer and loops until it is full, calling
 * Refill whenever the input block is used up. The z_stream keeps unread input from one Read to the
 * next, so a small read often needs nothing from the source.
 */
#include "archive/DecompressionStream.h"

#include <zlib.h>

namespace ZLIBArchive {

TDecompressionStream::TDecompressionStream(TStream& source)
    : FSource(source), FZ(std::make_unique<z_stream_s>()),
      FInput(std::make_unique_for_overwrite<unsigned char[]>(InputBlockSize))
{
    *FZ = z_stream_s{};
    // A throw here skips the destructor, so inflateEnd is not called on a state that never
    // started.
    if (inflateInit(FZ.get()) != Z_OK) throw EDecompressionError("Cannot start decompression");
}

TDecompressionStream::~TDecompressionStream() { inflateEnd(FZ.get()); }

void TDecompressionStream::Refill()
{
    FZ->next_in = FInput.get();
    FZ->avail_in = static_cast<uInt>(FSource.Read(FInput.get(), InputBlockSize));
}

int32_t TDecompressionStream::Read(void* buffer, int32_t count)
{
    if (count <= 0) return 0;
    FZ->next_out = static_cast<Bytef*>(buffer);
    FZ->avail_out = static_cast<uInt>(count);
    while (FZ->avail_out > 0) {
        if (FZ->avail_in == 0) Refill();
        // With no input left inflate answers Z_BUF_ERROR, so a cut-off stream fails here.
        const int result = inflate(FZ.get(), Z_NO_FLUSH);
        if (result < 0) throw EDecompressionError("Invalid compressed data");
        if (result == Z_NEED_DICT) throw EDecompressionError("Compressed data needs a dictionary");
        // Ending exactly as the buffer fills is a good read; asking for 100 bytes with 60 left
        // raises.
        if (result == Z_STREAM_END && FZ->avail_out > 0)
            throw EDecompressionError("Compressed data ends early");
    }
    // Counted only after a full read, so a read that raises leaves the reported position
    // unchanged.
    FOutput += count;
    return count;
}

int32_t TDecompressionStream::Write(const void*, int32_t)
{
    throw EStreamError("Decompression streams cannot be written");
}

int64_t TDecompressionStream::Seek(int64_t offset, TSeekOrigin origin)
{
    if (offset == 0 && origin == soCurrent) return FOutput;
    throw EStreamError("Decompression streams cannot seek");
}

}  // namespace ZLIBArchive
