// corvessa-pak create --show --fit against what the show really shows (render), the shuffled
// slide list, and the contact sheet's labels for names in UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/support/TestSupport.h"
#include "tests/tools/PakToolRunner.h"
#include "tests/tools/ShowFixtures.h"
#include "tests/tools/ToolFolderTest.h"

using archive_test::Outcome;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;
using namespace tools_test;
namespace fs = std::filesystem;

namespace {

// Checks what create --show makes by looking at the result as a viewer would: it renders the
// slides and measures them, extracts the slide list and compares its order, and compares contact
// sheets pixel by pixel. Slides reads the order back out of an archive, and Where finds a picture
// on a rendered screen by its colour, which is why each test picture is of one plain colour.
// Output folders are reused within a test, so they are emptied before each run that fills them.
class PakFitAndOrder : public tools_test::ToolFolderTest {
protected:

    // The slide list's picture lines.
    std::vector<std::string> Slides(const std::string& archive)
    {
        // A test may call this several times, so the last extraction is cleared away and the list
        // read is the one of this archive.
        fs::remove_all(work.Path() / "out");
        EXPECT_EQ(tool.Run({"extract", archive, P("out")}).status, 0);
        const std::string list = ReadHostFile(work.Path() / "out" / "list.dat");
        std::vector<std::string> lines;
        // Starts behind the first line, which is not a picture, and steps from one line end to the
        // next. Every line, the last one too, must end in CRLF. For "3\r\na.bmp\r\n", at starts at
        // 3, the line end is found at 8, "a.bmp" is taken, and at becomes 10, the size, which ends
        // the loop.
        for (size_t at = list.find("\r\n") + 2; at < list.size(); at = list.find("\r\n", at) + 2)
            lines.push_back(list.substr(at, list.find("\r\n", at) - at));
        return lines;
    }
};

// The first matching pixel sets all four, so testing left alone tells whether the colour was
// found. As the edges are inclusive, a width is right - left + 1.
struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;  // inclusive; -1: colour not found
};

// Where pixels of about colour lie on the screen.
Box Where(const Png& screen, uint32_t colour)
{
    Box box;
    auto near = [&](uint32_t pixel) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) > 8)
                return false;
        return true;
    };
    // Rows are scanned from the top, so the first match fixes top and the latest one gives bottom.
    // x starts again in each row, so left and right have to be compared each time.
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            if (!near(screen.At(x, y))) continue;
            if (box.left < 0 || x < box.left) box.left = x;
            if (box.top < 0) box.top = y;
            box.right = std::max(box.right, x);
            box.bottom = y;
        }
    return box;
}

TEST_F(PakFitAndOrder, FitMakesEverySlideWhollyVisibleOnThatScreen)
{
    // The names sort in the order of the table, so picture i is slide i + 1 below.
    const struct {
        const char* name;
        int width, height;
        uint32_t colour;
    } pictures[] = {
        {"a-tall.bmp", 1000, 3000, 0xCC2020},
        {"b-wide.bmp", 4000, 1000, 0x2020CC},
        {"c-full.bmp", 1920, 1080, 0x20CC20},  // exactly a screen: the show would cut its top
    };
    for (const auto& picture : pictures)
        Put(std::string("pics/") + picture.name, SolidBmp(picture.width, picture.height, picture.colour));
    for (const TSize screen : {TSize{1920, 1080}, TSize{1366, 768}}) {
        const std::string size = std::to_string(screen.cx) + "x" + std::to_string(screen.cy);
        SCOPED_TRACE(size);
        const Outcome made = tool.Run({"create", "--show", P("pics"), P("show.pak"), "--fit", size});
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_EQ(made.err, "");
        // Without this, a slide missing for the second screen could go unnoticed, its image from
        // the first screen still lying there.
        fs::remove_all(work.Path() / "look");
        const Outcome rendered = tool.Run({"render", P("show.pak"), "--screen", size, "--out", P("look")});
        ASSERT_EQ(rendered.status, 0) << rendered.err;
        for (size_t i = 0; i < std::size(pictures); ++i) {
            SCOPED_TRACE(pictures[i].name);
            const Png shown = ReadPng(work.Path() / "look" / ("slide-00" + std::to_string(i + 1) + ".png"));
            ASSERT_EQ(shown.width, screen.cx);
            const Box box = Where(shown, pictures[i].colour);
            // If the colour is not found, all edges are -1 and the box would seem to be one pixel
            // wide, so stop here.
            ASSERT_GE(box.left, 0) << "the slide is not on the screen";
            // All of the picture made to fit W x (H - 80) is seen: a slide standing 40 pixels
            // above the middle and fitted to the whole screen would lose its top 40 rows here.
            const double scale = std::min(static_cast<double>(screen.cx) / pictures[i].width,
                                          static_cast<double>(screen.cy - 80) / pictures[i].height);
            // One pixel is allowed for rounding. On 1920x1080 the tall picture has scale min(1.92,
            // 1000 / 3000), so about 333 x 1000 is expected; the wide one has 0.48, so 1920 x 480;
            // the full one has 1000 / 1080, so about 1778 x 1000.
            EXPECT_NEAR(box.right - box.left + 1, pictures[i].width * scale, 1.0);
            EXPECT_NEAR(box.bottom - box.top + 1, pictures[i].height * scale, 1.0);
        }
        const Outcome checked = tool.Run({"check", P("show.pak"), "--screen", size});
        EXPECT_EQ(checked.status, 0);
        EXPECT_NE(checked.out.find("\nno problems found\n"), std::string::npos) << checked.out;
    }
}

