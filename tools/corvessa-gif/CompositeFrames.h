#pragma once
// The picture as the control shows it, step by step: what corvessa-gif frames writes and
// what the corpus tests compare with reference frames.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace GIFImage {
class TGIFImage;
}

namespace corvessa_gif {

// 8-bit R, G, B, A a pixel, top row first, no padding.
struct TRgbaPicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
};

// The composite of ImageWidth x ImageHeight as the control draws it: colours from
// CompositeImage, alpha 0 where CompositeMask is white and 255 elsewhere; 255 everywhere
// when frame 1 is opaque, since the control then draws the colours alone.
TRgbaPicture CompositeRgba(const GIFImage::TGIFImage& image);

// Calls visit(step, composite) for step 1 to FrameCount of a loaded control: step 1 is the
// composite the load left, each later one what a single animation step (dispose of the
// frame on show, draw the next) makes of the one before. The control ends on its last frame.
void StepThroughFrames(GIFImage::TGIFImage& image,
                       const std::function<void(int step, const TRgbaPicture& composite)>& visit);

// frame-001.png, frame-002.png, ... in dir, one for every step.
void WriteCompositeFrames(GIFImage::TGIFImage& image, const std::filesystem::path& dir);

}  // namespace corvessa_gif
