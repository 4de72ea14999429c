#pragma once
#include <vector>

#include "platform/core/Types.h"

// The parts of area not covered by any of holes, as non-overlapping rectangles.
std::vector<TRect> SubtractRects(const TRect& area, const std::vector<TRect>& holes);
