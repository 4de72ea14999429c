// Reading the slide list file into the slide timer and the slide path list.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/StringList.h"
#include "platform/files/FileStream.h"
#include "platform/files/HostPath.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "shell/SlideList.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/support/TestSupport.h"

using testing_support::ScopedDrives;

namespace {

using Paths = std::vector<std::string>;

struct SlideListCase {
    const char* what;
    // An absent value and an empty string are different cases: the first writes no file, the
    // second writes a file of no bytes. Both end in the error box.
    std::optional<std::string> content;  // none: no file at all
    // The seconds from the first line times 1000, kept in 32 unsigned bits. For -1 that is
    // 4294967296 - 1000 = 4294966296, and for 4294968 it is 4294968000 - 4294967296 = 704. After a
    // failed read it is the 7000 set beforehand.
    uint32_t interval;                   // milliseconds afterwards
    // What follows the last backslash or colon of a line is kept and put behind c:\sstemp\, so
    // d:\pics\x.jpg becomes c:\sstemp\x.jpg. A line that is empty or ends in a backslash leaves
    // the bare folder.
    Paths paths;
    bool message;
};

// What CTest shows for a case: its description rather than its bytes.
void PrintTo(const SlideListCase& c, std::ostream* os) { *os << c.what; }

// The explicit length makes the string take exactly n bytes, without looking for a terminating
// zero.
std::string S(const char* bytes, size_t n) { return std::string(bytes, n); }

class SlideListFile : public testing::TestWithParam<SlideListCase> {
protected:
    ScopedDrives drives;
    THeadlessSession app;
};

// A plain vector lets one comparison check the number of paths, their order and their text.
Paths Contents(const TStrings& list)
{
    Paths result;
    for (int i = 0; i < list.Count(); ++i) result.push_back(list.Strings(i));
    return result;
}

}  // namespace

TEST_P(SlideListFile, ReadsIntervalAndPathsOrReportsTheFailure)
{
    const SlideListCase& c = GetParam();
    if (c.content) testing_support::WriteHostFile(HostPath("c:\\sstemp\\list.dat"), *c.content);
    Application->SetTitle("SCRNSAVE Corvessa");
    TTimer timer(nullptr);
    // No successful row in the table yields 7000, so finding it afterwards shows that the loader
    // left the timer alone.
    timer.SetInterval(7000);
    TStringList slides;
    LoadSlideList(timer, slides);
    EXPECT_EQ(timer.Interval(), c.interval) << c.what;
    EXPECT_EQ(Contents(slides), c.paths) << c.what;
    // This is an assertion because front() below needs at least one box.
    ASSERT_EQ(app.Backend().MessageBoxes().size(), c.message ? 1u : 0u) << c.what;
    if (c.message) {
        const auto& box = app.Backend().MessageBoxes().front();
        EXPECT_EQ(box.Text, "Errore nell' apertura del file list.dat");
        EXPECT_EQ(box.Caption, "SCRNSAVE Corvessa");
        EXPECT_EQ(box.Flags, MB_OK) << "one OK button and no icon";
        // For a centred box, left plus right equals the screen width of 800. An odd width cannot
        // be centred exactly and may be off by one.
        EXPECT_LE(std::abs(box.Bounds.Left + box.Bounds.Right - 800), 1) << "centred";
        EXPECT_LE(std::abs(box.Bounds.Top + box.Bounds.Bottom - 600), 1) << "centred";
    }
}

