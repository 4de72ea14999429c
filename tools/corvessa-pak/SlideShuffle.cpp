#include "tools/corvessa-pak/SlideShuffle.h"

#include <numeric>
#include <random>
#include <utility>

namespace corvessa_pak {

namespace {

// A number from 0 to bound - 1, each as likely: draws past the last whole multiple of
// bound are drawn again.
uint64_t Below(std::mt19937_64& random, uint64_t bound)
{
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    for (;;) {
        const uint64_t drawn = random();
        if (drawn < limit) return drawn % bound;
    }
}

}  // namespace

std::vector<size_t> ShuffledOrder(size_t count, uint64_t seed)
{
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    std::mt19937_64 random(seed);
    for (size_t i = count; i > 1; --i) std::swap(order[i - 1], order[Below(random, i)]);
    return order;
}

}  // namespace corvessa_pak
