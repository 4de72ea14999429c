#pragma once
// What corvessa-gif shows of a loaded picture: a text summary, and each frame's indices and
// mask as raw files.
#include <filesystem>
#include <ostream>

namespace GIFImage {
class TGIFImage;
}

namespace corvessa_gif {

// version, size, frames and loop lines, then one line per frame.
void WriteInfo(std::ostream& out, const GIFImage::TGIFImage& image);
// frame-III.idx (Width x Height indices, top row first) for every frame and frame-III.mask
// (1 where transparent) for transparent ones; III counts from 001.
void DumpFrames(const GIFImage::TGIFImage& image, const std::filesystem::path& dir);

}  // namespace corvessa_gif
