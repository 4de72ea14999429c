#include "tools/corvessa-gif/CompositeFrames.h"

#include <cstdio>

#include "gif/GIFFrame.h"
#include "gif/GIFImage.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngEncoder.h"
#include "platform/graphics/Surface.h"

using namespace GIFImage;

namespace corvessa_gif {

TRgbaPicture CompositeRgba(const TGIFImage& image)
{
    TRgbaPicture picture;
    const TSurface* colours = image.CompositeImage() ? image.CompositeImage()->Surface() : nullptr;
    if (!colours) return picture;
    // The control draws the mask only when frame 1 is transparent; otherwise the places the
    // mask leaves transparent show the composite's black, and so does the picture written.
    const bool masked = image.FrameCount() > 0 && image.Frames(1)->Transparent;
    const TSurface* mask = masked && image.CompositeMask() ? image.CompositeMask()->Surface() : nullptr;
    picture.Width = image.ImageWidth();
    picture.Height = image.ImageHeight();
    picture.Pixels.resize(static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height) * 4);
    uint8_t* out = picture.Pixels.data();
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x, out += 4) {
            const uint32_t colour = colours->PixelColor(x, y);
            out[0] = static_cast<uint8_t>(colour >> 16);
            out[1] = static_cast<uint8_t>(colour >> 8);
            out[2] = static_cast<uint8_t>(colour);
            out[3] = mask && mask->PixelColor(x, y) == 0xFFFFFF ? 0 : 255;
        }
    return picture;
}

void StepThroughFrames(TGIFImage& image, const std::function<void(int, const TRgbaPicture&)>& visit)
{
    if (image.Empty() || image.FrameCount() < 1) return;
    visit(1, CompositeRgba(image));
    // Moving CurrentFrame on by one disposes of the frame on show and draws the next,
    // exactly what an animation step does.
    for (int step = 2; step <= image.FrameCount(); ++step) {
        image.SetCurrentFrame(step);
        visit(step, CompositeRgba(image));
    }
}

void WriteCompositeFrames(TGIFImage& image, const std::filesystem::path& dir)
{
    StepThroughFrames(image, [&](int step, const TRgbaPicture& composite) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%03d.png", step);
        WritePngFile((dir / name).string(), composite.Width, composite.Height, composite.Pixels.data(), true);
    });
}

}  // namespace corvessa_gif
