#pragma once
// Pictures held in memory decoded by the system's Windows Imaging Component (the Windows
// build's JPEG and PNG decoders): the container's codec is found by WIC from the bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Surface.h"

struct TWicPicture {
    std::unique_ptr<TSurface> Image;  // 32 bits, or 8 with a colour table when asked for
    std::vector<uint8_t> Alpha;       // one value a pixel, when asked for; 255 = opaque
};

enum class TWicOutput {
    Colour,       // 32-bit RGB
    WithAlpha,    // 32-bit RGB and the alpha channel apart
    Palette256,   // 8-bit, with a colour table of at most 256 entries chosen for the picture
};

// The first frame. Raises EInvalidGraphic(failure + " #" + the code part of WIC's error, in
// decimal) when WIC refuses the bytes, and EOutOfMemory when the picture does not fit the
// machine.
TWicPicture DecodeWithWic(const void* data, size_t size, TWicOutput output, const std::string& failure);
