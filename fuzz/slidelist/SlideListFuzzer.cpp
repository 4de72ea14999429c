// Arbitrary bytes as the slide list file, read into a timer and a list the way the saver
// reads it. A list that cannot be read shows the failure message box, answered at once.
// The file lives on drive c: of the run's scratch folder, which goes when the run ends.
//
// Every slide read must name a file straight inside the cache folder: the prefix, then one
// name without a path separator, a drive colon, a line end or an end-of-file byte in it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/core/StringList.h"
#include "platform/files/HostPath.h"
#include "platform/ui/Timer.h"
#include "shell/SlideList.h"

namespace {

std::filesystem::path ListFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetDrivesFolder(fuzz::ScratchFolder());
    fuzz::StartHeadlessApplication();
    ListFile = HostPath(SlideListPath);
    std::filesystem::create_directories(ListFile.parent_path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(ListFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TTimer timer(nullptr);
    TStringList slides;
    LoadSlideList(timer, slides);
    static const std::string cache = CacheFolder;
    for (int i = 0; i < slides.Count(); ++i) {
        const std::string slide = slides[i];
        if (slide.compare(0, cache.size(), cache) != 0 ||
            slide.find_first_of(std::string("\\:\r\x1a", 4), cache.size()) != std::string::npos) {
            std::fprintf(stderr, "slide %d is not a name inside the cache folder: %s\n", i, slide.c_str());
            std::abort();
        }
    }
    return 0;
}
