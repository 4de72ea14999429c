// The slideshow on the saver window: emptying the cache folder and unpacking the archive at
// creation, the first slide and the logo when shown, the ticks, the placements, the presses
// on the slides, and every failure on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/files/CommandLine.h"
#include "platform/core/ScopeExit.h"
#include "platform/files/FileStream.h"
#include "platform/files/FolderLock.h"
#include "platform/files/HostPath.h"
#include "platform/graphics/Surface.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "shell/SaverForm.h"
#include "shell/ShowDiagnostics.h"
#include "tests/shell/SlideshowFixture.h"
#include "tests/support/TestSupport.h"

using namespace shell_test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The ending must be a dot and the three letters at the very end of the path. A bare "gif", a
// longer ending such as .gifs and a dot in a folder's name do not count, and the dotless ı is not
// folded to i.
TEST(SlidePaths, GIFSlidesAreTheOnesEndingInGIFInAnyCase)
{
    for (const char* path : {"c:\\sstemp\\a.gif", "c:\\sstemp\\a.Gif", "c:\\sstemp\\A.GIF", "x.tar.gif"})
        EXPECT_TRUE(IsGifSlide(path)) << path;
    for (const char* path : {"c:\\sstemp\\a.jpg", "a.JPEG", "a.bmp", "a.png", "a.gif\\b", "c:\\gif.d\\a", "a.gifs",
                             "gif", "a.gıf"})
        EXPECT_FALSE(IsGifSlide(path)) << path;
}

// Only a dot in the last path component starts an extension. The dot in my.shows therefore stays
// and .pak is appended, while corvessa.a.b loses just its last part and becomes corvessa.a.pak.
TEST(SlidePaths, TheArchiveIsTheProgramWithItsExtensionReplaced)
{
    EXPECT_EQ(ArchivePathFor("z:\\opt\\corvessa"), "z:\\opt\\corvessa.pak");
    EXPECT_EQ(ArchivePathFor("z:\\opt\\corvessa.scr"), "z:\\opt\\corvessa.pak");
    EXPECT_EQ(ArchivePathFor("z:\\my.shows\\corvessa"), "z:\\my.shows\\corvessa.pak");
    EXPECT_EQ(ArchivePathFor("c:corvessa.a.b"), "c:corvessa.a.pak");
}

// Half the size, rounded down, is taken from the screen's centre (400, 300), and the top is then
// lifted by 40. For 301 x 201 that gives 400 - 150 = 250 and 300 - 100 - 40 = 160. A slide larger
// than the screen gets negative coordinates: 400 - 512 = -112 and 300 - 384 - 40 = -124.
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

    // The number beside each place is SlideIndex after that slide is shown. It already names the
    // next slide, so it reads 0 while the third of three is on the screen.
    const std::vector<std::pair<TRect, int>> expected{
        {Bounds(80, 20, 640, 480), 1},     {Bounds(-112, -124, 1024, 768), 2}, {Bounds(250, 160, 301, 201), 0},
        {Bounds(80, 20, 640, 480), 1},     {Bounds(-112, -124, 1024, 768), 2},
    };
    for (size_t step = 0; step < expected.size(); ++step) {
        // Step 0 is the slide that Start has already shown, so the clock moves only from step 1
        // on.
        if (step > 0) Tick(5000ms);
        EXPECT_EQ(SaverForm->ImageJPG->BoundsRect(), expected[step].first) << "step " << step;
        EXPECT_EQ(SlideIndex, expected[step].second) << "step " << step;
    }
    EXPECT_TRUE(SaverForm->Timer->Enabled());
    EXPECT_FALSE(Ended());
}

// With two slides SlideIndex flips between 1 and 0, which makes it a probe for the exact tick.
// Nothing may change at 1999 ms, and the next millisecond completes the 2000 ms interval. The
// second round shows that the interval is counted afresh after a slide change.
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
    // The first row is what Start shows, so the tick comes at the end of the loop body. The places
    // follow the rule for still slides: the 7 x 9 GIF lies at 400 - 3 = 397 and 300 - 4 - 40 =
    // 256.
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
        // The two parts are reached through pointers of different types, so one branch is cast to
        // their common base to give the conditional expression a single type.
        EXPECT_EQ((e.gif ? static_cast<TControl*>(SaverForm->ImageGIF) : SaverForm->ImageJPG)->BoundsRect(), e.bounds);
        Tick(1000ms);
    }
    EXPECT_TRUE(Messages().empty());
}

