// Our side of the whole-process GIF comparison: each file loaded as the saver loads a
// picture (TGIFImage::LoadFromFile: read, parse, decode every frame into its bitmaps, build
// the composite of the first), nothing else linked in but the GIF library.
//
//   gif_load FILE.gif...
#include <cstdio>
#include <filesystem>

#include "gif/GIFImage.h"
#include "platform/files/HostPath.h"

int main(int argc, char** argv)
{
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        GIFImage::TGIFImage image(nullptr);
        if (!image.LoadFromFile(SystemPath(std::filesystem::absolute(argv[i])))) {
            std::fprintf(stderr, "%s: not loaded\n", argv[i]);
            status = 1;
            continue;
        }
        std::printf("%s: frames=%d size=%dx%d\n", argv[i], image.FrameCount(), image.ImageWidth(), image.ImageHeight());
    }
    return status;
}
