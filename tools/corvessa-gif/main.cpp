// corvessa-gif: shows slide authors how the saver reads a GIF.
//
//   corvessa-gif info FILE       what the reader found, one frame a line
//   corvessa-gif dump FILE DIR   each frame's indices (and mask) as raw files in DIR
//
// FILE and DIR are host paths. Exit status: 0 done, 1 the picture did not load or a file
// could not be written, 2 wrong command line.
#include <filesystem>
#include <iostream>
#include <string>

#include "gif/GIFImage.h"
#include "platform/Exception.h"
#include "platform/HostPath.h"
#include "tools/corvessa-gif/GifReport.h"

namespace {

int Usage()
{
    std::cerr << "usage: corvessa-gif info FILE\n"
                 "       corvessa-gif dump FILE DIR\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (!((command == "info" && argc == 3) || (command == "dump" && argc == 4))) return Usage();
    try {
        GIFImage::TGIFImage image(nullptr);
        if (!image.LoadFromFile(SystemPath(std::filesystem::absolute(argv[2])))) {
            std::cout << "not loaded\n";
            return 1;
        }
        if (command == "info") {
            corvessa_gif::WriteInfo(std::cout, image);
        } else {
            std::filesystem::create_directories(argv[3]);
            corvessa_gif::DumpFrames(image, argv[3]);
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "corvessa-gif: " << error.what() << '\n';
        return 1;
    }
}
