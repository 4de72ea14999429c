#pragma once
// A saver started from a program in a folder of its own, with c: in a fresh folder and an
// 800 x 600 screen on the test's clock, and the pictures and lists its shows are made of.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/CommandLine.h"
#include "platform/ui/Application.h"
#include "shell/SaverForm.h"
#include "tests/archive/ArchiveBuilder.h"
#include "tests/gif/Pictures.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/support/TestSupport.h"

namespace shell_test {

// A 24-bit BMP of one colour (0x00RRGGBB), written out field by field.
inline std::string Bmp(int width, int height, uint32_t colour = 0x336699)
{
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const uint32_t size = 54 + static_cast<uint32_t>(rowBytes * height);
    std::string b;
    auto u16 = [&](uint32_t v) { b += static_cast<char>(v & 0xFF); b += static_cast<char>((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    b += "BM"; u32(size); u32(0); u32(54);          // file header: size, reserved, offset of rows
    u32(40); u32(static_cast<uint32_t>(width)); u32(static_cast<uint32_t>(height));  // info header
    u16(1); u16(24); u32(0); u32(0); u32(2835); u32(2835); u32(0); u32(0);  // planes, bits, no compression
    std::string row;
    for (int x = 0; x < width; ++x) {
        row += static_cast<char>(colour & 0xFF);
        row += static_cast<char>((colour >> 8) & 0xFF);
        row += static_cast<char>((colour >> 16) & 0xFF);
    }
    row.resize(static_cast<size_t>(rowBytes), '\0');
    for (int y = 0; y < height; ++y) b += row;
    return b;
}

// A one-frame GIF of one colour.
inline std::string Gif(int width, int height, uint32_t colour = 0x00FF00)
{
    using namespace gif_test;
    const Bytes bytes = Concat({HeadWithColors("GIF89a", width, height, {0, colour}),
                                Image(0, 0, width, height, std::vector<int>(static_cast<size_t>(width * height), 1)),
                                Bytes{0x3B}});
    return std::string(bytes.begin(), bytes.end());
}

// The slide list: the interval in seconds, then the names, lines ended by CR LF.
inline std::string List(int seconds, const std::vector<std::string>& names)
{
    std::string text = std::to_string(seconds) + "\r\n";
    for (const std::string& name : names) text += name + "\r\n";
    return text;
}

using TMembers = std::vector<std::pair<std::string, std::string>>;

// A saver started from a program in a folder of its own, with c: in a fresh folder and an
// 800 x 600 screen on the test's clock.
class Slideshow : public testing::Test {
protected:
    Slideshow()
    {
        program = programDir.Path() / "corvessa";
        SetProgramPath(program.string());
        app.Backend().UseManualClock();
        ResetSaverModule();
        Application->SetTitle("SCRNSAVE Corvessa");
    }
    ~Slideshow() override
    {
        ResetSaverModule();
        SetProgramPath("");
    }

    void WriteArchive(const TMembers& members)
    {
        archive_test::ArchiveBuilder builder;
        for (const auto& [name, content] : members) builder.AddDeflated(name, content);
        testing_support::WriteHostFile(programDir.Path() / "corvessa.pak", builder.Build());
    }
    std::filesystem::path Cache() const { return drives.Root() / "c" / "sstemp"; }
    void Start()
    {
        Application->CreateForm(SaverForm);
        app.ProcessMessages();
    }
    void Tick(std::chrono::milliseconds interval)
    {
        app.Backend().AdvanceClock(interval);
        app.ProcessMessages();
    }
    bool Ended() const { return Application->Terminated(); }
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const auto& box : app.Backend().MessageBoxes()) texts.push_back(box.Text);
        return texts;
    }

    testing_support::ScopedDrives drives;
    testing_support::TempDir programDir;
    std::filesystem::path program;
    THeadlessSession app;
};

}  // namespace shell_test
