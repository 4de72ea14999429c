#pragma once
// Where the show puts a slide on its window. Kept apart from the window so that tools can
// say where a slide would land on a screen the show is not running on.
#include "platform/core/Types.h"

// While the show runs, slides stand this far above the window's centre, and the logo's
// centre this far above the window's bottom.
constexpr int SlideLift = 40;

// The top-left corner of a slide of size slide, centred on a window of size window and
// lifted by lift pixels. Halves are rounded towards zero, the window's and the slide's each.
TPoint SlideTopLeft(TSize window, TSize slide, int lift);
