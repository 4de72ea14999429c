/*
 * Encodes an animation through giflib one row at a time, holding no whole frame in memory.
 * WriteAnimation opens the file, then writes the screen descriptor with the shared palette, the
 * loop block, and for each frame a control block, an image descriptor and its rows; the format
 * fixes that order. Pixel works out each palette index from position and frame number alone, so
 * equal shapes give equal pictures. Check turns a failed giflib call into an exception, and the
 * two deleters then release the file and the palette.
 */
#include "bench/gif/BenchAnimation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace gif_bench {

namespace {

void Check(int result, const char* what)
{
    if (result != GIF_OK) throw std::runtime_error(std::string("giflib could not write the ") + what);
}

struct TGifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct TMapFreer {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Pixel (x, y) of frame number at scale 1: waves drifting right, with a fixed grain.
GifByteType Pixel(int x, int y, int frame)
{
    const double shift = frame * 6.0;
    const double v = 128 + 60 * std::sin((x + shift) / 47.0) * std::cos((y - shift / 2) / 41.0) +
                     50 * std::sin((x + y) / 105.0);
    // The remainder is 0 to 12, so the grain is -6 to 6: at (1, 0), 7919 >> 3 is 989, 989 % 13 is
    // 1, and the grain is -5.
    const int grain = ((x * 7919 + y * 104729) >> 3) % 13 - 6;
    // Grain goes only where x and y differ in parity, a checkerboard.
    return static_cast<GifByteType>(std::clamp(static_cast<int>(v) + ((x ^ y) & 1 ? grain : 0), 0, 255));
}

void PutLoopBlock(GifFileType* gif)
{
    const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block number 1, then a 16-bit repeat count, low byte first; 0 repeats without end.
    const GifByteType forEver[] = {1, 0, 0};
    Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop block");
    Check(EGifPutExtensionBlock(gif, sizeof netscape, netscape), "loop block");
    Check(EGifPutExtensionBlock(gif, sizeof forEver, forEver), "loop block");
    Check(EGifPutExtensionTrailer(gif), "loop block");
}

}  // namespace

void WriteAnimation(const std::filesystem::path& path, const TAnimationShape& shape)
{
    int error = 0;
    std::unique_ptr<GifFileType, TGifCloser> gif(EGifOpenFileName(path.c_str(), false, &error));
    if (!gif) throw std::runtime_error("cannot create " + path.string());
    std::vector<GifColorType> colors(256);
    for (int i = 0; i < 256; ++i)
        colors[static_cast<size_t>(i)] = {static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i / 2),
                                          static_cast<GifByteType>((i * 5) & 255)};
    std::unique_ptr<ColorMapObject, TMapFreer> map(GifMakeMapObject(256, colors.data()));
    // Extension blocks belong to GIF89a, and the version goes out with the screen descriptor, so
    // it is set first.
    EGifSetGifVersion(gif.get(), true);
    Check(EGifPutScreenDesc(gif.get(), shape.Width, shape.Height, 8, 0, map.get()), "screen");
    PutLoopBlock(gif.get());
    std::vector<GifByteType> row(static_cast<size_t>(shape.Width));
    // The delay is split low byte first: 300 becomes 44 and 1.
    const GifByteType control[] = {0x04, static_cast<GifByteType>(shape.DelayCentiseconds),
                                   static_cast<GifByteType>(shape.DelayCentiseconds >> 8), 0};  // leave in place
    for (int frame = 0; frame < shape.Frames; ++frame) {
        Check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, sizeof control, control), "control block");
        Check(EGifPutImageDesc(gif.get(), 0, 0, shape.Width, shape.Height, false, nullptr), "image");
        for (int y = 0; y < shape.Height; ++y) {
            for (int x = 0; x < shape.Width; ++x)
                row[static_cast<size_t>(x)] = Pixel(x / shape.Scale, y / shape.Scale, frame);
            Check(EGifPutLine(gif.get(), row.data(), shape.Width), "image");
        }
    }
    // Closed by hand because the deleter drops the result; releasing first prevents a second
    // close.
    GifFileType* done = gif.release();
    if (EGifCloseFile(done, &error) != GIF_OK) throw std::runtime_error("cannot finish " + path.string());
}

}  // namespace gif_bench
