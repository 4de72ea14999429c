#pragma once
// PNG images held in memory, decoded through libpng.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Surface.h"

struct TPngImage {
    std::unique_ptr<TSurface> Image;  // 32 bits
    std::vector<uint8_t> Alpha;       // one value a pixel, rows top first; 255 = opaque
};

// Any PNG (palette, grey, 16-bit, interlaced, with or without transparency) comes out as
// 8-bit RGB plus alpha. Raises EInvalidGraphic("PNG image is not valid (<libpng's reason>)")
// on damaged data and EOutOfMemory when the picture does not fit the machine.
TPngImage DecodePng(const uint8_t* data, size_t size);
