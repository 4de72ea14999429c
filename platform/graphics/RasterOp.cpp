/*
 * Combines a row of pixel values with a pattern as an eight-bit truth table directs. Tables with a
 * loop of their own skip the general path through Evaluate, which handles all 32 bit positions of
 * a value at once.
 */
#include "platform/graphics/RasterOp.h"

namespace {
uint32_t Evaluate(uint8_t table, uint32_t p, uint32_t s, uint32_t d)
{
    uint32_t result = 0;
    // Each set bit of the table adds the positions where its combination of P, S and D occurs.
    // 0x88 has bits 3 and 7 set: ~p & s & d together with p & s & d, which is s & d.
    for (int i = 0; i < 8; ++i)
        if (table & (1 << i)) result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return result;
}

template <class Op>
void ForEach(uint32_t* dest, const uint32_t* source, int count, uint32_t mask, Op op)
{
    // A null source reads as 0. The mask clears bits that complements set outside the pixel's
    // format.
    for (int i = 0; i < count; ++i) dest[i] = op(source ? source[i] : 0, dest[i]) & mask;
}
}  // namespace

void ApplyRasterOp(uint8_t table, uint32_t* dest, const uint32_t* source, uint32_t pattern, int count,
                   uint32_t mask)
{
    // The operations picture composition runs per frame get loops of their own.
    switch (table) {
    case 0xCC: ForEach(dest, source, count, mask, [](uint32_t s, uint32_t) { return s; }); break;
    case 0x88: ForEach(dest, source, count, mask, [](uint32_t s, uint32_t d) { return s & d; }); break;
    case 0x66: ForEach(dest, source, count, mask, [](uint32_t s, uint32_t d) { return s ^ d; }); break;
    case 0xEE: ForEach(dest, source, count, mask, [](uint32_t s, uint32_t d) { return s | d; }); break;
    // This result and the next two do not depend on the source, so it is not read even when given.
    case 0xF0: ForEach(dest, nullptr, count, mask, [pattern](uint32_t, uint32_t) { return pattern; }); break;
    case 0x00: ForEach(dest, nullptr, count, mask, [](uint32_t, uint32_t) { return 0u; }); break;
    case 0xFF: ForEach(dest, nullptr, count, mask, [](uint32_t, uint32_t) { return ~0u; }); break;
    default:
        ForEach(dest, source, count, mask,
                [table, pattern](uint32_t s, uint32_t d) { return Evaluate(table, pattern, s, d); });
    }
}
