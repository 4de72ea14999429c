// corvessa-pak render: the tool's pictures of a show against screenshots of the real show
// run here, on the same screen, and its contact sheet.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tools/PakToolRunner.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/ShowFixtures.h"

using archive_test::Outcome;
using testing_support::WriteHostFile;
using namespace tools_test;
namespace fs = std::filesystem;

namespace {

// Each test works in its own temporary folder: Render writes the archive there as show.pak and has
// the tool put its pictures in out beside it.
class PakRender : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so an unbuilt tool gives this one hint
        // instead of a row of puzzling mismatches.
        ASSERT_TRUE(fs::is_regular_file(archive_test::ToolPath())) << "build corvessa-pak";
    }
    Outcome Render(const std::string& archiveBytes, const std::string& screen)
    {
        WriteHostFile(work.Path() / "show.pak", archiveBytes);
        // Tests call Render more than once, so the pictures of the run before must go; otherwise a
        // file the tool failed to write could still be found.
        fs::remove_all(Out());
        return tool.Run({"render", (work.Path() / "show.pak").string(), "--screen", screen, "--out", Out().string()});
    }
    fs::path Out() const { return work.Path() / "out"; }

    // Must stay declared before tool, whose initialiser reads the folder's path: members are built
    // in the order of declaration.
    testing_support::TempDir work;
    archive_test::PakToolRunner tool{work.Path()};
};

// Pixels that differ, for a message that stays short.
std::string Difference(const Png& a, const Png& b)
{
    // Sizes come first because the loops below use the bounds of a to read b.
    if (a.width != b.width || a.height != b.height)
        return std::to_string(a.width) + "x" + std::to_string(a.height) + " against " + std::to_string(b.width) + "x" +
               std::to_string(b.height);
    // Rows are the outer loop, so the pixel named is the leftmost difference in the topmost row
    // that has one.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.At(x, y) != b.At(x, y)) return "first at " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

TEST_F(PakRender, EachSlideIsTheScreenOfTheRealShow)
{
    // The pictures cover several fits. c.bmp is wider than all three screens, and d.bmp at 640
    // high overflows 600 but fits 768. gone.gif is in the list but not in the archive, and still
    // takes a slide of its own.
    const std::string archive =
        Archive({{"list.dat", SlideList(2, {"a.bmp", "b.gif", "c.bmp", "gone.gif", "d.bmp"})},
                 {"a.bmp", SolidBmp(300, 200, 0xCC2020)},
                 {"b.gif", SolidGif(120, 90, {{0x20CC20, 10}, {0x2020CC, 10}})},
                 {"c.bmp", SolidBmp(1100, 700, 0x2060A0)},
                 {"d.bmp", SolidBmp(64, 640, 0xE0E0E0)}});
    // The odd sides of 333x251 leave halves when something is centred: (333 - 120) / 2 for b.gif
    // is 106.5, so the tool and the show must round alike.
    for (const TSize screen : {TSize{800, 600}, TSize{1024, 768}, TSize{333, 251}}) {
        const std::string size = std::to_string(screen.cx) + "x" + std::to_string(screen.cy);
        SCOPED_TRACE(size);
        const Outcome o = Render(archive, size);
        ASSERT_EQ(o.status, 0) << o.err;
        // The missing gone.gif keeps its number and its line, so d.bmp stays slide 5 and the
        // numbers follow the list.
        EXPECT_EQ(o.out, "slide-001.png\ta.bmp\nslide-002.png\tb.gif\nslide-003.png\tc.bmp\n"
                         "slide-004.png\tgone.gif\nslide-005.png\td.bmp\ncontact.png\n");
        InProcessShow show(screen, archive);
        show.Start();
        for (int slide = 1; slide <= 5; ++slide) {
            // Start already stands for slide 1, so slide N is compared after N - 1 ticks; a tick
            // on the first pass would pair every picture with the wrong screen.
            if (slide > 1) show.Tick();
            char file[32];
            std::snprintf(file, sizeof file, "slide-%03d.png", slide);
            const Png rendered = ReadPng(Out() / file);
            ASSERT_EQ(rendered.width, screen.cx) << file;
            EXPECT_EQ(Difference(rendered, show.Screen()), "") << file;
        }
        // Even the missing picture must not make the show put up a message.
        EXPECT_TRUE(show.Messages().empty());
    }
}

TEST_F(PakRender, TheContactSheetHasOneThumbnailPerSlideWithItsName)
{
    // Seven colours fill one row of five and two cells of the second, which leaves three cells to
    // be checked as empty.
    const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080};
    Members members;
    std::vector<std::string> names;
    for (size_t i = 0; i < std::size(colours); ++i) {
        names.push_back("s" + std::to_string(i) + ".bmp");
        members.push_back({names.back(), SolidBmp(400, 300, colours[i])});
    }
    // The list goes to the front only now, because the loop has to gather all the names first.
    members.insert(members.begin(), {"list.dat", SlideList(1, names)});
    const Outcome o = Render(Archive(members), "400x300");
    ASSERT_EQ(o.status, 0) << o.err;
    const Png sheet = ReadPng(Out() / "contact.png");
    // Thumbnails of 240 x 180 (the screen's shape), five to a row, 16 pixels apart, with a
    // band of 20 for the name.
    constexpr int thumbW = 240, thumbH = 180, gap = 16, label = 20;
    // That is 16 + 5 * 256 = 1296 wide and 16 + 2 * 216 = 448 high.
    ASSERT_EQ(sheet.width, gap + 5 * (thumbW + gap));
    ASSERT_EQ(sheet.height, gap + 2 * (thumbH + label + gap));
    // The corner lies in the gap around the cells, so it gives the background without fixing its
    // colour here.
    const uint32_t background = sheet.At(0, 0);
    for (int cell = 0; cell < 10; ++cell) {
        SCOPED_TRACE(cell);
        // Cell 6, for example, is column 1 of row 1: left = 16 + 256 = 272 and top = 16 + 216 =
        // 232.
        const int left = gap + cell % 5 * (thumbW + gap), top = gap + cell / 5 * (thumbH + label + gap);
        // The slide stands 40 pixels above the middle: the thumbnail's middle is its colour.
        const uint32_t middle = sheet.At(left + thumbW / 2, top + thumbH / 2);
        // Counts the pixels in the name's band that are not background; the test needs only enough
        // of them, not the shapes of the letters.
        int inked = 0;
        for (int y = top + thumbH; y < top + thumbH + label; ++y)
            for (int x = left; x < left + thumbW; ++x) inked += sheet.At(x, y) != background;
        if (cell < static_cast<int>(std::size(colours))) {
            EXPECT_EQ(middle, colours[cell]);
            // A 400x300 screen shrinks to 240x180, a factor of 0.6, so the lift of 40 pixels
            // leaves 24 black rows at the bottom; this pixel is in the last of them.
            EXPECT_EQ(sheet.At(left + 4, top + thumbH - 1), 0u) << "black below the lifted slide, beside the logo";
            EXPECT_GT(inked, 20) << "a name under the thumbnail";
        } else {
            EXPECT_EQ(middle, background);
            EXPECT_EQ(inked, 0);
        }
    }
}

