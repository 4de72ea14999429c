// corvessa-pak create --show: a folder of pictures made into a show, run as its users run it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestSupport.h"
#include "tests/tools/PakToolRunner.h"
#include "tests/tools/ShowFixtures.h"
#include "tests/tools/ToolFolderTest.h"

using archive_test::Outcome;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;
namespace fs = std::filesystem;

namespace {

// Reads results back through the tool's own extract command, so these tests also depend on extract
// working.
class PakShow : public tools_test::ToolFolderTest {
protected:

    // The slide list the archive holds.
    std::string ListIn(const std::string& archive)
    {
        // Clears what an earlier call extracted. The new files stay in out afterwards, and the
        // first test compares them with the originals.
        fs::remove_all(work.Path() / "out");
        // EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a string.
        EXPECT_EQ(Run({"extract", archive, P("out")}).status, 0);
        return ReadHostFile(work.Path() / "out" / "list.dat");
    }
};

TEST_F(PakShow, PicturesGoInNameOrderAndEverythingElseIsLeftOutWithAWarning)
{
    // The names mix upper and lower case, numbers of different length, kinds the show cannot take
    // and two names that the list cannot hold.
    for (const char* name : {"10.jpg", "2.jpg", "a.Gif", "B9.BMP", "b10.jpg", "c.JPEG", "d.wmf", "e.EMF", "icon.ico",
                             "notes.txt", "x.png", "f:g.jpg", "cr\r.jpg"}) {
        const std::string sample = tools_test::SampleOfKind(name);
        // A kind without a sample gets its own name as content, so the file is never empty.
        Put(std::string("pics/") + name, sample.empty() ? name : sample);
    }
    // A folder with a picture's extension must be passed over as a folder, not opened as a
    // picture.
    fs::create_directories(work.Path() / "pics" / "sub.jpg");
    const Outcome o = Run({"create", "--show", P("pics"), P("show.pak")});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "");
    // Warnings come in name order and leave the status at 0. notes.txt is turned away by its kind,
    // while x.png gets as far as a failed read. The carriage return is printed as \x0d, so it
    // cannot break up the message.
    EXPECT_EQ(o.err,
              "corvessa-pak: warning: leaving out cr\\x0d.jpg: the slide list cannot name it: a carriage return ends a line\n"
              "corvessa-pak: warning: leaving out f:g.jpg: the slide list cannot name it: the saver takes only what "
              "follows a \"\\\" or \":\"\n"
              "corvessa-pak: warning: leaving out notes.txt: not a kind of picture the saver shows\n"
              "corvessa-pak: warning: leaving out sub.jpg: skipped a folder (use --recursive)\n"
              "corvessa-pak: warning: leaving out x.png: libvips cannot read it: VipsForeignLoad: buffer is not in a "
              "known format\n");
    // Numbers count by value and case is ignored: 2 comes before 10, and B9 before b10, which
    // needs both rules at once.
    const std::vector<std::string> order{"2.jpg", "10.jpg", "a.Gif", "B9.BMP", "b10.jpg", "c.JPEG", "d.wmf", "e.EMF",
                                         "icon.ico"};
    // The list is the first member, and the pictures follow in the order in which it names them.
    std::vector<std::string> members{"list.dat"};
    members.insert(members.end(), order.begin(), order.end());
    EXPECT_EQ(MemberNames(P("show.pak")), members);
    EXPECT_EQ(ListIn(P("show.pak")), tools_test::SlideList(7, order));
    // Pictures are packed byte for byte; out still holds what ListIn extracted just above.
    for (const std::string& name : order)
        EXPECT_EQ(ReadHostFile(work.Path() / "out" / name), ReadHostFile(work.Path() / "pics" / name)) << name;
}

