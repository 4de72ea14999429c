#pragma once
// libemf2svg, which turns EMF pictures into SVG, loaded when the first one is drawn
// (SharedLibrary.h): a program that shows no EMF never loads it.
#include <emf2svg.h>

struct TEmf2SvgApi {
    decltype(&::emf2svg) emf2svg;
};

// The first call loads libemf2svg, and raises EOutOfResources "cannot load libemf2svg
// (REASON)" when it cannot be loaded: the picture that needed it fails to load.
const TEmf2SvgApi& Emf2Svg();
