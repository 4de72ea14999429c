#pragma once
// Pictures, slide lists and screens for the tests of corvessa-pak's show commands, and the
// real show run in this process to compare the tool with.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Types.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/support/TestSupport.h"

class TSurface;

namespace tools_test {

// A 24-bit BMP of one colour (0x00RRGGBB).
std::string SolidBmp(int width, int height, uint32_t colour);
// A GIF whose frames each fill the picture with one colour, shown for a delay in 1/100 s.
std::string SolidGif(int width, int height, const std::vector<std::pair<uint32_t, int>>& frames);
// A picture the saver loads, of the kind name's extension says (jpg, jpeg, gif, bmp, ico,
// wmf or emf, letter case aside): one of the demo show's pictures.
std::string SampleOfKind(const std::string& name);
// The slide list: the interval, then the lines, each ended by CR LF.
std::string SlideList(int seconds, const std::vector<std::string>& lines);

using Members = std::vector<std::pair<std::string, std::string>>;
std::string Archive(const Members& members);

// An RGB PNG read back: pixels 0x00RRGGBB, top row first; empty when it cannot be read.
struct Png {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};
Png ReadPng(const std::filesystem::path& path);
// The screen as a Png, for comparing.
Png AsPng(const TSurface& screen);

// The saver started as its program would start it, from a folder holding the archive, with
// its drive letters in a fresh folder and the test's clock.
class InProcessShow {
public:
    InProcessShow(TSize screen, const std::string& archive);
    ~InProcessShow();
    InProcessShow(const InProcessShow&) = delete;
    InProcessShow& operator=(const InProcessShow&) = delete;

    void Start();
    // One interval of the show's timer.
    void Tick();
    Png Screen();
    std::vector<std::string> Messages();

private:
    testing_support::ScopedDrives FDrives;
    testing_support::TempDir FProgramDir;
    THeadlessSession FApp;
};

}  // namespace tools_test
