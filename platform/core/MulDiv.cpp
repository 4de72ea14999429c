/*
 * Scales a number by a fraction, rounding by adding half the denominator to the product's
 * magnitude before dividing: 5 * 1 / 2 is (5 + 1) / 2 = 3, and -5 * 1 / 2 is -3.
 */
#include "platform/core/MulDiv.h"

#include <cstdlib>
#include <limits>

int32_t MulDiv(int64_t number, int64_t numerator, int64_t denominator)
{
    if (denominator == 0) return -1;
    const int64_t product = number * numerator;
    // Rounding on magnitudes keeps halves away from zero whatever the signs.
    const int64_t magnitude = (std::llabs(product) + std::llabs(denominator) / 2) / std::llabs(denominator);
    const int64_t result = (product < 0) != (denominator < 0) ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min()) return -1;
    return static_cast<int32_t>(result);
}
