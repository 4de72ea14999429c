// Peer harness: giflib reads each file whole (DGifSlurp) and every frame is composed onto a
// 32-bit canvas the size of the logical screen, with transparency and the three disposals, as
// a browser shows the last frame. Prints the frame count and a checksum of the last canvas.
//
//   gif_giflib FILE.gif...
#include <gif_lib.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Draws the frames in order on one canvas, applying each frame's disposal before the next is
// drawn. Returns false if giflib cannot open or read the file.
bool Compose(const char* path)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path, &error);
    // A failed open leaves no handle, so its code comes from error; a failed read leaves its code
    // in the handle, which still has to be closed.
    if (!gif || DGifSlurp(gif) != GIF_OK) {
        std::fprintf(stderr, "%s: giflib error %d\n", path, gif ? gif->Error : error);
        if (gif) DGifCloseFile(gif, &error);
        return false;
    }
    const size_t width = static_cast<size_t>(gif->SWidth), height = static_cast<size_t>(gif->SHeight);
    // The canvas starts at 0, fully transparent; drawn colours have alpha 255.
    std::vector<uint32_t> canvas(width * height), saved;
    for (int n = 0; n < gif->ImageCount; ++n) {
        const SavedImage& image = gif->SavedImages[n];
        // These defaults stand for a frame without a control block. NO_TRANSPARENT_COLOR is -1,
        // which no index equals, so such a frame is drawn whole.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif, n, &control);
        // A frame's own palette takes precedence over the global one.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        uint32_t colours[256] = {};
        for (int i = 0; map && i < map->ColorCount && i < 256; ++i)
            colours[i] = 0xFF000000u | static_cast<uint32_t>(map->Colors[i].Red) << 16 |
                         static_cast<uint32_t>(map->Colors[i].Green) << 8 | map->Colors[i].Blue;
        const GifImageDesc& d = image.ImageDesc;
        // The copy has to be taken before drawing, since it is what the disposal brings back.
        if (control.DisposalMode == DISPOSE_PREVIOUS) saved = canvas;
        for (int y = 0; y < d.Height && static_cast<size_t>(d.Top + y) < height; ++y) {
            const GifByteType* row = image.RasterBits + static_cast<size_t>(y) * static_cast<size_t>(d.Width);
            uint32_t* out = canvas.data() + static_cast<size_t>(d.Top + y) * width + static_cast<size_t>(d.Left);
            // Clips at the right edge: on a canvas 100 wide, a frame 20 wide at Left 90 draws 10
            // pixels.
            const int count = std::min<int>(d.Width, static_cast<int>(width) - d.Left);
            for (int x = 0; x < count; ++x)
                if (row[x] != control.TransparentColor) out[x] = colours[row[x]];
        }
        // The last frame's disposal is skipped, or it could wipe the picture being sampled.
        if (n + 1 == gif->ImageCount) break;
        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = 0; y < d.Height && static_cast<size_t>(d.Top + y) < height; ++y)
                std::memset(canvas.data() + static_cast<size_t>(d.Top + y) * width + static_cast<size_t>(d.Left), 0,
                            static_cast<size_t>(std::min<int>(d.Width, static_cast<int>(width) - d.Left)) * 4);
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            // The drawn canvas left in saved does no harm, as the next use overwrites it.
            canvas.swap(saved);
        }
    }
    uint64_t sum = 0;
    // Samples every 1021st pixel, in an order-dependent sum: a 100 x 100 canvas gives 10 samples,
    // at 0 to 9189.
    for (size_t i = 0; i < canvas.size(); i += 1021) sum = sum * 31 + canvas[i];
    std::printf("%s: frames=%d canvas=%zux%zu sample=%016llx\n", path, gif->ImageCount, width, height,
                static_cast<unsigned long long>(sum));
    DGifCloseFile(gif, &error);
    return true;
}

}  // namespace

// A file that fails sets the exit status to 1, but the remaining files are still read.
int main(int argc, char** argv)
{
    int status = 0;
    for (int i = 1; i < argc; ++i)
        if (!Compose(argv[i])) status = 1;
    return status;
}
