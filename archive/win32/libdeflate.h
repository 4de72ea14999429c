#pragma once
// The Windows build inflates and checks archives with zlib, the system's package for both:
// this header offers the archive the few whole-buffer calls it makes of libdeflate on Linux,
// with the same names and meanings, carried out by zlib (win32/DeflateOnZlib.cpp).
#include <cstddef>
#include <cstdint>

struct libdeflate_decompressor;

enum libdeflate_result {
    LIBDEFLATE_SUCCESS = 0,
    LIBDEFLATE_BAD_DATA = 1,
    LIBDEFLATE_SHORT_OUTPUT = 2,
    LIBDEFLATE_INSUFFICIENT_SPACE = 3,
};

libdeflate_decompressor* libdeflate_alloc_decompressor();
void libdeflate_free_decompressor(libdeflate_decompressor* decompressor);
// Inflates one whole zlib stream from in into out. SUCCESS when the stream ended, its
// checksum sound, within outSize bytes; INSUFFICIENT_SPACE when out filled up before the end.
// inUsed and outMade receive the bytes read and written.
libdeflate_result libdeflate_zlib_decompress_ex(libdeflate_decompressor* decompressor, const void* in, size_t inSize,
                                               void* out, size_t outSize, size_t* inUsed, size_t* outMade);
uint32_t libdeflate_crc32(uint32_t crc, const void* buffer, size_t length);
