// The slideshow on the saver window: emptying the cache folder and unpacking the archive at
// creation, the first slide and the logo when shown, the ticks, the placements, the presses
// on the slides, and every failure on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/core/CommandLine.h"
#include "platform/files/HostPath.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "shell/SaverForm.h"
#include "tests/archive/ArchiveBuilder.h"
#include "tests/gif/Pictures.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TestSupport.h"

using testing_support::HeadlessApp;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A 24-bit BMP of one colour (0x00RRGGBB), written out field by field.
std::string Bmp(int width, int height, uint32_t colour = 0x336699)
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
std::string Gif(int width, int height, uint32_t colour = 0x00FF00)
{
    using namespace gif_test;
    const Bytes bytes = Concat({HeadWithColors("GIF89a", width, height, {0, colour}),
                                Image(0, 0, width, height, std::vector<int>(static_cast<size_t>(width * height), 1)),
                                Bytes{0x3B}});
    return std::string(bytes.begin(), bytes.end());
}

// The slide list: the interval in seconds, then the names, lines ended by CR LF.
std::string List(int seconds, const std::vector<std::string>& names)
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
    fs::path Cache() const { return drives.Root() / "c" / "sstemp"; }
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
    fs::path program;
    HeadlessApp app;
};

}  // namespace

TEST(SlidePaths, GIFSlidesAreTheOnesEndingInGIFInAnyCase)
{
    for (const char* path : {"c:\\sstemp\\a.gif", "c:\\sstemp\\a.Gif", "c:\\sstemp\\A.GIF", "x.tar.gif"})
        EXPECT_TRUE(IsGifSlide(path)) << path;
    for (const char* path : {"c:\\sstemp\\a.jpg", "a.JPEG", "a.bmp", "a.png", "a.gif\\b", "c:\\gif.d\\a", "a.gifs",
                             "gif", "a.gıf"})
        EXPECT_FALSE(IsGifSlide(path)) << path;
}

TEST(SlidePaths, TheArchiveIsTheProgramWithItsExtensionReplaced)
{
    EXPECT_EQ(ArchivePathFor("z:\\opt\\corvessa"), "z:\\opt\\corvessa.pak");
    EXPECT_EQ(ArchivePathFor("z:\\opt\\corvessa.scr"), "z:\\opt\\corvessa.pak");
    EXPECT_EQ(ArchivePathFor("z:\\my.shows\\corvessa"), "z:\\my.shows\\corvessa.pak");
    EXPECT_EQ(ArchivePathFor("c:corvessa.a.b"), "c:corvessa.a.pak");
}

TEST_F(Slideshow, ThreeSlidesShowInTurnEachCentredAndLifted)
{
    WriteArchive({{"list.dat", List(5, {"a.bmp", "b.bmp", "c.bmp"})},
                  {"a.bmp", Bmp(640, 480)},
                  {"b.bmp", Bmp(1024, 768)},
                  {"c.bmp", Bmp(301, 201)}});
    Start();
    ASSERT_TRUE(SaverForm && IsWindowVisible(SaverForm->Handle()));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(SaverForm->Timer->Interval(), 5000u);
    EXPECT_EQ(SaverForm->Filelist->Items()->Count(), 3);
    EXPECT_EQ(SaverForm->Filelist->Items()->Strings(0), "c:\\sstemp\\a.bmp");
    EXPECT_EQ(SaverForm->LOGO->BoundsRect(), Bounds(271, 519, 258, 83)) << "its centre 40 above the bottom";
    EXPECT_TRUE(SaverForm->ImageJPG->Visible());
    EXPECT_FALSE(SaverForm->ImageGIF->Visible());

    const std::vector<std::pair<TRect, int>> expected{
        {Bounds(80, 20, 640, 480), 1},     {Bounds(-112, -124, 1024, 768), 2}, {Bounds(250, 160, 301, 201), 0},
        {Bounds(80, 20, 640, 480), 1},     {Bounds(-112, -124, 1024, 768), 2},
    };
    for (size_t step = 0; step < expected.size(); ++step) {
        if (step > 0) Tick(5000ms);
        EXPECT_EQ(SaverForm->ImageJPG->BoundsRect(), expected[step].first) << "step " << step;
        EXPECT_EQ(SlideIndex, expected[step].second) << "step " << step;
    }
    EXPECT_TRUE(SaverForm->Timer->Enabled());
    EXPECT_FALSE(Ended());
}

