#include "platform/graphics/JpegDecoder.h"

#include "platform/graphics/WicDecoder.h"

// WIC's JPEG codec; with palette, WIC chooses the colour table. Its error codes are WIC's,
// not libjpeg's message numbers.
std::unique_ptr<TSurface> DecodeJpeg(const std::string& bytes, bool palette)
{
    return DecodeWithWic(bytes.data(), bytes.size(), palette ? TWicOutput::Palette256 : TWicOutput::Colour,
                         "JPEG error")
        .Image;
}
