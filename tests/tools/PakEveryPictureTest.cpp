// corvessa-pak create with the pictures a person has: nothing that would halt the show goes
// in, pictures the saver does not show are made into JPEGs, subfolders are taken when asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/TestSupport.h"
#include "tests/tools/ForeignFixtures.h"
#include "tests/tools/PakToolRunner.h"
#include "tests/tools/PhotoFixtures.h"
#include "tests/tools/ShowFixtures.h"
#include "tests/tools/ToolFolderTest.h"
#include "tools/corvessa-pak/ForeignPictures.h"

using archive_test::Outcome;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;
using namespace tools_test;
namespace fs = std::filesystem;

namespace {

// Runs the tool's create command over folders holding good, broken and foreign pictures, and
// compares its exit status, warnings and archive members with what is expected. The tests put
// files below the work folder, run the tool as a separate command, and read the result back
// through its own check and extract commands or through MemberNames. What is expected of foreign
// formats follows the libvips of the machine, which ReadHere asks about. The fixture adds nothing
// to its base class.
class PakEveryPicture : public tools_test::ToolFolderTest {
protected:

};

// Asks the tool's own TForeignFormats class, so the test expects a conversion just where the tool
// can do one. The match is exact, so kind must be spelled as that class spells it, for example
// "HEIC/HEIF".
bool ReadHere(const std::string& kind)
{
    const std::vector<std::string> kinds = corvessa_pak::TForeignFormats().ReadHere();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Stops at the "#" because the number after it depends on how the picture is broken. The tests
// therefore look for it inside the output and do not compare whole lines.
const std::string HaltsOnJpeg = "the saver would halt the show on it, saying \"JPEG error #";

// Builds the expected warnings and members from one table, so the test holds on machines whose
// libvips reads or writes fewer formats.
TEST_F(PakEveryPicture, EachPictureGoesInAsTheSaverLoadsItOrIsLeftOutWithTheSaversMessage)
{
    const Rgba half = HalfTransparent(64, 48, 0x2080C0);
    const std::string png = EncodeWithVips(half, "png");
    // The PNG must exist: it also serves as the bytes of renamed.jpg, and the colour check at the
    // end reads the picture made from alpha.png.
    ASSERT_FALSE(png.empty());
    // kind and member choose the outcome. A kind that cannot be read here gives a warning, a
    // member otherwise means the picture goes in under that name, and neither means it is left out
    // for the reason in leftOut. renamed.jpg holds PNG bytes but is expected to fail as a JPEG, so
    // the name decides how a picture is treated.
    const struct {
        const char* file;     // below the show's folder
        std::string bytes;
        const char* kind;     // of those converted, as --help names it; nullptr for the others
        const char* member;   // nullptr: left out
        std::string leftOut;  // the start of the warning's reason
    } cases[] = {
        {"empty.jpg", "", nullptr, nullptr, HaltsOnJpeg},
        {"renamed.jpg", png, nullptr, nullptr, HaltsOnJpeg},
        {"alpha.png", png, "PNG", "alpha.jpg", ""},
        {"leaf.webp", EncodeWithVips(half, "webp"), "WebP", "leaf.jpg", ""},
        {"scan.tif", EncodeWithVips(half, "tiff"), "TIFF", "scan.jpg", ""},
        {"phone.heic", EncodeWithVips(half, "heic"), "HEIC/HEIF", "phone.jpg", ""},
        {"sky.avif", EncodeWithVips(half, "avif"), "AVIF", "sky.jpg", ""},
        {"trip/beach.bmp", SolidBmp(40, 30, 0x00FF00), nullptr, "trip - beach.bmp", ""},
        {"dup.jpg", SampleOfKind("dup.jpg"), nullptr, "dup.jpg", ""},
        {"dup.png", png, "PNG", "dup (2).jpg", ""},  // a converted picture gives way
    };
    std::vector<std::pair<std::string, std::string>> kept;  // file, member
    std::vector<std::string> expectedWarnings;
    for (const auto& c : cases) {
        // kind is tested first, so only pictures that libvips had to write can be passed over.
        // Such a picture is not put in the folder either, or the tool would report on a file the
        // test expects nothing of.
        if (c.kind && c.bytes.empty()) {
            std::cout << c.file << ": this libvips cannot write one to test with; passed over\n";
            continue;
        }
        Put(std::string("pics/") + c.file, c.bytes);
        // This must come before the test of member: foreign pictures have a member name too, and
        // would be expected in the archive even where they cannot be read.
        if (c.kind && !ReadHere(c.kind)) {
            expectedWarnings.push_back(std::string("leaving out ") + c.file + ": the saver does not show " + c.kind +
                                       " pictures, and this system's libvips does not read them");
        } else if (c.member) {
            kept.push_back({c.file, c.member});
        } else {
            expectedWarnings.push_back(std::string("leaving out ") + c.file + ": " + c.leftOut);
        }
    }
    // Show order is the order of the paths (these have no digits nor capitals).
    std::sort(kept.begin(), kept.end());
    // The slide list comes first, then the pictures in path order. With every format at hand that
    // is list.dat, alpha.jpg, dup.jpg, dup (2).jpg, leaf.jpg, phone.jpg, scan.jpg, sky.jpg and
    // "trip - beach.bmp".
    std::vector<std::string> expectedMembers{"list.dat"};
    for (const auto& [file, member] : kept) expectedMembers.push_back(member);

    const Outcome o = tool.Run({"create", "--show", P("pics"), P("show.pak"), "--recursive"});
    ASSERT_EQ(o.status, 0) << o.err;
    for (const std::string& warning : expectedWarnings)
        EXPECT_NE(o.err.find("corvessa-pak: warning: " + warning), std::string::npos) << warning << "\n" << o.err;
    // The loop above only shows that each expected warning is there. Counting the lines also rules
    // out extra ones: with every format readable there are two, for empty.jpg and renamed.jpg.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), static_cast<long>(expectedWarnings.size())) << o.err;
    EXPECT_EQ(MemberNames(P("show.pak")), expectedMembers);

    // Every slide loads in the saver.
    const Outcome checked = tool.Run({"check", P("show.pak"), "--json"});
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_NE(checked.out.find("\"errors\": 0"), std::string::npos) << checked.out;
    // Starts at 1 to pass over list.dat, which is not a slide.
    for (size_t i = 1; i < expectedMembers.size(); ++i)
        EXPECT_NE(checked.out.find("\"member\": \"" + expectedMembers[i] + "\", \"loads\": true"), std::string::npos)
            << expectedMembers[i] << "\n" << checked.out;

    // Transparency lies on black, the show's background; the opaque half keeps its colour.
    ASSERT_EQ(tool.Run({"extract", P("show.pak"), P("out")}).status, 0);
    const Rgb shown = DecodeJpeg(ReadHostFile(work.Path() / "out" / "alpha.jpg"));
    ASSERT_EQ(shown.width, 64);
    ASSERT_EQ(shown.height, 48);
    // JPEG does not keep colours exactly, so each channel may be off by up to 12. Against
    // 0x2080C0, 0x2084BA passes with differences of 0, 4 and 6, while 0x208DC0 fails by 13 in the
    // middle channel. The casts to int let a difference go below zero instead of wrapping round.
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 12)
                return false;
        return true;
    };
    // Both points lie 22 pixels from the middle column, 32, and so clear of the edge between the
    // halves, where JPEG blurs the colours.
    EXPECT_TRUE(near(shown.At(10, 24), 0x2080C0)) << std::hex << shown.At(10, 24);
    EXPECT_TRUE(near(shown.At(54, 24), 0x000000)) << std::hex << shown.At(54, 24);
}

