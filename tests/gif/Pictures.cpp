/*
 * Builds pieces of GIF streams as bytes and reads a loaded picture back pixel by pixel. The
 * builders each return one piece and leave the order to the caller: the head first, a control
 * extension before the image it belongs to. The readers go through the composite and its mask, so
 * they show the state of the frame current at the call, and they need a picture that has a
 * composite, because that pointer is used unchecked.
 */
#include "tests/gif/Pictures.h"

#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Surface.h"

namespace gif_test {

Bytes HeadWithColors(const char* version, int width, int height, const std::vector<uint32_t>& colors)
{
    // The smallest table has two entries. Three colours give 2 bits, a table of 4 and the flags
    // 0x81; the size field has room for 8 bits, so 256 colours are the limit.
    int bits = 1;
    while ((1u << bits) < colors.size()) ++bits;
    Bytes out = Concat({Text(version),
                        Bytes{static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),    // screen width
                              static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8),  // screen height
                              static_cast<uint8_t>(0x80 | (bits - 1)),  // global table of 2^bits entries
                              0, 0}});                                  // background index, aspect
    for (size_t i = 0; i < (1u << bits); ++i) {
        const uint32_t c = i < colors.size() ? colors[i] : 0;
        out.push_back(static_cast<uint8_t>(c >> 16));
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c));
    }
    return out;
}

Bytes LoopBlock(int loops)
{
    return Concat({Bytes{0x21, 0xFF, 11}, Text("NETSCAPE2.0"),
                   Bytes{3, 1, static_cast<uint8_t>(loops), static_cast<uint8_t>(loops >> 8), 0}});
}

Bytes Frame(int disposal, int delay, bool transparent, uint8_t transparentIndex)
{
    // Disposal 2 with transparency gives 2 << 2 | 1 = 0x09.
    return Control(static_cast<uint8_t>(disposal << 2 | (transparent ? 1 : 0)), delay, transparentIndex);
}

int64_t CompositeAt(const GIFImage::TGIFImage& image, int x, int y)
{
    const TBitmap* mask = image.CompositeMask();
    // White in the mask means transparent. The result is 64 bits wide so that -1 cannot be
    // mistaken for a colour.
    if (mask && mask->Surface()->PixelColor(x, y) == 0xFFFFFF) return -1;
    return image.CompositeImage()->Surface()->PixelColor(x, y);
}

std::vector<int64_t> Composite(const GIFImage::TGIFImage& image)
{
    std::vector<int64_t> out;
    for (int y = 0; y < image.ImageHeight(); ++y)
        for (int x = 0; x < image.ImageWidth(); ++x) out.push_back(CompositeAt(image, x, y));
    return out;
}

bool MaskedAreasAreBlack(const GIFImage::TGIFImage& image)
{
    const TBitmap* mask = image.CompositeMask();
    // Without a mask no pixel is transparent, so the rule holds.
    if (!mask) return true;
    for (int y = 0; y < image.ImageHeight(); ++y)
        for (int x = 0; x < image.ImageWidth(); ++x)
            if (mask->Surface()->PixelColor(x, y) == 0xFFFFFF &&
                image.CompositeImage()->Surface()->PixelColor(x, y) != 0)
                return false;
    return true;
}

}  // namespace gif_test
