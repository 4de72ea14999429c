/*
 * Puts pictures, slide lists and archives together in memory and brings what a show draws into one
 * comparable form. An InProcessShow writes its archive beside the program path it sets, then runs
 * the saver under a manual clock. Start creates the form and has to come before Tick, which
 * advances the clock by the timer's interval and handles the messages then due. PNG files and live
 * screens both end up as a Png with 0x00RRGGBB pixels, top row first, so they can be compared
 * pixel by pixel.
 */
#include "tests/tools/ShowFixtures.h"

#include <png.h>

#include "platform/files/CommandLine.h"
#include "platform/graphics/Surface.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "shell/SaverForm.h"
#include "tests/archive/ArchiveBuilder.h"
#include "tests/gif/Pictures.h"
#include "tests/platform/graphics/BmpBuilder.h"

namespace tools_test {

std::string SolidBmp(int width, int height, uint32_t colour)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) /
    // 4 * 4 gives 16, so one zero byte follows each row.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    graphics_test::TBytes b;
    // The pixels start at 54, after the 14-byte file header and the 40-byte info header.
    graphics_test::FileHeader(b, static_cast<uint32_t>(54 + rowBytes * height), 54);
    graphics_test::InfoHeader(b, width, height, 24, 0, 0, 0);
    for (int y = 0; y < height; ++y) {
        // BMP stores blue first, so the lowest byte of the colour goes out first.
        for (int x = 0; x < width; ++x) b.U8(colour).U8(colour >> 8).U8(colour >> 16);
        b.Zeros(static_cast<size_t>(rowBytes - width * 3));
    }
    return b.Data();
}

std::string SolidGif(int width, int height, const std::vector<std::pair<uint32_t, int>>& frames)
{
    using namespace gif_test;
    std::vector<uint32_t> colours;
    for (const auto& frame : frames) colours.push_back(frame.first);
    Bytes bytes = HeadWithColors("GIF89a", width, height, colours);
    // A single frame is left without a loop block, which makes it a still picture.
    if (frames.size() > 1) bytes = Concat({bytes, LoopBlock(0)});
    for (size_t i = 0; i < frames.size(); ++i) {
        // Each frame has its own palette entry at its own position, so frame i is filled with
        // index i. Two frames of the same colour simply get two equal entries.
        const std::vector<int> indices(static_cast<size_t>(width * height), static_cast<int>(i));
        bytes = Concat({bytes, Frame(1, frames[i].second), Image(0, 0, width, height, indices)});
    }
    bytes = Concat({bytes, Bytes{0x3B}});
    return std::string(bytes.begin(), bytes.end());
}

std::string SampleOfKind(const std::string& name)
{
    std::string extension = std::filesystem::path(name).extension().string();
    // tolower is undefined for negative values, which a plain char can hold, hence the detour
    // through unsigned char.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::pair<const char*, const char*> samples[] = {
        {".jpg", "valley.jpg"}, {".jpeg", "valley.jpg"}, {".gif", "bounce.gif"},  {".bmp", "colours.bmp"},
        {".ico", "frame.ico"},  {".wmf", "sailboat.wmf"}, {".emf", "shapes.emf"},
    };
    for (const auto& [kind, sample] : samples)
        if (extension == kind) return testing_support::ReadHostFile(std::filesystem::path(CORVESSA_SAMPLES_DIR) / sample);
    // An extension outside the table gives empty content, not an error.
    return "";
}

std::string SlideList(int seconds, const std::vector<std::string>& lines)
{
    std::string text = std::to_string(seconds) + "\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string Archive(const Members& members)
{
    archive_test::ArchiveBuilder builder;
    for (const auto& [name, content] : members) builder.AddDeflated(name, content);
    return builder.Build();
}

Png ReadPng(const std::filesystem::path& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Png png;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return png;
    // Set after the header is read, which fills in the file's own format. It asks libpng to
    // convert to 8-bit RGB, and PNG_IMAGE_SIZE below depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, so the loop below can walk the buffer three
    // bytes at a time.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return png;
    }
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    // Red goes highest: the bytes FF, 80, 00 become 0xFF8000.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        png.pixels.push_back(static_cast<uint32_t>(rgb[i]) << 16 | static_cast<uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2]);
    return png;
}

Png AsPng(const TSurface& screen)
{
    Png png;
    png.width = screen.Width();
    png.height = screen.Height();
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x) png.pixels.push_back(screen.PixelColor(x, y));
    return png;
}

// The drives and the program folder are declared before FApp, so both exist when the session
// starts. The program path is set only once the archive is in place beside it.
InProcessShow::InProcessShow(TSize screen, const std::string& archive) : FApp(screen)
{
    testing_support::WriteHostFile(FProgramDir.Path() / "corvessa.pak", archive);
    SetProgramPath((FProgramDir.Path() / "corvessa").string());
    FApp.Backend().UseManualClock();
    ResetSaverModule();
}

// This body runs before the members are destroyed, so the saver module is reset while the session
// and the folders still exist.
InProcessShow::~InProcessShow()
{
    ResetSaverModule();
    SetProgramPath("");
}

void InProcessShow::Start()
{
    Application->CreateForm(SaverForm);
    FApp.ProcessMessages();
}

// The interval is read from the form's timer at each call, so a step follows the timer's current
// setting. SaverForm has to exist, so Start comes first.
void InProcessShow::Tick()
{
    FApp.Backend().AdvanceClock(std::chrono::milliseconds(SaverForm->Timer->Interval()));
    FApp.ProcessMessages();
}

// A copy, so a later Tick does not change a screen already taken.
Png InProcessShow::Screen() { return AsPng(*FApp.Backend().Screenshot()); }

std::vector<std::string> InProcessShow::Messages()
{
    std::vector<std::string> texts;
    for (const auto& box : FApp.Backend().MessageBoxes()) texts.push_back(box.Text);
    return texts;
}

}  // namespace tools_test