// Five intervals pass, yet SlideIndex stays at 1. With a single slide it does not wrap to 0 as it
// does after the last of several.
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
    // No picture was loaded, so the part keeps its 105 x 105 size: 400 - 52 = 348 and 300 - 52 -
    // 40 = 208.
    EXPECT_EQ(SaverForm->ImageGIF->BoundsRect(), Bounds(348, 208, 105, 105)) << "centred by its design size";
    auto screen = app.Backend().Screenshot();
    EXPECT_EQ(screen->Pixels32(100)[100], 0u);
    bool logoDrawn = false;
    // The logo is 83 high from row 519 and so reaches row 601, but the screenshot ends at row 599,
    // hence the limit of 600. One pixel that is not black is enough, and both loops stop there.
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
    // Taking the write permission away makes the file read-only. On POSIX systems that alone does
    // not prevent deletion, which depends on the folder's permissions, so the file stays only if
    // the emptying respects the mark.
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

// The cache is emptied before the archive is looked for, so the old file is gone even though
// nothing replaces it. This case terminates the application, unlike a missing slide list, which
// leaves the show running.
TEST_F(Slideshow, WithoutAnArchiveTheSaverEndsSilentlyBeforeAnySlide)
{
    fs::create_directories(Cache());
    testing_support::WriteHostFile(Cache() / "old.jpg", "old");
    Start();
    EXPECT_TRUE(Ended());
    // The visibility check runs only when a window handle exists, because a form that ended this
    // early may have none.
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
    // XOR with a value other than zero changes the byte whatever it was, so the damage does not
    // depend on the archive's content.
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
    // Comparing the whole list also shows that the slide list, which cannot be there either, does
    // not bring up a second box.
    ASSERT_EQ(Messages(), (std::vector<std::string>{"The system cannot find the path specified."}));
    EXPECT_EQ(app.Backend().MessageBoxes()[0].Caption, "SCRNSAVE Corvessa");
    EXPECT_TRUE(IsWindowVisible(SaverForm->Handle()));
    // No list was read, so the timer still has the 7000 it started with. The tick below then runs
    // with an empty list and must do nothing harmful.
    EXPECT_EQ(SaverForm->Timer->Interval(), 7000u);
    EXPECT_EQ(SaverForm->LOGO->BoundsRect(), Bounds(271, 519, 258, 83));
    Tick(7000ms);
    EXPECT_EQ(SaverForm->Filelist->Items()->Count(), 0);
    EXPECT_FALSE(Ended());
}

TEST_F(Slideshow, AnUnknownExtensionIsReportedBeforeTheFileIsOpenedAndHaltsTheShow)
{
    // b.png is listed but not packed. Had the saver tried to open it first, the message would have
    // been the one for a file that cannot be opened.
    WriteArchive({{"list.dat", List(3, {"a.bmp", "b.png", "c.bmp"})}, {"a.bmp", Bmp(10, 10)}});
    Start();
    Tick(3000ms);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Unknown picture file extension (.png)"}));
    EXPECT_FALSE(SaverForm->Timer->Enabled()) << "the show halts on the slide before";
    // The index advances only after a slide has loaded, so it still names b.png, the slide that
    // failed, while a.bmp stays on the screen.
    EXPECT_EQ(SlideIndex, 1);
    EXPECT_EQ(SaverForm->ImageJPG->BoundsRect(), Bounds(395, 255, 10, 10));
    // Ten more intervals pass without a second message, which confirms that the timer has stopped.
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
    // The missing GIF counts as shown: its part is visible and the index moves on to 2. The
    // missing bitmap in the next tick is reported instead, and the index stays at 2.
    EXPECT_EQ(SlideIndex, 2);
    Tick(3000ms);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot open file c:\\sstemp\\gone.bmp."}));
    EXPECT_EQ(SlideIndex, 2);
}

