/*
 * Computes where a centred, lifted slide has its top-left corner.
 */
#include "shell/SlidePlacement.h"

TPoint SlideTopLeft(TSize window, TSize slide, int lift)
{
    // A 641x480 slide on a 1920x1080 window with lift 40 lands at 960 - 320 = 640 and 540 - 240 -
    // 40 = 260. A slide larger than the window gives negative coordinates.
    return Point(window.cx / 2 - slide.cx / 2, window.cy / 2 - slide.cy / 2 - lift);
}
