#pragma once
// The Windows BMP file format, little-endian throughout:
//
//   file header, 14 bytes:  "BM", u32 file size, u16 reserved x2, u32 offset of the pixels
//   info header, u32 size first:
//     12 (OS/2 core)        u16 width, u16 height, u16 planes, u16 bits; 3-byte colour entries
//     16..64 (OS/2 v2)      as the 40-byte header, cut short (missing fields are 0)
//     40 (BITMAPINFOHEADER) i32 width, i32 height (negative = rows top-down), u16 planes,
//                           u16 bits, u32 compression, u32 image size, i32 x and y pixels
//                           per metre, u32 colours used, u32 colours important
//     52, 56, 108, 124      the same, then u32 red, green, blue (and alpha) masks, then
//                           colour-space fields we do not use
//   bit masks, 12 or 16 bytes, after a 40-byte header when the compression is BITFIELDS
//   colour table, 4-byte entries blue, green, red, 0 (3 bytes for the core header)
//   pixel rows at the offset, bottom-up unless the height is negative, each padded to 4 bytes
#include <memory>

#include "platform/graphics/Surface.h"

class TStream;

struct TBmpImage {
    // 1-bit pictures stay 1 bit with their table; 2, 4 and 8 bits become 8 bits; 16, 24 and
    // 32 bits become 32.
    std::unique_ptr<TSurface> Surface;
    bool Indexed = false;  // the file had a colour table of its own (1 to 8 bits)
};

// Reads one BMP file from the stream's position; offsets count from there. Raises
// EInvalidGraphic("Bitmap image is not valid") for a malformed or truncated file and
// EOutOfMemory when the picture does not fit the machine.
TBmpImage ReadBmp(TStream& stream);

// Writes a BMP that ReadBmp turns back into the same surface: 1 and 8 bits with their colour
// table, 32 bits as 24-bit pixels.
void WriteBmp(TStream& stream, const TSurface& surface);
