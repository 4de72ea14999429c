// corvessa-pak check: a show gone through as the saver will go through it, each problem
// reported as the saver meets it, with the saver's own messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "gif/GIFImage.h"
#include "shell/SaverForm.h"
#include "tests/tools/PakToolRunner.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/ShowFixtures.h"

using archive_test::Outcome;
using testing_support::WriteHostFile;
using namespace tools_test;
namespace fs = std::filesystem;

namespace {

// A message as a JSON string: the saver's messages are ASCII, control bytes included.
std::string AsJson(const std::string& text)
{
    std::string json = "\"";
    for (const char c : text) {
        // Quotes and backslashes need a backslash before them, or the system paths inside the
        // messages would not match the tool's JSON.
        if (c == '"' || c == '\\') {
            // The cast keeps a byte of 0x80 or more from counting as negative, where char is
            // signed, and so passing for a control byte.
            json += {'\\', c};
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

// Each test builds archives in memory and compares what corvessa-pak check prints about them with
// fixed text or with what the show does when run in process. Both sides get the same archive
// bytes, so a difference lies in the tool's account of the show.
class PakCheck : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a tool that was not built
        // gives this one message rather than a string of mismatched outputs.
        ASSERT_TRUE(fs::is_regular_file(archive_test::ToolPath())) << "build corvessa-pak";
    }
    // Each call overwrites show.pak, so a test can check many archives in turn; the path stays the
    // same, and the JSON report repeats it.
    Outcome Check(const std::string& archiveBytes, bool json = false)
    {
        WriteHostFile(work.Path() / "show.pak", archiveBytes);
        std::vector<std::string> args{"check", (work.Path() / "show.pak").string()};
        if (json) args.push_back("--json");
        return tool.Run(args);
    }
    // The message box the real show puts up when it reaches the second slide, whose
    // picture is given.
    static std::string ShowsMessageFor(const std::string& name, const std::string& content)
    {
        // A good first slide lets the show start without a message, so what is collected later
        // belongs to the second slide. Empty content means the member is left out, which makes the
        // slide a missing one.
        Members members{{"list.dat", SlideList(1, {"a.bmp", name})}, {"a.bmp", SolidBmp(4, 4, 0xFFFFFF)}};
        if (!content.empty()) members.push_back({name, content});
        InProcessShow show({800, 600}, Archive(members));
        show.Start();
        // Start puts up a.bmp; this one tick moves on to the slide under test.
        show.Tick();
        const std::vector<std::string> messages = show.Messages();
        // Any count but one comes back as text such as "(0 messages)", which callers compare
        // against to tell that the show went on silently.
        return messages.size() == 1 ? messages[0] : "(" + std::to_string(messages.size()) + " messages)";
    }

    testing_support::TempDir work;
    // The runner's initialiser uses work, so work must stay declared before it.
    archive_test::PakToolRunner tool{work.Path()};
};

TEST_F(PakCheck, EverySlideIsReportedAsTheSaverMeetsIt)
{
    const std::string badJpeg = "not a JPEG at all";
    // The slide names carry a folder, a drive prefix and a different case on purpose: the report
    // drops "show\" and "c:" and finds case.bmp as Case.BMP. Both bad.jpg and x.png are members
    // that slides name, so spare.txt alone is left as unused.
    const Outcome o = Check(Archive({
        {"list.dat", SlideList(5, {"show\\good.bmp", "big.bmp", "tiny.bmp", "anim.gif", "case.bmp", "bad.jpg",
                                   "gone.gif", "x.png", "c:gone.bmp"})},
        {"good.bmp", SolidBmp(320, 200, 0x112233)},
        {"big.bmp", SolidBmp(2000, 1200, 0x445566)},
        {"tiny.bmp", SolidBmp(16, 16, 0x778899)},
        {"anim.gif", SolidGif(40, 30, {{0xFF0000, 10}, {0x00FF00, 2}, {0x0000FF, 0}})},
        {"Case.BMP", SolidBmp(250, 100, 0xAABBCC)},
        {"bad.jpg", badJpeg},
        {"x.png", "a PNG, but the saver takes none"},
        {"spare.txt", "no slide names it"},
    }));
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "");
    const std::string jpegMessage = ShowsMessageFor("bad.jpg", badJpeg);
    // Makes sure the helper returned a real message and not its "(n messages)" text before it
    // becomes part of the expected report.
    ASSERT_EQ(jpegMessage.rfind("JPEG error #", 0), 0u) << jpegMessage;
    // Slides stand 40 pixels above the centre. For big.bmp on 1366 x 768 the sides lose (2000 -
    // 1366) / 2 = 317 each; the height is 432 over, 216 a side, shifted to 256 at the top and 176
    // at the bottom. A picture shown whole may thus be 768 - 80 = 688 high. Slides after a halting
    // one are still checked. The totals count bad.jpg, x.png and gone.bmp as errors, and two
    // warnings for big.bmp plus one for gone.gif; notes are not counted.
    EXPECT_EQ(o.out,
              "interval 5 s, 9 slides\n"
              "1  good.bmp: 320 x 200\n"
              "     on 1366 x 768: fits\n"
              "     on 1920 x 1080: fits\n"
              "     on 2560 x 1440: fits\n"
              "     on 3840 x 2160: too small to notice\n"
              "2  big.bmp: 2000 x 1200\n"
              "     warning: the screen cuts it on 1366 x 768 (which shows 1366 x 688 whole) and 1920 x 1080 "
              "(which shows 1920 x 1000 whole)\n"
              "     warning: it covers the logo on 1366 x 768 and 1920 x 1080\n"
              "     on 1366 x 768: overhangs by 317 left, 317 right, 256 top, 176 bottom\n"
              "     on 1920 x 1080: overhangs by 40 left, 40 right, 100 top, 20 bottom\n"
              "     on 2560 x 1440: fits\n"
              "     on 3840 x 2160: fits\n"
              "3  tiny.bmp: 16 x 16\n"
              "     on 1366 x 768: too small to notice\n"
              "     on 1920 x 1080: too small to notice\n"
              "     on 2560 x 1440: too small to notice\n"
              "     on 3840 x 2160: too small to notice\n"
              "4  anim.gif: GIF 40 x 30, 3 frames, one pass 0.2 s\n"
              "     note: animated GIF: the saver shows its first frame\n"
              "     on 1366 x 768: too small to notice\n"
              "     on 1920 x 1080: too small to notice\n"
              "     on 2560 x 1440: too small to notice\n"
              "     on 3840 x 2160: too small to notice\n"
              "5  case.bmp (found as Case.BMP): 250 x 100\n"
              "     on 1366 x 768: fits\n"
              "     on 1920 x 1080: fits\n"
              "     on 2560 x 1440: too small to notice\n"
              "     on 3840 x 2160: too small to notice\n"
              "6  bad.jpg: error: does not load; the show halts here: \"" + jpegMessage + "\"\n"
              "7  gone.gif: warning: missing; the show shows anim.gif again for this slide\n"
              "8  x.png: error: not a kind of picture the saver shows; the show halts here: "
              "\"Unknown picture file extension (.png)\"\n"
              "9  gone.bmp: error: missing; the show halts here: \"Cannot open file c:\\sstemp\\gone.bmp.\"\n"
              "unused members: spare.txt\n"
              "3 errors, 3 warnings\n");
}

// The messages come from the saver's own parts; the show itself puts up the same ones.
TEST_F(PakCheck, MessagesAreTheOnesTheShowPutsUp)
{
    // Empty content stands for a missing member. The six zero bytes of bad.ico need the sized
    // constructor, since a literal would end at its first NUL, and the name with \x01 sends a
    // control byte through the JSON escaping.
    const struct {
        const char* name;
        std::string content;
    } cases[] = {{"bad.jpg", "\xff\xd8 broken"}, {"bad.bmp", "BM too short"}, {"x.png", "png"}, {"gone.bmp", ""},
                 {"bad.ico", std::string(6, '\0')}, {"gone\x01.bmp", ""}, {"bad.gif", "GIF89a broken"},
                 {"gone.gif", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Members members{{"list.dat", SlideList(1, {"a.bmp", c.name})}, {"a.bmp", SolidBmp(4, 4, 0xFFFFFF)}};
        if (!c.content.empty()) members.push_back({c.name, c.content});
        // JSON gives the message as a field of its own, so it can be matched whole, up to the
        // comma after it, without the wording that the text report puts around it.
        const Outcome o = Check(Archive(members), true);
        const std::string shown = ShowsMessageFor(c.name, c.content);
        if (shown == "(0 messages)") {
            // The show goes on without a word: only a warning.
            EXPECT_EQ(o.status, 0);
            EXPECT_NE(o.out.find("\"severity\": \"warning\""), std::string::npos) << o.out;
            // A silent slide has null here, not an empty string.
            EXPECT_NE(o.out.find("\"message\": null, \"warnings\""), std::string::npos) << o.out;
        } else {
            EXPECT_EQ(o.status, 1);
            EXPECT_NE(o.out.find("\"message\": " + AsJson(shown) + ", \"warnings\""), std::string::npos) << shown << "\n" << o.out;
        }
    }
}

// A missing GIF leaves the GIF part as the GIF slides before it left it.
TEST_F(PakCheck, AMissingGifIsSaidToShowWhatTheShowPutsUpForIt)
{
    const std::string red = SolidGif(40, 40, {{0xFF0000, 10}}), bad = "GIF89a broken";
    // A GIF that fails to load clears the picture held before it, while a missing one leaves it
    // alone: after red.gif, bad.gif leads to the logo and gone2.gif to red.gif again. In the last
    // case red.gif comes after the missing slide, so it can be held only once the show has come
    // round again.
    const struct {
        std::vector<std::string> slides;
        Members pictures;
        std::string shown;  // for gone.gif
    } cases[] = {
        {{"gone.gif"}, {}, "the logo alone"},
        {{"red.gif", "gone.gif"}, {{"red.gif", red}}, "red.gif again"},
        {{"red.gif", "bad.gif", "gone.gif"}, {{"red.gif", red}, {"bad.gif", bad}}, "the logo alone"},
        {{"red.gif", "gone2.gif", "gone.gif"}, {{"red.gif", red}}, "red.gif again"},
        {{"gone.gif", "a.bmp", "red.gif"},
         {{"red.gif", red}},
         "the logo alone on the first round and red.gif again on later rounds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Where no slide names a.bmp it is merely an unused member, which does not change the
        // status.
        Members members{{"list.dat", SlideList(1, c.slides)}, {"a.bmp", SolidBmp(8, 8, 0x00FF00)}};
        members.insert(members.end(), c.pictures.begin(), c.pictures.end());
        const Outcome o = Check(Archive(members));
        EXPECT_EQ(o.status, 0) << o.out;
        // Slides are numbered from 1: in {"red.gif", "bad.gif", "gone.gif"} the missing one is
        // found at index 2 and reported as 3.
        const size_t number = static_cast<size_t>(
            std::find(c.slides.begin(), c.slides.end(), "gone.gif") - c.slides.begin() + 1);
        EXPECT_NE(o.out.find(std::to_string(number) + "  gone.gif: warning: missing; the show shows " + c.shown +
                             " for this slide\n"),
                  std::string::npos)
            << o.out;
    }
    // The show itself, for the case where the answer takes a round to come.
    InProcessShow show({200, 200}, Archive({{"list.dat", SlideList(1, {"gone.gif", "a.bmp", "red.gif"})},
                                            {"a.bmp", SolidBmp(8, 8, 0x00FF00)},
                                            {"red.gif", red}}));
    show.Start();
    // A 40 x 40 picture raised 40 pixels above the centre of this 200 x 200 screen covers 80 to
    // 120 across and 40 to 80 down, so (100, 60) is its middle.
    EXPECT_EQ(show.Screen().At(100, 60), 0u) << "the first round: black where a slide would stand";
    // Three ticks go to a.bmp, to red.gif and back to gone.gif, the first slide of the second
    // round.
    show.Tick();
    show.Tick();
    show.Tick();
    EXPECT_EQ(show.Screen().At(100, 60), 0xFF0000u) << "later rounds: red.gif again";
}

// The saver's GIF part is set not to animate its slides: a GIF stays at its first frame,
// while check gives its frames and the time one pass would take.
TEST_F(PakCheck, AGifSlideIsReportedWithItsFramesAndAsShownStill)
{
    const std::string archive = Archive(
        {{"list.dat", SlideList(5, {"anim.gif"})}, {"anim.gif", SolidGif(40, 40, {{0xFF0000, 10}, {0x0000FF, 30}})}});
    const Outcome o = Check(archive);
    // Delays are in hundredths of a second: 10 + 30 gives the 0.4 s.
    EXPECT_NE(o.out.find("1  anim.gif: GIF 40 x 40, 2 frames, one pass 0.4 s\n"
                         "     note: animated GIF: the saver shows its first frame\n"),
              std::string::npos)
        << o.out;
    InProcessShow show({200, 200}, archive);
    show.Start();
    // No tick has run yet, so the red pixel below could not by itself tell a still GIF from one
    // about to move; this setting does.
    EXPECT_FALSE(SaverForm->ImageGIF->Animate());
    EXPECT_EQ(show.Screen().At(100, 60), 0xFF0000u) << "its first frame";
}

TEST_F(PakCheck, EachProblemGivesItsStatus)
{
    std::string damaged = Archive({{"list.dat", SlideList(1, {"a.bmp"})}, {"a.bmp", SolidBmp(4, 4, 0)}});
    // XOR with a value other than zero is sure to change the byte, whatever it held. The cast
    // takes the promoted int back to a char.
    damaged[3] = static_cast<char>(damaged[3] ^ 0x55);
    const std::string a = SolidBmp(8, 8, 0x123456);
    // Status 1 goes with an error, where the show halts, does not begin or has no usable list;
    // warnings and unused members leave it at 0. That is why a missing .bmp gives 1 and a missing
    // .gif 0. For the oversize picture (1400 - 1366) / 2 = 17 pixels are lost on each side, and
    // sides that lose nothing are not printed.
    const struct {
        const char* what;
        std::string archive;
        int status;
        std::string line;  // a line the report holds
    } cases[] = {
        {"a clean show", Archive({{"list.dat", SlideList(2, {"a.bmp"})}, {"a.bmp", a}}), 0, "no problems found"},
        {"a missing slide", Archive({{"list.dat", SlideList(2, {"a.bmp", "b.bmp"})}, {"a.bmp", a}}), 1,
         "2  b.bmp: error: missing; the show halts here: \"Cannot open file c:\\sstemp\\b.bmp.\""},
        {"a .png slide", Archive({{"list.dat", SlideList(2, {"a.png"})}, {"a.png", a}}), 1,
         "1  a.png: error: not a kind of picture the saver shows; the show halts here: \"Unknown picture file "
         "extension (.png)\""},
        {"a missing GIF", Archive({{"list.dat", SlideList(2, {"a.bmp", "b.gif"})}, {"a.bmp", a}}), 0,
         "2  b.gif: warning: missing; the show shows the logo alone for this slide"},
        {"a damaged GIF", Archive({{"list.dat", SlideList(2, {"b.gif"})}, {"b.gif", "GIF89a broken"}}), 0,
         "1  b.gif: warning: does not load as a GIF; the show shows the logo alone for this slide"},
        {"an unused member", Archive({{"list.dat", SlideList(2, {"a.bmp"})}, {"a.bmp", a}, {"old.jpg", "x"}}), 0,
         "unused members: old.jpg"},
        {"an oversize picture", Archive({{"list.dat", SlideList(2, {"a.bmp"})}, {"a.bmp", SolidBmp(1400, 10, 0)}}), 0,
         "     on 1366 x 768: overhangs by 17 left, 17 right"},
        {"no slide", Archive({{"list.dat", SlideList(2, {})}}), 0,
         "warning: the slide list names no slide: the show shows the logo alone"},
        {"an interval of 0", Archive({{"list.dat", SlideList(0, {"a.bmp", "a.bmp"})}, {"a.bmp", a}}), 0,
         "warning: the interval is 0: the show stays on its first slide"},
        {"a missing list.dat", Archive({{"a.bmp", a}}), 1,
         "error: list.dat is missing; the saver says \"Errore nell' apertura del file list.dat\" and shows the logo "
         "alone"},
        {"an unreadable list.dat", Archive({{"list.dat", "five\r\na.bmp\r\n"}, {"a.bmp", a}}), 1,
         "error: list.dat cannot be read as a slide list; the saver says \"Errore nell' apertura del file list.dat\" "
         "and shows the logo alone"},
        {"a damaged archive", damaged, 1,
         "error: the show ends at once, the archive cannot be unpacked: \"The archive file appears to be corrupted\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome text = Check(c.archive);
        EXPECT_EQ(text.status, c.status) << text.out << text.err;
        // The added newline lets the first line of the report match as well, and the one after
        // c.line demands a whole line, not the beginning of a longer one.
        EXPECT_NE(("\n" + text.out).find("\n" + c.line + "\n"), std::string::npos) << text.out;
        const Outcome json = Check(c.archive, true);
        EXPECT_EQ(json.status, c.status);
        // Even when the archive cannot be unpacked the output must still begin as a JSON object.
        EXPECT_EQ(json.out.substr(0, 2), "{\"");
    }
    // No archive is written under this name. The failure is part of the report, so it is expected
    // on standard output.
    const Outcome missing = tool.Run({"check", (work.Path() / "nowhere.pak").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "error: the show ends at once, the archive cannot be unpacked: \"Archive file not found\"\n");
}

TEST_F(PakCheck, JsonHoldsTheWholeReport)
{
    const Outcome o = Check(Archive({{"list.dat", SlideList(3, {"a.bmp", "Gone.gif", "b\x01.jpg"})},
                                     {"a.bmp", SolidBmp(1500, 10, 0x102030)},
                                     {"spare\xe9.txt", "x"}}),
                            true);
    EXPECT_EQ(o.status, 1);
    // The full text is compared, so the order of the fields counts too. The list's 3 seconds
    // appear as 3000 ms, and 1500 pixels on a 1366 screen lose 67 a side. Slides that did not load
    // have no size or screens. The total of 2 warnings takes in Gone.gif's problem, though that
    // slide's own "warnings" list is empty.
    EXPECT_EQ(o.out,
              "{\"archive\": \"" + (work.Path() / "show.pak").string() +
                  "\", \"archiveError\": null, \"slideList\": {\"present\": true, \"error\": null, \"intervalMs\": 3000}, "
                  "\"showWarnings\": [], \"slides\": [\n"
                  "  {\"number\": 1, \"name\": \"a.bmp\", \"path\": \"c:\\\\sstemp\\\\a.bmp\", \"kind\": \"still\", "
                  "\"found\": true, \"member\": \"a.bmp\", \"loads\": true, \"severity\": \"warning\", \"problem\": null, "
                  "\"message\": null, \"width\": 1500, \"height\": 10, \"screens\": ["
                  "{\"width\": 1366, \"height\": 768, \"fit\": \"overhangs\", \"left\": 67, \"right\": 67, \"top\": 0, "
                  "\"bottom\": 0, \"coversLogo\": false}, "
                  "{\"width\": 1920, \"height\": 1080, \"fit\": \"fits\", \"left\": 0, \"right\": 0, \"top\": 0, "
                  "\"bottom\": 0, \"coversLogo\": false}, "
                  "{\"width\": 2560, \"height\": 1440, \"fit\": \"fits\", \"left\": 0, \"right\": 0, \"top\": 0, "
                  "\"bottom\": 0, \"coversLogo\": false}, "
                  "{\"width\": 3840, \"height\": 2160, \"fit\": \"fits\", \"left\": 0, \"right\": 0, \"top\": 0, "
                  "\"bottom\": 0, \"coversLogo\": false}], "
                  "\"warnings\": [\"the screen cuts it on 1366 x 768 (which shows 1366 x 688 whole)\"], \"notes\": []},\n"
                  "  {\"number\": 2, \"name\": \"Gone.gif\", \"path\": \"c:\\\\sstemp\\\\Gone.gif\", \"kind\": \"gif\", "
                  "\"found\": false, \"member\": null, \"loads\": false, \"severity\": \"warning\", \"problem\": "
                  "\"missing; the show shows the logo alone for this slide\", \"message\": null, \"warnings\": [], "
                  "\"notes\": []},\n"
                  "  {\"number\": 3, \"name\": \"b\\u0001.jpg\", \"path\": \"c:\\\\sstemp\\\\b\\u0001.jpg\", \"kind\": "
                  "\"still\", \"found\": false, \"member\": null, \"loads\": false, \"severity\": \"error\", \"problem\": "
                  "\"missing; the show halts here\", \"message\": \"Cannot open file c:\\\\sstemp\\\\b\\u0001.jpg.\", "
                  "\"warnings\": [], \"notes\": []}\n"
                  "], \"unused\": [\"spare\\u00e9.txt\"], \"errors\": 1, \"warnings\": 2}\n");
}

}  // namespace
