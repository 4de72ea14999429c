#pragma once
// SVG documents drawn into pixels through librsvg and cairo.
#include <memory>
#include <string>

#include "platform/graphics/Surface.h"

// Draws the region (0, 0)-(svgWidth, svgHeight) of the document, in its user units, scaled to
// a width x height 32-bit surface. What the document leaves undrawn is black, and partly
// covered pixels are blended with black. EInvalidGraphic("Metafile is not valid") when
// librsvg refuses the document, EOutOfMemory when the pixels do not fit the machine.
std::unique_ptr<TSurface> RasterizeSvg(const std::string& svg, double svgWidth, double svgHeight, int width,
                                       int height);
