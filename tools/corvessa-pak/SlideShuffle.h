#pragma once
// create --shuffle: the slides in a random order, the same for the same seed on every
// system (a Fisher-Yates shuffle driven by the 64-bit Mersenne Twister, whose numbers the
// C++ standard fixes, with no library distribution in between).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvessa_pak {

// A permutation of 0 .. count - 1.
std::vector<size_t> ShuffledOrder(size_t count, uint64_t seed);

}  // namespace corvessa_pak
