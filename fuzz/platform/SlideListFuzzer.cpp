// Arbitrary bytes as the slide list file, read into a timer and a list the way the saver
// reads it. The failure message box is answered at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/HostPath.h"
#include "platform/StringList.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "shell/SlideList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string file = [] {
        char dir[] = "/tmp/corvessa-fuzz-XXXXXX";
        setenv("CORVESSA_DRIVES", mkdtemp(dir), 1);
        SetBackend(std::make_unique<THeadlessBackend>());
        InitApplication();
        const auto path = HostPath(SlideListPath);
        std::filesystem::create_directories(path.parent_path());
        return path.string();
    }();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TTimer timer(nullptr);
    TStringList slides;
    LoadSlideList(timer, slides);
    return 0;
}
