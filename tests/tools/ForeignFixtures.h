#pragma once
// Pictures in the kinds create --show converts (PNG, WebP, TIFF, HEIC, AVIF), written by
// libvips from plain pixels, as phones and editors would hand them over.
#include <cstdint>
#include <string>
#include <vector>

namespace tools_test {

struct Rgba {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;  // red, green, blue, alpha a pixel, rows top-down
};

// The left half opaque colour (0x00RRGGBB), the right half wholly transparent white.
Rgba HalfTransparent(int width, int height, uint32_t colour);

// picture written by libvips's saver of that name ("png", "webp", "tiff", "heic", "avif"),
// lossless where the kind allows; "" when this libvips cannot write it.
std::string EncodeWithVips(const Rgba& picture, const std::string& kind);

}  // namespace tools_test
