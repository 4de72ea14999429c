#pragma once
// Metafiles played by the system itself (the Windows build's TMetafile): GDI draws the
// records into a DIB section, as the original system draws a metafile on a canvas.
#include <memory>
#include <string>

#include "platform/core/Types.h"
#include "platform/graphics/Surface.h"

enum class TMetafileKind { None, Windows, Enhanced };

// What the bytes start like: an EMF header, a WMF header (placeable or not), or neither.
TMetafileKind MetafileKindOf(const std::string& file);

// The picture's size in pixels, by the same rules as on Linux (WmfConverter.h,
// EmfConverter.h): a placeable WMF's box at its units per inch, else the window its records
// set before they draw, else what they draw; an EMF's frame. All at 96 dots per inch.
// EInvalidGraphic("Metafile is not valid") for a damaged file.
TSize MetafileSize(const std::string& file, TMetafileKind kind);

// The whole picture drawn into width x height pixels on black. EInvalidGraphic for a file
// GDI refuses, EOutOfMemory when the pixels do not fit the machine.
std::unique_ptr<TSurface> PlayMetafile(const std::string& file, TMetafileKind kind, int width, int height);