// A slide list line as long as nameBytes names a slide that cannot be opened: its box shows
// the whole message, centred and within the screen, and the show halts on the slide before.
class LongSlideName : public Slideshow {
protected:
    void ExpectReportedInItsBox(size_t nameBytes);
};

void LongSlideName::ExpectReportedInItsBox(size_t nameBytes)
{
    // The four bytes of the extension count towards nameBytes, so it must be at least 4; below
    // that the unsigned subtraction would wrap to a huge length.
    const std::string name = std::string(nameBytes - 4, 'n') + ".bmp";
    WriteArchive({{"list.dat", List(3, {"a.bmp", name})}, {"a.bmp", Bmp(10, 10)}});
    Start();
    Tick(3000ms);
    EXPECT_FALSE(Ended());
    ASSERT_EQ(Messages().size(), 1u);
    // The texts are compared inside EXPECT_TRUE so that a failure prints the first 60 characters
    // and not a message of up to a megabyte.
    EXPECT_TRUE(Messages()[0] == "Cannot open file c:\\sstemp\\" + name + ".") << Messages()[0].substr(0, 60);
    const TRect box = app.Backend().MessageBoxes()[0].Bounds;
    EXPECT_GE(box.Left, 0);
    EXPECT_GE(box.Top, 0);
    EXPECT_LE(box.Right, 800);
    EXPECT_LE(box.Bottom, 600);
    EXPECT_LE(std::abs(box.Left + box.Right - 800), 1) << "centred";
    EXPECT_LE(std::abs(box.Top + box.Bottom - 600), 1) << "centred";
    EXPECT_FALSE(SaverForm->Timer->Enabled());
    EXPECT_EQ(SlideIndex, 1);
}

TEST_F(LongSlideName, OfFourKiBIsReportedInABoxWithinTheScreen) { ExpectReportedInItsBox(4096); }

TEST_F(LongSlideName, OfOneMiBIsReportedInABoxWithinTheScreen) { ExpectReportedInItsBox(1u << 20); }

TEST_F(Slideshow, AJPEGSlideTheDecoderRefusesShowsTheDecodersMessageNumber)
{
    WriteArchive({{"list.dat", List(3, {"a.bmp", "b.jpg"})}, {"a.bmp", Bmp(10, 10)}, {"b.jpg", "not a JPEG at all"}});
    Start();
    Tick(3000ms);
    ASSERT_EQ(Messages().size(), 1u);
    const std::string text = Messages()[0];
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(text.rfind("JPEG error #", 0), 0u) << text;
    // The prefix is 12 characters long, so the number begins at index 12, and stoi stops at the
    // full stop behind it.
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
    // The logo gets its place at the bottom only after the first slide step has succeeded. Here
    // that step failed, so it still has its design position.
    EXPECT_EQ(SaverForm->LOGO->Left(), 148);
    EXPECT_EQ(SaverForm->LOGO->Top(), 266);
    // Covering the screen sent a resize notification before the slide steps, which centred
    // the slide parts without the lift; the failed step moved nothing after that.
    EXPECT_EQ(SaverForm->ImageGIF->BoundsRect(), Bounds(348, 248, 105, 105));
    // A failure while the window is being shown leaves the timer running, whereas a failure in a
    // tick stops it. The index is still 0, so the same slide fails once more.
    Tick(2000ms);
    EXPECT_EQ(Messages().size(), 2u) << "the first tick tries slide 0 again";
}

// On the first show the top is 300 - 25 - 40 = 235. After the resize to 700 x 500 it is 250 - 25 =
// 225, without the 40. ImageGIF is moved although it is hidden and not loaded, by its own size of
// 105: 350 - 52 = 298 and 250 - 52 = 198.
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