TEST_F(PakRender, TheRenderStopsWhereTheShowHalts)
{
    // The bad slide stands between two good ones, which shows that what came before is kept and
    // that c.bmp is not reached.
    const Outcome o = Render(Archive({{"list.dat", SlideList(1, {"a.bmp", "x.png", "c.bmp"})},
                                      {"a.bmp", SolidBmp(50, 50, 0x00FF00)},
                                      {"x.png", "png"},
                                      {"c.bmp", SolidBmp(50, 50, 0x0000FF)}}),
                             "640x480");
    EXPECT_EQ(o.status, 1);
    // A halt gives status 1, yet the finished slide and the contact sheet are still written and
    // listed.
    EXPECT_EQ(o.out, "slide-001.png\ta.bmp\ncontact.png\n");
    EXPECT_EQ(o.err, "corvessa-pak: the show halts at slide 2 (x.png); the saver says \"Unknown picture file "
                     "extension (.png)\"\n");
    EXPECT_TRUE(fs::exists(Out() / "slide-001.png"));
    EXPECT_FALSE(fs::exists(Out() / "slide-002.png"));
    EXPECT_FALSE(fs::exists(Out() / "slide-003.png"));
    const Png sheet = ReadPng(Out() / "contact.png");
    // Two cells, not three: the sheet ends with the slide that halts.
    ASSERT_EQ(sheet.width, 16 + 2 * (240 + 16));
    // The point is the middle of the second cell, x = 16 + 256 + 120 = 392 and y = 16 + 90 = 106.
    EXPECT_EQ(sheet.At(16 + 256 + 120, 16 + 90), 0xA00000u) << "the slide it halts on is a red cell";
}

TEST_F(PakRender, AShowThatCannotStartRendersNothing)
{
    const struct {
        const char* what;
        std::string archive;
        std::string error;
    } cases[] = {
        {"no list", Archive({{"a.bmp", SolidBmp(5, 5, 0)}}),
         "the show has no slide; the saver says \"Errore nell' apertura del file list.dat\""},
        {"an empty list", Archive({{"list.dat", SlideList(1, {})}}),
         "the slide list names no slide: there is nothing to render"},
        {"not an archive", "just text", "the show ends at once: The archive file appears to be corrupted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = Render(c.archive, "320x200");
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "corvessa-pak: " + c.error + "\n");
        // Render removed the folder beforehand, so its absence shows that the tool did not even
        // create it.
        EXPECT_FALSE(fs::exists(Out()));
    }
    // show.pak still holds the plain text of the last case, yet the error is about the size:
    // options are judged before the archive is.
    const Outcome bad = tool.Run({"render", (work.Path() / "show.pak").string(), "--screen", "0x5", "--out", "o"});
    EXPECT_EQ(bad.err, "corvessa-pak: --screen needs a size such as 1920x1080, each side from 1 to 16384 (see "
                       "corvessa-pak --help)\n");
    EXPECT_EQ(tool.Run({"render", (work.Path() / "show.pak").string()}).err,
              "corvessa-pak: render needs --screen WxH and --out DIR (see corvessa-pak --help)\n");
}

}  // namespace