TEST_F(PakShow, TheIntervalIsTheSaversOwnUnlessGiven)
{
    Put("pics/a.bmp", tools_test::SolidBmp(8, 8, 0x123456));
    // The largest value, 4294967 seconds, is 4294967000 milliseconds, the last whole second that
    // fits in 32 unsigned bits; one more second would not.
    const struct {
        std::vector<std::string> options;
        int seconds;
    } cases[] = {{{}, 7}, {{"--interval", "5"}, 5}, {{"--interval=120"}, 120}, {{"--interval", "4294967"}, 4294967}};
    for (const auto& c : cases) {
        // Here the archive comes before --show and the interval last, so options may follow
        // operands. Every case writes the same show.pak, so create must also replace an existing
        // archive.
        std::vector<std::string> args{"create", P("show.pak"), "--show", P("pics")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(Run(args).status, 0) << c.seconds;
        EXPECT_EQ(ListIn(P("show.pak")), tools_test::SlideList(c.seconds, {"a.bmp"}));
    }
    const std::string refusal = "corvessa-pak: --interval needs a whole number of seconds from 1 to 4294967 (see "
                                "corvessa-pak --help)\n";
    // Just below and just above the range, a negative number, a number with a unit and an empty
    // value all get the same refusal.
    for (const char* bad : {"0", "-5", "4294968", "7s", ""})
        EXPECT_EQ(Run({"create", "--show", P("pics"), P("bad.pak"), "--interval", bad}).err, refusal) << bad;
    EXPECT_EQ(Run({"create", P("bad.pak"), P("pics/a.bmp"), "--interval", "5"}).err,
              "corvessa-pak: --interval needs --show (see corvessa-pak --help)\n");
    EXPECT_EQ(Run({"create", "--show", P("pics"), P("bad.pak"), P("pics/a.bmp")}).err,
              "corvessa-pak: wrong number of operands for create (see corvessa-pak --help)\n");
    // None of the refused commands above may leave an archive behind.
    EXPECT_FALSE(fs::exists(work.Path() / "bad.pak"));
}

TEST_F(PakShow, AFolderWithItsOwnListIsPackedWithItAsItIs)
{
    // The list's name is in mixed case, its order is not name order, and bytes follow the 0x1A;
    // all of that must survive. The space after \x1a also ends the hex escape.
    const std::string own = "3\r\nb.bmp\r\na.bmp\r\n\x1a trailing words";
    Put("pics/List.DAT", own);
    Put("pics/a.bmp", tools_test::SolidBmp(8, 8, 0xAA0000));
    Put("pics/b.bmp", tools_test::SolidBmp(8, 8, 0x0000BB));
    const Outcome o = Run({"create", "--show", P("pics"), P("show.pak")});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "corvessa-pak: warning: packing " + P("pics/List.DAT") +
                         " as it is; corvessa-pak check tells what the show will do\n");
    // Members are in name order even though the list shows b.bmp first.
    EXPECT_EQ(MemberNames(P("show.pak")), (std::vector<std::string>{"List.DAT", "a.bmp", "b.bmp"}));
    // ListIn will not do here: it reads list.dat, and the extracted file keeps the spelling
    // List.DAT.
    fs::remove_all(work.Path() / "out");
    ASSERT_EQ(Run({"extract", P("show.pak"), P("out")}).status, 0);
    EXPECT_EQ(ReadHostFile(work.Path() / "out" / "List.DAT"), own);

    // An interval could only be honoured by changing the folder's own list, so the two together
    // are an error.
    const Outcome refused = Run({"create", "--show", P("pics"), P("other.pak"), "--interval", "4"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "corvessa-pak: " + P("pics") +
                               " holds its own List.DAT; leave out --interval to pack it as it is, or move it away\n");
    EXPECT_FALSE(fs::exists(work.Path() / "other.pak"));
}

TEST_F(PakShow, AFolderWithoutPicturesIsRefused)
{
    Put("pics/readme.txt");
    const Outcome o = Run({"create", "--show", P("pics"), P("show.pak")});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "corvessa-pak: warning: leaving out readme.txt: not a kind of picture the saver shows\n"
                     "corvessa-pak: " + P("pics") + " holds no picture the saver shows\n");
    // A missing folder fails too, and the check below covers both commands because they name the
    // same archive.
    EXPECT_EQ(Run({"create", "--show", P("missing"), P("show.pak")}).status, 1);
    EXPECT_FALSE(fs::exists(work.Path() / "show.pak"));
}

TEST_F(PakShow, AShowMadeFromAFolderChecksClean)
{
    Put("pics/one.bmp", tools_test::SolidBmp(64, 48, 0xFF0000));
    Put("pics/two.gif", tools_test::SolidGif(32, 32, {{0x00FF00, 10}}));
    ASSERT_EQ(Run({"create", "--show", P("pics"), P("show.pak"), "--interval", "3"}).status, 0);
    const Outcome checked = Run({"check", P("show.pak"), "--json"});
    EXPECT_EQ(checked.status, 0) << checked.out;
    // The 3 seconds are reported as 3000 milliseconds; the closing brace in the pattern keeps
    // 30000 from matching.
    EXPECT_NE(checked.out.find("\"intervalMs\": 3000}"), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("\"unused\": [], \"errors\": 0, \"warnings\": 0}"), std::string::npos) << checked.out;
}

}  // namespace