TEST_F(Slideshow, APressOnTheLogoOrWithinTheGIFPartEndsTheShow)
{
    WriteArchive({{"list.dat", List(1, {"a.bmp"})}, {"a.bmp", Bmp(300, 300)}});
    // The 300 x 300 slide covers columns 250 to 549 and rows 110 to 409, so the second point lies
    // on the slide as well as inside the hidden part.
    for (const TPoint press : {Point(300, 560), Point(352, 212)}) {  // the logo; ImageGIF, hidden at (348, 208)
        // A press terminates the application, so each round starts with a new one. The archive
        // beside the program is left in place and is unpacked again.
        DoneApplication();
        InitApplication();
        ResetSaverModule();
        Start();
        ASSERT_FALSE(SaverForm->ImageGIF->Visible());
        app.Backend().MouseDown(SaverForm->Handle(), press.X, press.Y);
        app.ProcessMessages();
        EXPECT_TRUE(Ended()) << press.X << ", " << press.Y;
        EXPECT_TRUE(app.Backend().CursorVisible());
    }
}

struct TMoveCase {
    // This becomes the test's name, so it may hold only characters that GoogleTest accepts there,
    // such as letters and digits.
    const char* Over;
    TPoint First;  // in the window's client coordinates
};

class MovementOverAnyPart : public Slideshow, public testing::WithParamInterface<TMoveCase> {};

// A still slide of 800 x 600 covers the whole screen; the logo, the hidden ImageGIF (at
// (348, 208) above it) and the bare window all lie somewhere the pointer may rest.
TEST_P(MovementOverAnyPart, ReachesTheMouseMoveRuleInWindowCoordinates)
{
    // Lifted by 40, the slide takes rows -40 to 559. The bottom 40 rows stay free of it, which is
    // where the logo case at row 580 and the bare window case at row 590 point.
    WriteArchive({{"list.dat", List(1, {"a.bmp"})}, {"a.bmp", Bmp(800, 600)}});
    Start();
    const HWND window = SaverForm->Handle();
    const TPoint p = GetParam().First;
    app.Backend().MouseMove(window, p.X, p.Y);
    app.ProcessMessages();
    // The position must be the window's even when the pointer is over a part with an origin of its
    // own. Over the logo, (400, 580) would be (129, 61) counted from the logo's corner.
    EXPECT_EQ(SavedMouseX, p.X);
    EXPECT_EQ(SavedMouseY, p.Y);
    app.Backend().MouseMove(window, p.X, p.Y);
    app.ProcessMessages();
    EXPECT_EQ(SavedMouseX, 0) << "a second report at the same place forgets it";
    // The repeated report above cleared the position, so this one records it again. Without it the
    // move by 30 would be recorded as a first report and the show would not end.
    app.Backend().MouseMove(window, p.X, p.Y);
    app.Backend().MouseMove(window, p.X + 30, p.Y + 30);
    app.ProcessMessages();
    EXPECT_TRUE(Ended());
}

INSTANTIATE_TEST_SUITE_P(
    Parts, MovementOverAnyPart,
    testing::Values(TMoveCase{"StillSlide", Point(100, 100)}, TMoveCase{"Logo", Point(400, 580)},
                    TMoveCase{"GIFPart", Point(352, 212)}, TMoveCase{"BareWindowBelowTheSlide", Point(20, 590)}),
    [](const auto& info) { return std::string(info.param.Over); });

TEST_F(Slideshow, APressOnTheShownStillSlideEndsTheShowAndTheUnpackedFilesStay)
{
    WriteArchive({{"list.dat", List(1, {"a.bmp"})}, {"a.bmp", Bmp(300, 300)}});
    Start();
    // The slide lies at (250, 110), so this is a point in its top row, left of ImageGIF, which
    // begins at column 348.
    app.Backend().MouseDown(SaverForm->Handle(), 260, 110);  // on the slide, beside ImageGIF
    app.ProcessMessages();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(SaverForm->ComponentCount(), 0) << "the parts are released";
    EXPECT_TRUE(fs::exists(Cache() / "a.bmp"));
    EXPECT_TRUE(fs::exists(Cache() / "list.dat"));
}

// The archive itself is good, so the application goes on and the window is shown. Only the list's
// error box tells of the trouble, and the slide list stays empty.
TEST_F(Slideshow, AMissingSlideListIsReportedAndTheShowRunsWithNoSlide)
{
    WriteArchive({{"a.bmp", Bmp(5, 5)}});
    Start();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Errore nell' apertura del file list.dat"}));
    EXPECT_TRUE(IsWindowVisible(SaverForm->Handle()));
    EXPECT_EQ(SaverForm->Filelist->Items()->Count(), 0);
}

