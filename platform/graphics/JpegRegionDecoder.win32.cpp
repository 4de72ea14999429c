#include "platform/graphics/JpegRegionDecoder.h"

// WIC tells that a file's data is damaged only when the pixels are copied out, and its JPEG
// codec may decode the whole picture for any part asked for; a load that must fail where the
// file cannot be shown therefore decodes the whole picture here (DecodeJpeg).
std::unique_ptr<TJpegRegionDecoder> TJpegRegionDecoder::Open(std::shared_ptr<const std::string>, bool)
{
    return nullptr;
}
