/*
 * Holds the table of benchmark files and encodes one entry of it with giflib. The caller sets an
 * entry's Path before passing it to WriteGif, which writes the screen and palette, a loop block if
 * there are several frames, and then each frame. Picture builds a whole frame of palette indices
 * in memory, so that rows can be sent in either plain or interlaced order. One random generator
 * runs through all frames of a file.
 */
#include "bench/gif/BenchGifFiles.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace gif_bench {

// Path starts empty in each entry; the other fields decide the size, the frame count and the row
// order.
TBenchFile Files[3] = {
    {"large", 4000, 3000, 1, false, {}},
    {"interlaced", 2000, 2000, 1, true, {}},
    {"animation", 640, 480, 100, false, {}},
};

namespace {

// A smooth picture with grain, as a dithered photograph gives: runs are short but not random.
std::vector<GifByteType> Picture(int width, int height, int frame, std::mt19937& random)
{
    std::vector<GifByteType> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    std::uniform_int_distribution<int> grain(-6, 6);
    const double shift = frame * 7.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double v = 128 + 60 * std::sin((x + shift) / 97.0) * std::cos(y / 83.0) + 50 * std::sin((x + y) / 211.0);
            // The generator is drawn from only where x and y differ in parity, so the loop order
            // is part of what fixes the content.
            const int noisy = static_cast<int>(v) + ((x ^ y) & 1 ? grain(random) : 0);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<GifByteType>(std::clamp(noisy, 0, 255));
        }
    return pixels;
}

void Check(int result, const char* what)
{
    if (result != GIF_OK) throw std::runtime_error(std::string("giflib could not write: ") + what);
}

}  // namespace

void WriteGif(const TBenchFile& file)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(file.Path.c_str(), false, &error);
    if (!gif) throw std::runtime_error("cannot create " + file.Path.string());
    std::vector<GifColorType> colors(256);
    // Red equals the index, so all 256 entries differ: entry 100 is (100, 155, 188), as 700 & 255
    // is 188.
    for (int i = 0; i < 256; ++i)
        colors[static_cast<size_t>(i)] = {static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i),
                                          static_cast<GifByteType>((i * 7) & 255)};
    ColorMapObject* map = GifMakeMapObject(256, colors.data());
    EGifSetGifVersion(gif, true);
    Check(EGifPutScreenDesc(gif, file.Width, file.Height, 8, 0, map), "screen");
    // A single frame needs neither a loop block nor a control block.
    if (file.Frames > 1) {
        const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        const GifByteType loop[] = {1, 0, 0};
        Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop");
        Check(EGifPutExtensionBlock(gif, sizeof netscape, netscape), "loop");
        Check(EGifPutExtensionBlock(gif, sizeof loop, loop), "loop");
        Check(EGifPutExtensionTrailer(gif), "loop");
    }
    // The fixed seed makes repeated runs give the same grain, while sharing the generator across
    // frames gives each frame its own.
    std::mt19937 random(7);
    for (int frame = 0; frame < file.Frames; ++frame) {
        if (file.Frames > 1) {
            const GifByteType control[] = {0x04, 4, 0, 0};  // leave in place, 40 ms
            Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof control, control), "control");
        }
        Check(EGifPutImageDesc(gif, 0, 0, file.Width, file.Height, file.Interlaced, nullptr), "image");
        std::vector<GifByteType> pixels = Picture(file.Width, file.Height, frame, random);
        auto put = [&](int y) {
            Check(EGifPutLine(gif, pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(file.Width), file.Width),
                  "line");
        };
        if (file.Interlaced) {
            // giflib stores rows in the order they arrive, so the four interlace passes are made
            // here. With a height of 10 they send rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7,
            // 9, each row once.
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < file.Height; y += step[pass]) put(y);
        } else {
            for (int y = 0; y < file.Height; ++y) put(y);
        }
    }
    // The screen descriptor call made giflib's own copy of the palette, so this one can go before
    // the file is closed.
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK) throw std::runtime_error("cannot finish " + file.Path.string());
}

}  // namespace gif_bench