TEST_F(Slideshow, AfterAnErrorBoxClosesTheSaverWindowHasTheKeyboardAgain)
{
    WriteArchive({{"list.dat", List(1, {"a.bmp", "b.png"})}, {"a.bmp", Bmp(5, 5)}});
    Start();
    Tick(1000ms);
    ASSERT_EQ(Messages(), (std::vector<std::string>{"Unknown picture file extension (.png)"}));
    // The display gave its keyboard to the box; it must hear that the saver has it again.
    EXPECT_EQ(app.Backend().Activated(), SaverForm->Handle());
    EXPECT_EQ(GetFocus(), SaverForm->Handle());
    // KeyStroke is given no window, so the key reaches the saver only if the focus has really come
    // back to it.
    app.Backend().KeyStroke(VK_SPACE, ' ');
    app.ProcessMessages();
    EXPECT_TRUE(Ended());
}

namespace {

// What the saver said of its trouble while f ran.
template <class F>
std::string TroubleSaidWhile(F f)
{
    // The callback holds a reference to this string. The scope guard is declared after it and so
    // is destroyed first, which removes the callback before the string goes, even when f throws.
    std::string said;
    SayShowTroubleTo([&said](const std::string& line) { said += line + "\n"; });
    TScopeExit unset([] { SayShowTroubleTo(nullptr); });
    f();
    return said;
}

}  // namespace

TEST_F(Slideshow, WithoutAShowTheSaverSaysOnStderrWhatItLookedForAndFound)
{
    const std::string archive = (programDir.Path() / "corvessa.pak").string();
    // No archive.
    EXPECT_EQ(TroubleSaidWhile([&] { Start(); }), "corvessa: no show beside the program (" + archive + ": no such file)\n");
    EXPECT_TRUE(Ended());

    // An archive that is a folder.
    DoneApplication();
    // Each stage needs a new application and a reset module, in this order, before Start can
    // create another form. The backend is kept throughout, so its list of message boxes covers the
    // stages so far.
    InitApplication();
    ResetSaverModule();
    fs::create_directory(programDir.Path() / "corvessa.pak");
    EXPECT_EQ(TroubleSaidWhile([&] { Start(); }), "corvessa: no show beside the program (" + archive + ": a folder)\n");
    // The folder has the archive's name and must go before the next stage can write a file there.
    fs::remove(programDir.Path() / "corvessa.pak");

    // An archive that cannot be unpacked.
    DoneApplication();
    InitApplication();
    ResetSaverModule();
    archive_test::ArchiveBuilder builder;
    builder.AddDeflated("list.dat", List(1, {"a.bmp"}));
    std::string bytes = builder.Build();
    bytes[3] = static_cast<char>(bytes[3] ^ 0x55);
    testing_support::WriteHostFile(programDir.Path() / "corvessa.pak", bytes);
    EXPECT_EQ(TroubleSaidWhile([&] { Start(); }), "corvessa: the show beside the program cannot be unpacked (" + archive +
                                              ": The archive file appears to be corrupted)\n");
    EXPECT_TRUE(Messages().empty()) << "the screen stays as it was";

    // An archive without a slide list: the list's own box, and the line.
    DoneApplication();
    InitApplication();
    ResetSaverModule();
    WriteArchive({{"a.bmp", Bmp(5, 5)}});
    // This stage differs from the three before it: the line comes together with an error box, and
    // the application is not terminated.
    EXPECT_EQ(TroubleSaidWhile([&] { Start(); }),
              "corvessa: the show has no slide list (" + (Cache() / "list.dat").string() + ": no such file)\n");
    EXPECT_FALSE(Ended());

    // A good show says nothing.
    DoneApplication();
    InitApplication();
    ResetSaverModule();
    WriteArchive({{"list.dat", List(1, {"a.bmp"})}, {"a.bmp", Bmp(5, 5)}});
    EXPECT_EQ(TroubleSaidWhile([&] { Start(); }), "");
}

