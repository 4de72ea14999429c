#pragma once
// Enhanced metafiles (EMF) turned into SVG through libemf2svg.
//
// The file format, little-endian throughout: records of u32 type, u32 size in bytes (a
// multiple of 4, at least 8), then the record's data. The first record is the header
// (type 1, at least 88 bytes):
//   i32 bounds left, top, right, bottom   what is drawn, in the recording device's pixels
//   i32 frame left, top, right, bottom    the picture, in 0.01 mm
//   u32 signature " EMF" (0x464D4520), u32 version, u32 file size, u32 record count,
//   u16 handle count, u16 reserved, u32 description length and offset, u32 palette entries,
//   i32 device width, height in pixels, i32 device width, height in millimetres
// The record of type 14 ends the file.
#include <string>

#include "platform/graphics/MetafileDrawing.h"

// True when the bytes start with an EMF header.
bool LooksLikeEmf(const std::string& file);

// The picture's size in pixels is its frame at 96 dots per inch: the frame is the picture as
// its author laid it out, whatever device recorded it, while the bounds only enclose where ink
// fell. A writer that left the frame empty gets its bounds instead, converted from the
// recording device's resolution.
// EInvalidGraphic("Metafile is not valid") for a damaged file, EOutOfMemory when the picture
// does not fit the machine.
TMetafileDrawing ConvertEmf(const std::string& file);
