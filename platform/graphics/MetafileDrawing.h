#pragma once
// A metafile made ready to be drawn at any size. On Linux one of the metafile libraries turns
// it into SVG: the SVG's region from (0, 0) to (SvgWidth, SvgHeight), in its own user units,
// is the whole picture. On Windows GDI plays the file itself at every size, and no SVG is
// made. Width and Height are the size in pixels the picture is first drawn at (its header's
// size at 96 dots per inch).
#include <memory>
#include <string>

class TSurface;

struct TMetafileDrawing {
    bool Enhanced = false;  // an EMF file; else a WMF file
    std::string Svg;
    double SvgWidth = 0, SvgHeight = 0;
    int Width = 0, Height = 0;
};

// The drawing of a metafile's bytes. EInvalidGraphic("Metafile is not valid") when they are
// neither kind of metafile or are damaged.
TMetafileDrawing MakeMetafileDrawing(const std::string& file);
// The whole picture drawn into width x height pixels on black.
std::unique_ptr<TSurface> RenderMetafileDrawing(const std::string& file, const TMetafileDrawing& drawing, int width,
                                                int height);