struct TCopiesCase {
    const char* Name;
    std::vector<std::string> HeldByOthers;  // folders other copies are showing from
    std::string Expected;                   // the folder this copy takes
};

class BesideOtherCopies : public Slideshow, public testing::WithParamInterface<TCopiesCase> {};

TEST_P(BesideOtherCopies, ACopyShowsFromAFolderNoOtherCopyHoldsAndLeavesTheirFilesAlone)
{
    // The locks live in this vector until the test ends. Dropping one would free its folder, and
    // the saver could then choose it.
    std::vector<std::unique_ptr<TFolderLock>> others;
    for (const std::string& folder : GetParam().HeldByOthers) {
        const fs::path host = HostPath(folder);
        fs::create_directories(host);
        testing_support::WriteHostFile(host / "list.dat", "another copy's list");
        testing_support::WriteHostFile(host / "z.bmp", "another copy's slide");
        others.push_back(TFolderLock::TryHold(folder));
        // Holding a folder is not enough for the test; the lock must also report that it guards,
        // or the saver would not be kept out.
        ASSERT_TRUE(others.back() && others.back()->Guards()) << folder;
    }
    // What a copy that ended long ago left in the folder this one takes.
    fs::create_directories(HostPath(GetParam().Expected));
    // This file must vanish, which shows that a copy's own folder is emptied just as the usual
    // cache folder is.
    testing_support::WriteHostFile(HostPath(GetParam().Expected) / "old.jpg", "left over");

    WriteArchive({{"list.dat", List(1, {"a.bmp", "b.gif"})}, {"a.bmp", Bmp(5, 5)}, {"b.gif", Gif(4, 4)}});
    Start();
    EXPECT_EQ(ShowFolder, GetParam().Expected);
    ASSERT_EQ(SaverForm->Filelist->Items()->Count(), 2);
    // The paths in the list are built from the folder taken, not from the fixed cache folder, so
    // later slides are loaded from the right copy.
    EXPECT_EQ(SaverForm->Filelist->Items()->Strings(1), GetParam().Expected + "b.gif");
    EXPECT_TRUE(SaverForm->ImageJPG->Visible());
    Tick(1000ms);
    EXPECT_TRUE(SaverForm->ImageGIF->Visible()) << "the next slide comes from the same folder";
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(fs::exists(HostPath(GetParam().Expected) / "old.jpg"));
    for (const std::string& folder : GetParam().HeldByOthers) {
        // The other copies' lists share the name list.dat with the one being unpacked, so
        // unchanged text proves that nothing was written over them.
        EXPECT_EQ(testing_support::ReadHostFile(HostPath(folder) / "list.dat"), "another copy's list") << folder;
        EXPECT_TRUE(fs::exists(HostPath(folder) / "z.bmp")) << folder;
        EXPECT_FALSE(fs::exists(HostPath(folder) / "a.bmp")) << folder;
    }
}

