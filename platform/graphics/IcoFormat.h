#pragma once
// The Windows icon file format, little-endian throughout:
//
//   header, 6 bytes:     u16 reserved (0), u16 type (1 = icon), u16 image count
//   directory, 16 bytes an image:
//                        u8 width, u8 height (0 = 256), u8 colour count, u8 reserved,
//                        u16 planes, u16 bits per pixel, u32 bytes of the image,
//                        u32 offset of the image from the start of the file
//   images, each either a whole PNG file or a BMP-style image:
//     a BMP info header (40 bytes, or one of the longer later versions) whose height counts
//       both the XOR image and the AND mask, so it is twice the icon's height;
//     a colour table for 1, 4 and 8 bits (4-byte entries blue, green, red, 0);
//     the XOR image, rows bottom-up, each padded to 4 bytes, of 1, 4, 8, 24 or 32 bits
//       (32 bits being blue, green, red, alpha);
//     the AND mask, rows bottom-up, 1 bit a pixel, padded to 4 bytes; 1 = transparent.
// The directory's sizes and depths are often wrong: the images' own headers are believed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Surface.h"

class TStream;

// One image of an icon, ready to draw. Exactly one way of showing the background applies:
// a Mask (AND mask, then the Image XORed on, as Windows draws icons), or Alpha (the Image
// blended on), or neither (the Image is opaque).
struct TIconImage {
    std::unique_ptr<TSurface> Image;  // 32 bits
    std::unique_ptr<TSurface> Mask;   // 1 bit, 1 = transparent; null without one
    std::vector<uint8_t> Alpha;       // one value a pixel, rows top first; empty without
};

// The bytes of one icon file from the stream's position up to the end of its last image,
// leaving the stream just after them.
std::string ReadIconFile(TStream& stream);

// The largest image of the file; of equally large ones the one with the most bits per pixel,
// and of those the first. A 32-bit image whose alpha is all zero was made for systems without
// alpha: its AND mask applies instead. Raises EInvalidGraphic("Icon image is not valid
// (<what is wrong>)") for damaged files and EOutOfMemory for images too big for the machine.
TIconImage DecodeIcon(const std::string& file);