TEST_F(PakEveryPicture, StrictRefusesTheShowThatWouldLeaveAPictureOut)
{
    Put("pics/a.bmp", SolidBmp(8, 8, 0xFF0000));
    Put("pics/empty.jpg", "");
    // a.bmp alone would make a valid show, so the refusal can only come from the other picture.
    // The warning naming it is still printed.
    const Outcome o = tool.Run({"create", "--show", P("pics"), P("show.pak"), "--strict"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("corvessa-pak: warning: leaving out empty.jpg: " + HaltsOnJpeg), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("corvessa-pak: 1 picture the saver cannot show; nothing written (--strict)\n"),
              std::string::npos)
        << o.err;
    EXPECT_FALSE(fs::exists(work.Path() / "show.pak"));
}

// Files given one by one go in as given; each slide of the list that would halt the show is
// named with the saver's message.
TEST_F(PakEveryPicture, AnExplicitListGoesInAsGivenWithAWarningForEachSlideThatWouldHalt)
{
    Put("a.bmp", SolidBmp(8, 8, 0xFF0000));
    Put("empty.jpg", "");
    // One slide that loads, one that is in the archive but does not load, and one that is not
    // given to the command at all.
    Put("list.dat", SlideList(3, {"a.bmp", "empty.jpg", "gone.bmp"}));
    const std::vector<std::string> args{"create", P("show.pak"), P("list.dat"), P("a.bmp"), P("empty.jpg")};
    const Outcome o = tool.Run(args);
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.err.find("corvessa-pak: warning: empty.jpg: does not load; the show halts here: \"JPEG error #"),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("corvessa-pak: warning: gone.bmp: missing; the show halts here: \"Cannot open file "
                         "c:\\sstemp\\gone.bmp.\"\n"),
              std::string::npos)
        << o.err;
    // One line for each of the two bad slides; a.bmp must cause none.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 2) << o.err;
    EXPECT_EQ(MemberNames(P("show.pak")), (std::vector<std::string>{"list.dat", "a.bmp", "empty.jpg"}));

    // The run above wrote this archive. It has to go first, or the last check could not tell
    // whether the strict run wrote one.
    fs::remove(work.Path() / "show.pak");
    std::vector<std::string> strict = args;
    strict.push_back("--strict");
    const Outcome refused = tool.Run(strict);
    EXPECT_EQ(refused.status, 1);
    // The missing slide counts as well as the one that does not load.
    EXPECT_NE(refused.err.find("corvessa-pak: 2 pictures the saver cannot show; nothing written (--strict)\n"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(work.Path() / "show.pak"));
}

TEST_F(PakEveryPicture, SubfoldersAreTakenOnlyWhenAskedAndNamedAfterTheirPaths)
{
    Put("pics/b.bmp", SolidBmp(8, 8, 0x0000FF));
    Put("pics/2023/Rome/a.bmp", SolidBmp(8, 8, 0xFF0000));
    Put("pics/2023/Rome/10.bmp", SolidBmp(8, 8, 0xFF0000));
    Put("pics/2023/Rome/9.bmp", SolidBmp(8, 8, 0xFF0000));
    // Has the very name that 2023/Rome/a.bmp is given when subfolders are taken, to force a clash.
    // In the flat run it meets no rival and keeps its name; in the deep run the picture from the
    // subfolder comes earlier and takes it.
    Put("pics/2023 - Rome - a.bmp", SolidBmp(8, 8, 0x00FF00));
    const Outcome flat = tool.Run({"create", "--show", P("pics"), P("flat.pak")});
    ASSERT_EQ(flat.status, 0) << flat.err;
    EXPECT_EQ(flat.err, "corvessa-pak: warning: leaving out 2023: skipped a folder (use --recursive)\n");
    EXPECT_EQ(MemberNames(P("flat.pak")), (std::vector<std::string>{"list.dat", "2023 - Rome - a.bmp", "b.bmp"}));

    const Outcome deep = tool.Run({"create", "--show", P("pics"), P("deep.pak"), "--recursive"});
    ASSERT_EQ(deep.status, 0) << deep.err;
    EXPECT_EQ(deep.err, "");
    // Natural order of the paths: 2023/ before "2023 - ...", 9 before 10; a name taken
    // already, by a picture earlier in the show, gets a number.
    EXPECT_EQ(MemberNames(P("deep.pak")),
              (std::vector<std::string>{"list.dat", "2023 - Rome - 9.bmp", "2023 - Rome - 10.bmp",
                                        "2023 - Rome - a.bmp", "2023 - Rome - a (2).bmp", "b.bmp"}));
}

}  // namespace
