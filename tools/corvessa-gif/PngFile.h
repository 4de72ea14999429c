#pragma once
// RGBA pictures as PNG files, through libpng.
#include <filesystem>

#include "tools/corvessa-gif/CompositeFrames.h"

namespace corvessa_gif {

// An 8-bit RGBA PNG; EWriteError when the file cannot be written.
void WritePng(const std::filesystem::path& path, const TRgbaPicture& picture);

}  // namespace corvessa_gif
