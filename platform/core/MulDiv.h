#pragma once
// Windows' MulDiv: number * numerator / denominator with the product kept whole (64 bits),
// rounded to the nearest, halves away from zero. -1 when the denominator is zero or the
// result does not fit 32 bits, as there.
#include <cstdint>

int32_t MulDiv(int64_t number, int64_t numerator, int64_t denominator);