// The cache folder is tried first, then the numbered folders from 2 upwards, and the first one
// free is taken. With the cache folder and .copy-3 held, the choice is therefore .copy-2 and not
// .copy-4.
INSTANTIATE_TEST_SUITE_P(
    Folders, BesideOtherCopies,
    testing::Values(TCopiesCase{"Alone", {}, "c:\\sstemp\\"},
                    TCopiesCase{"SecondCopy", {"c:\\sstemp\\"}, "c:\\sstemp\\.copy-2\\"},
                    TCopiesCase{"ThirdCopy", {"c:\\sstemp\\", "c:\\sstemp\\.copy-2\\"}, "c:\\sstemp\\.copy-3\\"},
                    TCopiesCase{"AFreedCopyFolderIsTakenAgain", {"c:\\sstemp\\", "c:\\sstemp\\.copy-3\\"},
                                "c:\\sstemp\\.copy-2\\"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Slideshow, AfterTheOtherCopyHasEndedTheCacheFolderIsTakenAgain)
{
    WriteArchive({{"list.dat", List(1, {"a.bmp"})}, {"a.bmp", Bmp(5, 5)}});
    fs::create_directories(Cache());
    {
        const auto other = TFolderLock::TryHold(CacheFolder);
        ASSERT_TRUE(other && other->Guards());
        // The refusal holds within one process too, which is what lets a test play the other
        // copies without starting any.
        EXPECT_EQ(TFolderLock::TryHold(CacheFolder), nullptr) << "a held folder is refused";
    }
    Start();
    EXPECT_EQ(ShowFolder, CacheFolder);
    EXPECT_TRUE(fs::exists(Cache() / "a.bmp"));
}

TEST_F(Slideshow, AnArchiveAnotherCopyIsReadingIsUnpackedWhenThatCopyLetsItGo)
{
    WriteArchive({{"list.dat", List(1, {"a.bmp"})}, {"a.bmp", Bmp(5, 5)}});
    // The stream is opened before the thread starts, so Start is sure to find the archive locked.
    // The 300 ms then pass in real time, not on the test's manual clock, and Start has to keep
    // trying at least that long.
    auto other = std::make_unique<TFileStream>(ArchivePathFor(ParamStr(0)), fmOpenRead | fmShareExclusive);
    std::thread letGo([&] {
        std::this_thread::sleep_for(300ms);
        other.reset();
    });
    Start();
    // The thread uses a local variable by reference and must finish before that goes. Destroying a
    // thread that is still joinable would also end the whole program.
    letGo.join();
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(fs::exists(Cache() / "a.bmp"));
    EXPECT_TRUE(SaverForm->ImageJPG->Visible());
}

struct TCoverInput {
    const char* Name;
    std::function<void(THeadlessBackend&, HWND cover)> Input;
};

class OnOtherMonitors : public Slideshow, public testing::WithParamInterface<TCoverInput> {};

TEST_P(OnOtherMonitors, BlackWindowsCoverThemAndTheirInputEndsTheShow)
{
    // One monitor lies to the right of the primary and the other to its left and lower, so
    // negative screen coordinates are covered as well.
    const std::vector<TRect> others{Rect(800, 0, 1824, 768), Rect(-640, 100, 0, 580)};
    // The monitors are added before Start, because the windows that cover them appear together
    // with the show.
    for (const TRect& monitor : others) app.Backend().AddMonitor(monitor);
    WriteArchive({{"list.dat", List(1, {"a.bmp"})}, {"a.bmp", Bmp(300, 200, 0xFFFFFF)}});
    Start();
    EXPECT_EQ(SaverForm->BoundsRect(), Rect(0, 0, 800, 600)) << "the show runs on the primary monitor";
    EXPECT_EQ(SaverForm->ImageJPG->BoundsRect(), Bounds(250, 160, 300, 200));
    std::vector<HWND> covers;
    for (HWND w : VisibleWindowsBottomUp())
        if (w != SaverForm->Handle()) covers.push_back(w);
    // The input below goes to covers[0], so the test stops here if the number is wrong.
    ASSERT_EQ(covers.size(), others.size());
    for (size_t i = 0; i < covers.size(); ++i) {
        const HWND cover = covers[i];
        // The covers are looked up among the monitors and not compared by position, because
        // windows are listed by stacking order.
        EXPECT_NE(std::find(others.begin(), others.end(), GetWindowBounds(cover)), others.end());
        EXPECT_TRUE(cover->Params.Topmost);
        EXPECT_EQ(cover->Params.Frame, TWindowFrame::None);
        ASSERT_TRUE(cover->Surface);
        for (int y = 0; y < cover->Surface->Height(); y += 7)
            for (int x = 0; x < cover->Surface->Width(); x += 7)
                ASSERT_EQ(cover->Surface->PixelColor(x, y), 0u) << "cover " << i << " at " << x << ", " << y;
    }
    EXPECT_EQ(GetFocus(), SaverForm->Handle()) << "keys go to the show";
    EXPECT_FALSE(app.Backend().CursorVisible());

    GetParam().Input(app.Backend(), covers[0]);
    app.ProcessMessages();
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(app.Backend().CursorVisible());
    EXPECT_TRUE(VisibleWindowsBottomUp().empty()) << "the covers go with the show";
}

// The move case needs two reports: the first is recorded and the second, two pixels further right,
// ends the show. The key case ignores the cover, as keys go to the window with the focus.
INSTANTIATE_TEST_SUITE_P(
    Inputs, OnOtherMonitors,
    testing::Values(TCoverInput{"MoveToAnotherPlace",
                                [](THeadlessBackend& b, HWND cover) {
                                    b.MouseMove(cover, 10, 10);
                                    b.MouseMove(cover, 12, 10);
                                }},
                    TCoverInput{"Press", [](THeadlessBackend& b, HWND cover) { b.MouseDown(cover, 10, 10); }},
                    TCoverInput{"Wheel", [](THeadlessBackend& b, HWND cover) { b.MouseWheel(cover, 10, 10, 120); }},
                    TCoverInput{"Key", [](THeadlessBackend& b, HWND) { b.KeyStroke('A', 'a'); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Slideshow, AMoveOnAnotherMonitorIsMeasuredFromTheShowsWindow)
{
    app.Backend().AddMonitor(Rect(800, 0, 1824, 768));
    WriteArchive({{"list.dat", List(1, {})}});
    Start();
    HWND cover = nullptr;
    for (HWND w : VisibleWindowsBottomUp())
        if (w != SaverForm->Handle()) cover = w;
    ASSERT_NE(cover, nullptr);
    app.Backend().MouseMove(cover, 10, 20);
    app.ProcessMessages();
    // The cover begins at screen column 800 and the show's window at 0, so the point (10, 20) on
    // the cover is recorded as (810, 20). One common origin lets reports from different monitors
    // be compared.
    EXPECT_EQ(SavedMouseX, 810);
    EXPECT_EQ(SavedMouseY, 20);
    app.Backend().MouseMove(cover, 10, 20);
    app.ProcessMessages();
    EXPECT_FALSE(Ended()) << "reports at one place never end the show";
}

TEST_F(Slideshow, ACacheFolderThatIsALinkIsNeitherEmptiedNorFilled)
{
    testing_support::TempDir pictures;  // a user's folder the link leads to
    testing_support::WriteHostFile(pictures.Path() / "holiday.jpg", "a user's photo");
    // Creating a link does not create the folder that is to hold it, so the parent is made first.
    fs::create_directories(Cache().parent_path());
    fs::create_symlink(pictures.Path(), Cache());
    WriteArchive({{"list.dat", List(1, {"a.bmp"})}, {"a.bmp", Bmp(5, 5)}});
    Start();
    // A link in place of the cache folder is treated like a folder that cannot be made: one
    // message, no slides and a show that goes on. Emptying or unpacking through the link would
    // have changed the folder it leads to.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"The system cannot find the path specified."}));
    EXPECT_TRUE(IsWindowVisible(SaverForm->Handle())) << "the logo shows alone";
    EXPECT_EQ(SaverForm->Filelist->Items()->Count(), 0);
    EXPECT_EQ(testing_support::ReadHostFile(pictures.Path() / "holiday.jpg"), "a user's photo");
    EXPECT_FALSE(fs::exists(pictures.Path() / "a.bmp"));
    EXPECT_FALSE(fs::exists(pictures.Path() / "list.dat"));
}

TEST_F(Slideshow, ACopyFolderThatIsALinkIsPassedOver)
{
    testing_support::TempDir pictures;
    testing_support::WriteHostFile(pictures.Path() / "holiday.jpg", "a user's photo");
    fs::create_directories(Cache());
    fs::create_symlink(pictures.Path(), Cache() / ".copy-2");
    // Holding the cache folder forces the search on to the numbered folders, where .copy-2 is the
    // link. It is skipped without a message and .copy-3 is taken, while a link at the cache folder
    // itself is reported.
    const auto other = TFolderLock::TryHold(CacheFolder);
    ASSERT_TRUE(other && other->Guards());
    WriteArchive({{"list.dat", List(1, {"a.bmp"})}, {"a.bmp", Bmp(5, 5)}});
    Start();
    EXPECT_EQ(ShowFolder, "c:\\sstemp\\.copy-3\\");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(testing_support::ReadHostFile(pictures.Path() / "holiday.jpg"), "a user's photo");
    EXPECT_FALSE(fs::exists(pictures.Path() / "a.bmp"));
}
