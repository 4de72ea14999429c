/*
 * Hands the path, size and pixel buffer to the WIC helper, which does the writing.
 */
#include "tools/corvessa-gif/PngFile.h"

#include "platform/graphics/WicEncoder.h"

namespace corvessa_gif {

void WritePng(const std::filesystem::path& path, const TRgbaPicture& picture)
{
    WritePngWithWic(path.string(), picture.Width, picture.Height, picture.Pixels.data());
}

}  // namespace corvessa_gif