TEST_F(PakFitAndOrder, ShuffleGivesTheSameOrderForTheSameSeed)
{
    // Up to 12 and without leading zeros, so that the unshuffled order must be by number: sorting
    // as plain text would put 10.bmp before 2.bmp.
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i) {
        names.push_back(std::to_string(i) + ".bmp");
        Put("pics/" + names.back(), SolidBmp(4, 4, static_cast<uint32_t>(i) * 0x101010));
    }
    auto made = [&](const std::vector<std::string>& options) {
        std::vector<std::string> args{"create", "--show", P("pics"), P("show.pak")};
        args.insert(args.end(), options.begin(), options.end());
        const Outcome o = tool.Run(args);
        EXPECT_EQ(o.status, 0) << o.err;
        return Slides(P("show.pak"));
    };
    EXPECT_EQ(made({}), names);
    const std::vector<std::string> seven = made({"--shuffle", "--seed", "7"});
    // Both ways of writing the option must be read as the same seed.
    EXPECT_EQ(made({"--shuffle", "--seed=7"}), seven);
    EXPECT_NE(seven, names);
    EXPECT_NE(made({"--shuffle", "--seed", "8"}), seven);
    // names is in number order, so both lists are sorted as text before they are compared; the
    // shuffle may neither lose nor repeat a picture.
    std::vector<std::string> sorted = seven;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected) << "every picture once";

    const std::string see = " (see corvessa-pak --help)\n";
    EXPECT_EQ(tool.Run({"create", "--show", P("pics"), P("x.pak"), "--seed", "7"}).err,
              "corvessa-pak: --seed needs --shuffle" + see);
    EXPECT_EQ(tool.Run({"create", "--show", P("pics"), P("x.pak"), "--shuffle", "--seed", "-1"}).err,
              "corvessa-pak: --seed needs a whole number from 0 to 18446744073709551615" + see);
    EXPECT_FALSE(fs::exists(work.Path() / "x.pak"));
}

// The saver's fonts draw the Windows-1252 code page: a UTF-8 name is drawn as the same
// letters, as its code-page bytes would be.
TEST_F(PakFitAndOrder, TheContactSheetLabelsUtf8NamesWithTheirLetters)
{
    // The name is used both in the slide list and for the member, so the slide is found whichever
    // bytes it is written in.
    auto sheet = [&](const std::string& name) {
        Put("show.pak", Archive({{"list.dat", SlideList(3, {name})}, {name, SolidBmp(40, 30, 0x808080)}}));
        fs::remove_all(work.Path() / "look");
        const Outcome o = tool.Run({"render", P("show.pak"), "--screen", "320x240", "--out", P("look")});
        EXPECT_EQ(o.status, 0) << o.err;
        return ReadPng(work.Path() / "look" / "contact.png");
    };
    // In UTF-8 the first letter is the two bytes C3 89, in the code page the single byte C9. When
    // changing these, note that a hex escape takes in any hex digits after it; here a t, a space
    // or an r ends it.
    const Png utf8 = sheet("\xc3\x89t\xc3\xa9 \xc3\xa0 Z\xc3\xbcrich.bmp");  // "Été à Zürich.bmp"
    const Png codePage = sheet("\xc9t\xe9 \xe0 Z\xfcrich.bmp");
    const Png plain = sheet("Ete a Zurich.bmp");
    // Two empty pictures would compare equal too.
    ASSERT_GT(utf8.width, 0);
    EXPECT_EQ(utf8.pixels, codePage.pixels);
    // Equality alone would also hold if no labels, or only unaccented letters, were drawn.
    EXPECT_NE(utf8.pixels, plain.pixels) << "the accents are drawn";
}

}  // namespace
