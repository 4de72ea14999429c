#pragma once
// Ternary raster operations. Bits 16-23 of a ROP code are its truth table: bit
// (P << 2 | S << 1 | D) of that byte is the result for pattern bit P, source bit S and
// destination bit D. Values are combined bit by bit, so the same code works on monochrome
// bits, palette indices and 0x00RRGGBB pixels alike; the caller masks the result to its
// format.
#include <cstdint>

#include "platform/graphics/Gdi.h"

inline uint8_t RopTable(DWORD rop) { return static_cast<uint8_t>(rop >> 16); }
inline bool RopUsesSource(uint8_t table) { return (((table >> 2) ^ table) & 0x33) != 0; }
inline bool RopUsesPattern(uint8_t table) { return (((table >> 4) ^ table) & 0x0F) != 0; }

// dest[i] := rop(pattern, source[i], dest[i]) & mask for i below count. source may be null
// when the operation does not read it.
void ApplyRasterOp(uint8_t table, uint32_t* dest, const uint32_t* source, uint32_t pattern, int count,
                   uint32_t mask);
