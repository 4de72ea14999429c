#pragma once
// Windows metafiles (WMF) turned into SVG through libwmf.
//
// libwmf's SVG layer is used rather than its raster (gd) layer: gd paints the whole page white
// before the metafile draws, so what a metafile leaves undrawn could not be told from white it
// draws. Through SVG, WMF and EMF pictures also share one rasteriser (librsvg), so they look
// alike and their text is set in the system's fonts.
//
// The file format, little-endian throughout:
//   placeable header, 22 bytes, optional: u32 key 0x9AC6CDD7, u16 handle, i16 left, top,
//     right, bottom of the picture in logical units, u16 logical units per inch, u32 reserved,
//     u16 checksum
//   metafile header, 18 bytes: u16 type (1 or 2), u16 header size in words (9), u16 version,
//     u32 file size in words, u16 object count, u32 largest record in words, u16 unused
//   records: u32 size in words (at least 3), u16 function, then the parameters; the record
//     whose function is 0 ends the file
#include <string>

#include "platform/graphics/MetafileDrawing.h"

// True when the bytes start like a WMF file (placeable or not).
bool LooksLikeWmf(const std::string& file);

// The picture's size in pixels:
//   placeable: its bounding box at its units per inch, converted to 96 dots per inch;
//   otherwise, when the records set a window extent before they first draw, that extent
//     with one logical unit a pixel (what a metafile recorded on the screen means);
//   otherwise what the records draw, cropped to its bounds, one logical unit a pixel.
// The picture covers the window set before the first drawing (its origin and extent), or the
// placeable bounding box when no window is set. EInvalidGraphic("Metafile is not valid") for
// a damaged file, EOutOfMemory when libwmf's needs do not fit the machine.
TMetafileDrawing ConvertWmf(const std::string& file);
