#pragma once
// How a slide of a given size sits on a screen while the show runs: placed by the show's own
// rule (centred, lifted), it fits, overhangs, or is too small to notice.
#include <array>

#include "platform/core/Types.h"

namespace corvessa_pak {

enum class TFit { Fits, Overhangs, Small };

struct TScreenFit {
    TSize Screen;
    TFit Fit = TFit::Fits;
    // Pixels of the slide beyond each edge of the screen; 0 where it stays inside.
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    // The slide lies over what shows of the logo (see LogoPlace.h); FitOnScreen leaves it
    // false.
    bool CoversLogo = false;
};

// The screens a show is commonly seen on, smallest first.
constexpr std::array<TSize, 4> CommonScreens{{{1366, 768}, {1920, 1080}, {2560, 1440}, {3840, 2160}}};

// A slide is too small to notice when it stays under an eighth of the screen both across and
// down: a 240 x 135 picture on a 1920 x 1080 screen is a speck in a field of black.
constexpr int SmallFraction = 8;

TScreenFit FitOnScreen(TSize screen, TSize slide);

// The largest slide a screen shows whole: slides stand SlideLift pixels above its middle, so
// W x (H - 2 x SlideLift).
TSize WholeOn(TSize screen);

}  // namespace corvessa_pak
