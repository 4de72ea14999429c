#pragma once
// A metafile turned into SVG by one of the metafile libraries, with the size in pixels the
// picture is drawn at (its header's size at 96 dots per inch). The SVG's region from (0, 0)
// to (SvgWidth, SvgHeight), in its own user units, is the whole picture.
#include <string>

struct TMetafileDrawing {
    std::string Svg;
    double SvgWidth = 0, SvgHeight = 0;
    int Width = 0, Height = 0;
};
