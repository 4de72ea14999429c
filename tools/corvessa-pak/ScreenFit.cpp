/*
 * Measures how far a placed slide reaches past each screen edge and classes it by that and by its
 * size.
 */
#include "tools/corvessa-pak/ScreenFit.h"

#include <algorithm>

#include "shell/SlidePlacement.h"

namespace corvessa_pak {

TScreenFit FitOnScreen(TSize screen, TSize slide)
{
    const TPoint place = SlideTopLeft(screen, slide, SlideLift);
    TScreenFit fit;
    fit.Screen = screen;
    // A slide 2000 wide centred on 1920 starts at -40: 40 pixels overhang here, and -40 + 2000 -
    // 1920 = 40 on the right.
    fit.Left = std::max(0, -place.X);
    fit.Top = std::max(0, -place.Y);
    fit.Right = std::max(0, place.X + slide.cx - screen.cx);
    fit.Bottom = std::max(0, place.Y + slide.cy - screen.cy);
    if (fit.Left || fit.Top || fit.Right || fit.Bottom)
        fit.Fit = TFit::Overhangs;
    else if (slide.cx * SmallFraction < screen.cx && slide.cy * SmallFraction < screen.cy)
        fit.Fit = TFit::Small;
    return fit;
}

TSize WholeOn(TSize screen) { return {screen.cx, screen.cy - 2 * SlideLift}; }

}  // namespace corvessa_pak