TEST_F(Slideshow, TheNextTickComesOneIntervalAfterTheSlideHasLoaded)
{
    WriteArchive({{"list.dat", List(2, {"a.bmp", "b.bmp"})}, {"a.bmp", Bmp(10, 10)}, {"b.bmp", Bmp(20, 20)}});
    Start();
    Tick(1999ms);
    EXPECT_EQ(SlideIndex, 1);
    Tick(1ms);
    EXPECT_EQ(SlideIndex, 0);
    Tick(1999ms);
    EXPECT_EQ(SlideIndex, 0);
    Tick(1ms);
    EXPECT_EQ(SlideIndex, 1);
}

TEST_F(Slideshow, GIFSlidesGoToTheGIFPartAndStillSlidesHideIt)
{
    WriteArchive({{"list.dat", List(1, {"a.gif", "b.Gif", "c.bmp", "d.GIF"})},
                  {"a.gif", Gif(30, 20)},
                  {"b.Gif", Gif(40, 10)},
                  {"c.bmp", Bmp(50, 60)},
                  {"d.GIF", Gif(7, 9)}});
    Start();
    const struct {
        bool gif;
        TRect bounds;
    } expected[] = {{true, Bounds(385, 250, 30, 20)},
                    {true, Bounds(380, 255, 40, 10)},
                    {false, Bounds(375, 230, 50, 60)},
                    {true, Bounds(397, 256, 7, 9)}};
    for (const auto& e : expected) {
        EXPECT_EQ(SaverForm->ImageGIF->Visible(), e.gif);
        EXPECT_EQ(SaverForm->ImageJPG->Visible(), !e.gif);
        EXPECT_EQ((e.gif ? static_cast<TControl*>(SaverForm->ImageGIF) : SaverForm->ImageJPG)->BoundsRect(), e.bounds);
        Tick(1000ms);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Slideshow, OneSlideStaysAndNoSlideShowsTheLogoAlone)
{
    WriteArchive({{"list.dat", List(1, {"a.bmp"})}, {"a.bmp", Bmp(100, 100)}});
    Start();
    Tick(5000ms);
    EXPECT_EQ(SlideIndex, 1);
    EXPECT_TRUE(SaverForm->ImageJPG->Visible());
    EXPECT_EQ(SaverForm->ImageJPG->BoundsRect(), Bounds(350, 210, 100, 100));
}

TEST_F(Slideshow, AnEmptyListShowsTheLogoOnBlackUntilAKey)
{
    WriteArchive({{"list.dat", List(1, {})}});
    Start();
    Tick(5000ms);
    EXPECT_FALSE(SaverForm->ImageJPG->Visible());
    EXPECT_EQ(SaverForm->ImageGIF->BoundsRect(), Bounds(348, 208, 105, 105)) << "centred by its design size";
    auto screen = app.Backend().Screenshot();
    EXPECT_EQ(screen->Pixels32(100)[100], 0u);
    bool logoDrawn = false;
    for (int x = 271; x < 529 && !logoDrawn; ++x)
        for (int y = 519; y < 600 && !logoDrawn; ++y) logoDrawn = screen->Pixels32(y)[x] != 0;
    EXPECT_TRUE(logoDrawn);
    app.Backend().KeyStroke('A', 'a');
    app.ProcessMessages();
    EXPECT_TRUE(Ended());
}

TEST_F(Slideshow, CreationEmptiesTheCacheOfPlainFilesOnly)
{
    fs::create_directories(Cache() / "folder");
    testing_support::WriteHostFile(Cache() / "old.jpg", "old");
    testing_support::WriteHostFile(Cache() / ".hidden", "kept");
    testing_support::WriteHostFile(Cache() / "locked.bmp", "kept");
    fs::permissions(Cache() / "locked.bmp", fs::perms::owner_write, fs::perm_options::remove);
    WriteArchive({{"list.dat", List(1, {"a.bmp"})}, {"a.bmp", Bmp(5, 5)}});
    Start();
    EXPECT_FALSE(fs::exists(Cache() / "old.jpg"));
    EXPECT_TRUE(fs::exists(Cache() / ".hidden"));
    EXPECT_TRUE(fs::exists(Cache() / "locked.bmp"));
    EXPECT_TRUE(fs::is_directory(Cache() / "folder"));
    EXPECT_TRUE(fs::exists(Cache() / "a.bmp"));
    fs::permissions(Cache() / "locked.bmp", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(Slideshow, WithoutAnArchiveTheSaverEndsSilentlyBeforeAnySlide)
{
    fs::create_directories(Cache());
    testing_support::WriteHostFile(Cache() / "old.jpg", "old");
    Start();
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(SaverForm->HandleAllocated() && IsWindowVisible(SaverForm->Handle()));
    EXPECT_TRUE(Messages().empty()) << "neither the archive's error nor the slide list's";
    EXPECT_TRUE(app.Backend().CursorVisible());
    EXPECT_FALSE(fs::exists(Cache() / "old.jpg")) << "the cache was emptied first";
}

TEST_F(Slideshow, ADamagedArchiveEndsTheSaverSilently)
{
    archive_test::ArchiveBuilder builder;
    builder.AddDeflated("list.dat", List(1, {"a.bmp"}));
    std::string bytes = builder.Build();
    bytes[3] = static_cast<char>(bytes[3] ^ 0x55);  // the archive's checksum no longer holds
    testing_support::WriteHostFile(programDir.Path() / "corvessa.pak", bytes);
    Start();
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(SlideIndex, 0);
}

TEST_F(Slideshow, ACacheFolderThatCannotBeMadeIsReportedAndTheLogoShowsAlone)
{
    // c:\ is a file, so c:\sstemp cannot be made.
    testing_support::WriteHostFile(drives.Root() / "c", "in the way");
    Start();
    ASSERT_EQ(Messages(), (std::vector<std::string>{"The system cannot find the path specified."}));
    EXPECT_EQ(app.Backend().MessageBoxes()[0].Caption, "SCRNSAVE Corvessa");
    EXPECT_TRUE(IsWindowVisible(SaverForm->Handle()));
    EXPECT_EQ(SaverForm->Timer->Interval(), 7000u);
    EXPECT_EQ(SaverForm->LOGO->BoundsRect(), Bounds(271, 519, 258, 83));
    Tick(7000ms);
    EXPECT_EQ(SaverForm->Filelist->Items()->Count(), 0);
    EXPECT_FALSE(Ended());
}

TEST_F(Slideshow, AnUnknownExtensionIsReportedBeforeTheFileIsOpenedAndHaltsTheShow)
{
    WriteArchive({{"list.dat", List(3, {"a.bmp", "b.png", "c.bmp"})}, {"a.bmp", Bmp(10, 10)}});
    Start();
    Tick(3000ms);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Unknown picture file extension (.png)"}));
    EXPECT_FALSE(SaverForm->Timer->Enabled()) << "the show halts on the slide before";
    EXPECT_EQ(SlideIndex, 1);
    EXPECT_EQ(SaverForm->ImageJPG->BoundsRect(), Bounds(395, 255, 10, 10));
    Tick(30000ms);
    EXPECT_EQ(Messages().size(), 1u);
    app.Backend().Click(SaverForm->Handle(), 5, 5);
    app.ProcessMessages();
    EXPECT_TRUE(Ended()) << "input still ends the show";
}

TEST_F(Slideshow, AMissingStillSlideCannotBeOpenedAndAMissingGIFSlideIsSilent)
{
    WriteArchive({{"list.dat", List(3, {"a.bmp", "gone.gif", "gone.bmp"})}, {"a.bmp", Bmp(10, 10)}});
    Start();
    Tick(3000ms);
    EXPECT_TRUE(Messages().empty()) << "a missing GIF slide";
    EXPECT_TRUE(SaverForm->ImageGIF->Visible());
    EXPECT_FALSE(SaverForm->ImageJPG->Visible());
    EXPECT_EQ(SlideIndex, 2);
    Tick(3000ms);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot open file c:\\sstemp\\gone.bmp."}));
    EXPECT_EQ(SlideIndex, 2);
}

TEST_F(Slideshow, AJPEGSlideTheDecoderRefusesShowsTheDecodersMessageNumber)
{
    WriteArchive({{"list.dat", List(3, {"a.bmp", "b.jpg"})}, {"a.bmp", Bmp(10, 10)}, {"b.jpg", "not a JPEG at all"}});
    Start();
    Tick(3000ms);
    ASSERT_EQ(Messages().size(), 1u);
    const std::string text = Messages()[0];
    EXPECT_EQ(text.rfind("JPEG error #", 0), 0u) << text;
    EXPECT_GT(std::stoi(text.substr(12)), 0) << text;
    EXPECT_EQ(text.back(), '.') << "a message ending in a digit gets a full stop";
    EXPECT_FALSE(SaverForm->Timer->Enabled());
}

TEST_F(Slideshow, AStillSlideThatFailsInTheShowStepLeavesTheDesignPlacesAndIsTriedAgain)
{
    WriteArchive({{"list.dat", List(2, {"x.png", "a.bmp"})}, {"a.bmp", Bmp(10, 10)}});
    Start();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Unknown picture file extension (.png)"}));
    EXPECT_TRUE(IsWindowVisible(SaverForm->Handle()));
    EXPECT_EQ(SlideIndex, 0);
    EXPECT_EQ(SaverForm->LOGO->Left(), 148);
    EXPECT_EQ(SaverForm->LOGO->Top(), 266);
    // Covering the screen sent a resize notification before the slide steps, which centred
    // the slide parts without the lift; the failed step moved nothing after that.
    EXPECT_EQ(SaverForm->ImageGIF->BoundsRect(), Bounds(348, 248, 105, 105));
    Tick(2000ms);
    EXPECT_EQ(Messages().size(), 2u) << "the first tick tries slide 0 again";
}

TEST_F(Slideshow, AResizeCentresTheSlidesWithoutTheLiftAndLeavesTheLogo)
{
    WriteArchive({{"list.dat", List(2, {"a.bmp", "b.gif"})}, {"a.bmp", Bmp(100, 50)}, {"b.gif", Gif(20, 40)}});
    Start();
    ASSERT_EQ(SaverForm->ImageJPG->BoundsRect(), Bounds(350, 235, 100, 50));
    const TRect logo = SaverForm->LOGO->BoundsRect();
    SaverForm->SetBounds(0, 0, 700, 500);
    EXPECT_EQ(SaverForm->ImageJPG->BoundsRect(), Bounds(300, 225, 100, 50));
    EXPECT_EQ(SaverForm->ImageGIF->BoundsRect(), Bounds(298, 198, 105, 105));
    EXPECT_EQ(SaverForm->LOGO->BoundsRect(), logo);
}

TEST_F(Slideshow, APressOnTheLogoDoesNothingAndOneWithinTheGIFPartEndsTheShow)
{
    WriteArchive({{"list.dat", List(1, {"a.bmp"})}, {"a.bmp", Bmp(300, 300)}});
    Start();
    const HWND window = SaverForm->Handle();
    // Movement over a shown slide is the slide's own: it never reaches the mouse-move rule.
    app.Backend().MouseMove(window, 260, 120);
    app.Backend().MouseMove(window, 261, 121);
    app.Backend().MouseMove(window, 262, 122);
    app.Backend().Click(window, 300, 560);  // the logo
    app.ProcessMessages();
    EXPECT_FALSE(Ended());
    // ImageGIF, hidden by the still slide, still holds its place (348, 208) above the slide.
    ASSERT_FALSE(SaverForm->ImageGIF->Visible());
    app.Backend().MouseDown(window, 352, 212);
    app.ProcessMessages();
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(app.Backend().CursorVisible());
}

TEST_F(Slideshow, APressOnTheShownStillSlideEndsTheShowAndTheUnpackedFilesStay)
{
    WriteArchive({{"list.dat", List(1, {"a.bmp"})}, {"a.bmp", Bmp(300, 300)}});
    Start();
    app.Backend().MouseDown(SaverForm->Handle(), 260, 110);  // on the slide, beside ImageGIF
    app.ProcessMessages();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(SaverForm->ComponentCount(), 0) << "the parts are released";
    EXPECT_TRUE(fs::exists(Cache() / "a.bmp"));
    EXPECT_TRUE(fs::exists(Cache() / "list.dat"));
}

TEST_F(Slideshow, AMissingSlideListIsReportedAndTheShowRunsWithNoSlide)
{
    WriteArchive({{"a.bmp", Bmp(5, 5)}});
    Start();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Errore nell' apertura del file list.dat"}));
    EXPECT_TRUE(IsWindowVisible(SaverForm->Handle()));
    EXPECT_EQ(SaverForm->Filelist->Items()->Count(), 0);
}
