// corvessa-pak's progress bar: one kind of line for every long command on a terminal, the
// whole job's share done, cleared before anything else is written; nothing without a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "tests/support/TestSupport.h"
#include "tests/tools/PakToolRunner.h"
#include "tests/tools/ShowFixtures.h"
#include "tests/tools/TerminalRun.h"
#include "tests/tools/ToolFolderTest.h"

using archive_test::Outcome;
using testing_support::WriteHostFile;
using namespace tools_test;
namespace fs = std::filesystem;

namespace {

struct Bar {
    std::string verb, name;
    int step = 0, steps = 0, percentage = 0;
};

// What a terminal went through: the bars drawn, and the text written after the bar was
// cleared, or with no bar on the line.
struct Screen {
    std::vector<Bar> bars;
    std::vector<std::string> text;
    std::string problem;  // a line that is neither, or a bar drawn wrong
    bool endsCleared = false;
};

// A bar's line, "VERB NAME   STEP/STEPS [###---] NN%", or nothing when the text is not one.
std::optional<Bar> ReadBar(const std::string& text, std::string& problem)
{
    const size_t open = text.rfind(" [");
    const size_t close = text.rfind("] ");
    if (open == std::string::npos || close == std::string::npos || close != open + 32 || !text.ends_with("%"))
        return std::nullopt;
    const std::string cells = text.substr(open + 2, 30);
    if (cells.find_first_not_of("#-") != std::string::npos) return std::nullopt;
    const std::string message = text.substr(0, open);
    const size_t countAt = message.find_last_of(' ') + 1;
    const size_t slash = message.find('/', countAt);
    const size_t nameEnd = message.find_last_not_of(' ', countAt - 1);
    const size_t verbEnd = message.find(' ');
    if (slash == std::string::npos || nameEnd == std::string::npos || verbEnd >= nameEnd) return std::nullopt;
    Bar bar;
    bar.verb = message.substr(0, verbEnd);
    bar.name = message.substr(verbEnd + 1, nameEnd - verbEnd);
    bar.step = std::stoi(message.substr(countAt, slash - countAt));
    bar.steps = std::stoi(message.substr(slash + 1));
    bar.percentage = std::stoi(text.substr(close + 2));
    const auto filled = static_cast<int>(std::count(cells.begin(), cells.end(), '#'));
    if (filled != bar.percentage * 30 / 100 && problem.empty()) problem = "bar and number differ: " + text;
    return bar;
}

Screen Read(const std::string& bytes)
{
    Screen screen;
    size_t at = 0;
    bool barShown = false;
    while (at < bytes.size()) {
        const size_t end = bytes.find('\r', at + 1);
        std::string chunk = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? bytes.size() : end;
        const bool returned = chunk.starts_with("\r");
        if (returned) chunk.erase(0, 1);
        if (chunk.starts_with("\033[K")) {
            chunk.erase(0, 3);
            barShown = false;
        }
        const std::optional<Bar> bar = returned ? ReadBar(chunk, screen.problem) : std::nullopt;
        if (bar) {
            screen.bars.push_back(*bar);
            barShown = true;
        } else if (!chunk.empty()) {
            if (barShown && screen.problem.empty()) screen.problem = "written over the bar: " + chunk;
            screen.text.push_back(chunk);
        }
    }
    screen.endsCleared = !barShown;
    return screen;
}

class PakProgress : public tools_test::ToolFolderTest {
protected:
    void SetUp() override
    {
        tools_test::ToolFolderTest::SetUp();
        // Large enough for the writer and the reader to report each picture in several parts.
        WriteHostFile(P("pics/a.bmp"), SolidBmp(700, 500, 0x336699));
        WriteHostFile(P("pics/b.gif"), SolidGif(60, 40, {{0xFF0000, 10}, {0x00FF00, 10}}));
        WriteHostFile(P("pics/c.bmp"), SolidBmp(500, 300, 0x996633));
    }
};

TEST_F(PakProgress, EveryLongCommandDrawsTheSameBarOnATerminalAndNothingElsewhere)
{
    const std::string tool_ = archive_test::ToolPath().string();
    const struct {
        std::vector<std::string> args;
        // Each verb in turn with its number of steps.
        std::vector<std::pair<std::string, int>> runs;
        std::vector<std::string> names;  // the names the bars go through, in order
    } cases[] = {
        // Each picture is made ready and loaded as the saver would before anything is packed.
        {{"create", "--show", P("pics"), P("show.pak")},
         {{"Preparing", 3}, {"Adding", 4}},
         {"a.bmp", "b.gif", "c.bmp", "list.dat", "a.bmp", "b.gif", "c.bmp"}},
        {{"extract", P("show.pak"), P("out")}, {{"Extracting", 4}}, {"list.dat", "a.bmp", "b.gif", "c.bmp"}},
        {{"test", P("show.pak")}, {{"Extracting", 4}}, {"list.dat", "a.bmp", "b.gif", "c.bmp"}},
        {{"check", P("show.pak")},
         {{"Extracting", 4}, {"Checking", 3}},
         {"list.dat", "a.bmp", "b.gif", "c.bmp", "a.bmp", "b.gif", "c.bmp"}},
        {{"render", P("show.pak"), "--screen", "320x200", "--out", P("look")},
         {{"Rendering", 4}},
         {"a.bmp", "b.gif", "c.bmp", "contact.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const TerminalOutcome run = RunOnTerminal(tool_, c.args);
        ASSERT_EQ(run.status, 0) << run.screen;
        const Screen screen = Read(run.screen);
        EXPECT_EQ(screen.problem, "");
        EXPECT_TRUE(screen.endsCleared) << run.screen;
        ASSERT_FALSE(screen.bars.empty()) << run.screen;
        std::vector<std::pair<std::string, int>> runs;
        std::vector<std::string> names;
        int last = -1;
        for (const Bar& bar : screen.bars) {
            if (runs.empty() || runs.back().first != bar.verb) {
                runs.push_back({bar.verb, bar.steps});
                last = -1;
            }
            EXPECT_EQ(bar.steps, runs.back().second) << bar.verb << " " << bar.name;
            EXPECT_GE(bar.percentage, last) << "the whole job's share never goes back: " << bar.name;
            last = bar.percentage;
            if (names.empty() || names.back() != bar.name || bar.step == 1) names.push_back(bar.name);
        }
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(names, c.names);
        std::string text;
        for (const std::string& part : screen.text) text += part;
        // Members report their parts; slides and the contact sheet are steps done whole.
        if (c.args[0] == "check") {
            EXPECT_TRUE(text.starts_with("interval 7 s, 3 slides\n")) << text;
        } else if (c.args[0] == "render") {
            EXPECT_EQ(text, "slide-001.png\ta.bmp\nslide-002.png\tb.gif\nslide-003.png\tc.bmp\ncontact.png\n");
        } else {
            EXPECT_EQ(screen.bars.back().percentage, 100);
        }
        if (c.args[0] == "test") {
            EXPECT_EQ(text, "ok\tlist.dat\nok\ta.bmp\nok\tb.gif\nok\tc.bmp\n4 members intact\n");
        }

        // Without a terminal the same command is silent on standard error.
        fs::remove_all(P("out"));
        fs::remove_all(P("look"));
        std::vector<std::string> again = c.args;
        if (c.args[0] == "create") again[3] = P("again.pak");
        const Outcome quiet = tool.Run(again);
        EXPECT_EQ(quiet.status, 0);
        EXPECT_EQ(quiet.err, "");
    }
}

}  // namespace