// CR ends a line and LF is skipped only right after it, so "5\na.jpg\nb.GIF\n" is one line and no
// number, while the line feed after a lone 9 passes as a blank. A closing CR LF adds no empty
// slide. Numbers must fit 32 bits: 2147483648 fails, but the eight-digit pattern $FFFFFFFF is read
// as -1. The Ctrl-Z literal is split in two because the c of c.jpg would otherwise be read as part
// of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Files, SlideListFile,
    testing::Values(
        SlideListCase{"CR LF line ends", "5\r\na.jpg\r\nb.GIF\r\n", 5000, {"c:\\sstemp\\a.jpg", "c:\\sstemp\\b.GIF"}, false},
        SlideListCase{"CR alone ends a line", "5\ra.jpg\rb.GIF", 5000, {"c:\\sstemp\\a.jpg", "c:\\sstemp\\b.GIF"}, false},
        SlideListCase{"LF alone is an ordinary character", "5\na.jpg\nb.GIF\n", 7000, {}, true},
        SlideListCase{"a lone 9 and a line feed", "9\n", 9000, {}, false},
        SlideListCase{"Ctrl-Z ends the file", S("5\r\na.jpg\r\nb.gif\x1A" "c.jpg\r\n", 21), 5000,
                      {"c:\\sstemp\\a.jpg", "c:\\sstemp\\b.gif"}, false},
        SlideListCase{"Ctrl-Z right after a line end", S("5\r\na.jpg\r\n\x1A\r\nb.jpg", 16), 5000, {"c:\\sstemp\\a.jpg"}, false},
        SlideListCase{"blanks around the interval", " \t12 \r\n", 12000, {}, false},
        SlideListCase{"plus sign", "+3\r\n", 3000, {}, false},
        SlideListCase{"dollar hex", "$A\r\n", 10000, {}, false},
        SlideListCase{"0x hex", "0x10\r\n", 16000, {}, false},
        SlideListCase{"hex pattern for -1", "$FFFFFFFF\r\n", 4294966296u, {}, false},
        SlideListCase{"negative seconds", "-1\r\n", 4294966296u, {}, false},
        SlideListCase{"above 4294967 seconds wraps", "4294968\r\n", 704, {}, false},
        SlideListCase{"zero", "0\r\na.jpg\r\n", 0, {"c:\\sstemp\\a.jpg"}, false},
        SlideListCase{"3s is not a number", "3s\r\na.jpg\r\n", 7000, {}, true},
        SlideListCase{"3.5 is not a number", "3.5\r\na.jpg\r\n", 7000, {}, true},
        SlideListCase{"empty first line", "\r\na.jpg\r\n", 7000, {}, true},
        SlideListCase{"too large", "2147483648\r\n", 7000, {}, true},
        SlideListCase{"nine hex digits", "$1FFFFFFFF\r\n", 7000, {}, true},
        SlideListCase{"empty file", "", 7000, {}, true},
        SlideListCase{"missing file", std::nullopt, 7000, {}, true},
        SlideListCase{"interval only", "5", 5000, {}, false},
        SlideListCase{"empty slide lines", "5\r\n\r\na.jpg\r\n\r\n", 5000,
                      {"c:\\sstemp\\", "c:\\sstemp\\a.jpg", "c:\\sstemp\\"}, false},
        SlideListCase{"folders and drives", "5\r\nd:\\pics\\x.jpg\r\nsub\\y.gif\r\nd:z.bmp\r\nends\\\r\n", 5000,
                      {"c:\\sstemp\\x.jpg", "c:\\sstemp\\y.gif", "c:\\sstemp\\z.bmp", "c:\\sstemp\\"}, false},
        SlideListCase{"blanks in names stay", "5\r\n a.jpg \r\n", 5000, {"c:\\sstemp\\ a.jpg "}, false}),
    [](const auto& info) { return testing_support::CaseName(info.index, info.param.what); });

TEST(SlideListSharing, AFileOpenForWritingElsewhereIsReportedAndNotRead)
{
    ScopedDrives drives;
    THeadlessSession app;
    testing_support::WriteHostFile(HostPath("c:\\sstemp\\list.dat"), "5\r\na.jpg\r\n");
    // The writer itself denies nothing to others and stays open during the load. The refusal
    // therefore comes from the way LoadSlideList opens the file, which does not put up with a
    // writer.
    TFileStream writer("c:\\sstemp\\list.dat", fmOpenReadWrite | fmShareDenyNone);
    TTimer timer(nullptr);
    timer.SetInterval(7000);
    TStringList slides;
    LoadSlideList(timer, slides);
    EXPECT_EQ(timer.Interval(), 7000u);
    EXPECT_EQ(slides.Count(), 0);
    EXPECT_EQ(app.Backend().MessageBoxes().size(), 1u);
}

TEST(SlideListSize, LongListsAndLongLinesAreReadWhole)
{
    ScopedDrives drives;
    THeadlessSession app;
    std::string content = "1\r\n";
    // The first name alone is 1048576 letters long, so a fixed line buffer of ordinary size would
    // cut it.
    const std::string longName(1 << 20, 'n');
    content += longName + ".jpg\r\n";
    for (int i = 0; i < 50000; ++i) content += "pic" + std::to_string(i) + ".jpg\r\n";
    testing_support::WriteHostFile(HostPath("c:\\sstemp\\list.dat"), content);
    TTimer timer(nullptr);
    TStringList slides;
    LoadSlideList(timer, slides);
    // One long name and 50000 short ones make 50001 entries, so the last index is 50000 and holds
    // pic49999. The assertion guards the indexed reads below.
    ASSERT_EQ(slides.Count(), 50001);
    EXPECT_EQ(slides.Strings(0), "c:\\sstemp\\" + longName + ".jpg");
    EXPECT_EQ(slides.Strings(50000), "c:\\sstemp\\pic49999.jpg");
    EXPECT_TRUE(app.Backend().MessageBoxes().empty());
}
