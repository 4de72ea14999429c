#include "platform/graphics/PngDecoder.h"

#include "platform/graphics/WicDecoder.h"

// WIC's PNG codec, colour and alpha apart.
TPngImage DecodePng(const uint8_t* data, size_t size)
{
    TWicPicture picture = DecodeWithWic(data, size, TWicOutput::WithAlpha, "PNG image is not valid");
    return TPngImage{std::move(picture.Image), std::move(picture.Alpha)};
}
