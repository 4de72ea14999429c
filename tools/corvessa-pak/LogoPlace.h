#pragma once
// Where the saver's logo shows while a show runs: the logo of the saver's own stored layout,
// centred across the screen with its middle SlideLift pixels above the bottom edge, as the
// show places it. What shows of it are its pixels that are not black: the rest is the same
// black as the screen around it, and a slide laid over that hides nothing.
#include "platform/core/Types.h"

namespace corvessa_pak {

// The smallest rectangle of the screen that holds every pixel of the logo's first frame that
// is not black; empty when the layout holds no logo that loads.
TRect LogoShownOn(TSize screen);

// The rectangle a slide of the given size covers on the screen (see SlidePlacement.h).
TRect SlideOn(TSize screen, TSize slide);

}  // namespace corvessa_pak
