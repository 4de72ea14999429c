/*
 * Carries out whole-buffer inflating and CRC-32 through zlib. A caller allocates one decompressor,
 * uses it for one inflate call at a time, as the calls share its z_stream, and frees it last. The
 * checksum keeps no state and needs no decompressor.
 */
#include "libdeflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>

// One zlib stream, kept between members so that each inflate reuses its window.
struct libdeflate_decompressor {
    z_stream Stream{};
};

libdeflate_decompressor* libdeflate_alloc_decompressor()
{
    auto* decompressor = new (std::nothrow) libdeflate_decompressor;
    if (decompressor && inflateInit(&decompressor->Stream) != Z_OK) {
        delete decompressor;
        return nullptr;
    }
    return decompressor;
}

void libdeflate_free_decompressor(libdeflate_decompressor* decompressor)
{
    if (!decompressor) return;
    inflateEnd(&decompressor->Stream);
    delete decompressor;
}

libdeflate_result libdeflate_zlib_decompress_ex(libdeflate_decompressor* decompressor, const void* in, size_t inSize,
                                               void* out, size_t outSize, size_t* inUsed, size_t* outMade)
{
    z_stream& stream = decompressor->Stream;
    // Clears what the last call left, even one that failed midway, without allocating again.
    if (inflateReset(&stream) != Z_OK) return LIBDEFLATE_BAD_DATA;
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(in));
    stream.next_out = static_cast<Bytef*>(out);
    size_t inLeft = inSize, outLeft = outSize;
    libdeflate_result outcome = LIBDEFLATE_BAD_DATA;
    // zlib counts in 32 bits; larger buffers are handed over in pieces.
    for (;;) {
        // For example, 5368709120 bytes left give a piece of 4294967295 and then one of
        // 1073741825.
        const uInt inPiece = static_cast<uInt>(std::min<size_t>(inLeft, UINT_MAX));
        const uInt outPiece = static_cast<uInt>(std::min<size_t>(outLeft, UINT_MAX));
        stream.avail_in = inPiece;
        stream.avail_out = outPiece;
        const int result = inflate(&stream, Z_FINISH);
        const size_t read = inPiece - stream.avail_in, written = outPiece - stream.avail_out;
        inLeft -= read;
        outLeft -= written;
        if (result == Z_STREAM_END) {
            outcome = LIBDEFLATE_SUCCESS;
            break;
        }
        // Z_BUF_ERROR only says that Z_FINISH could not reach the end with this piece, so the
        // counts below decide whether to go on.
        if (result != Z_OK && result != Z_BUF_ERROR) break;
        // Tested before the input, so that when both run out together the answer is
        // INSUFFICIENT_SPACE rather than BAD_DATA.
        if (outLeft == 0) {
            outcome = LIBDEFLATE_INSUFFICIENT_SPACE;
            break;
        }
        // Input ended before the stream did, or nothing moved.
        if (inLeft == 0 || (read == 0 && written == 0)) break;
    }
    // Set on failure too; bytes lying after the stream's end are not counted as used.
    if (inUsed) *inUsed = inSize - inLeft;
    if (outMade) *outMade = outSize - outLeft;
    return outcome;
}

// Passing an earlier result as crc continues that checksum; a zero length returns crc unchanged.
uint32_t libdeflate_crc32(uint32_t crc, const void* buffer, size_t length)
{
    const auto* bytes = static_cast<const Bytef*>(buffer);
    uLong value = crc;
    while (length > 0) {
        const uInt piece = static_cast<uInt>(std::min<size_t>(length, UINT_MAX));
        value = crc32(value, bytes, piece);
        bytes += piece;
        length -= piece;
    }
    return static_cast<uint32_t>(value);
}
