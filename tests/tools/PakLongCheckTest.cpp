// corvessa-pak check on a long show: each picture the list names is loaded once however often
// it is named, and the progress line is drawn now and then rather than once a slide. check and
// render, ended by a signal, take their temporary folders with them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <thread>
#include <typeinfo>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/graphics/Picture.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/PakToolRunner.h"
#include "tests/tools/PhotoFixtures.h"
#include "tests/tools/ShowFixtures.h"
#include "tests/tools/TerminalRun.h"
#include "tools/corvessa-pak/CheckReport.h"
#include "tools/corvessa-pak/ProgressBar.h"
#include "tools/corvessa-pak/ShowCheck.h"

using testing_support::WriteHostFile;
using namespace tools_test;
namespace fs = std::filesystem;

namespace {

// Pictures loaded through TPicture while an object of this class lives, by file extension.
class TDecodeCount {
public:
    TDecodeCount()
    {
        TPicture::RegisterFileFormat("bmp", [] { return std::make_unique<TCounted<TBitmap>>(); });
        TPicture::RegisterFileFormat("jpg", [] { return std::make_unique<TCounted<TJPEGImage>>(); });
        Counts().clear();
    }
    ~TDecodeCount()
    {
        TPicture::RegisterFileFormat("bmp", [] { return std::make_unique<TBitmap>(); });
        TPicture::RegisterFileFormat("jpg", [] { return std::make_unique<TJPEGImage>(); });
    }
    static int Total()
    {
        int total = 0;
        for (const auto& [kind, count] : Counts()) total += count;
        return total;
    }

private:
    template <class G>
    class TCounted : public G {
    public:
        void LoadFromStream(TStream& stream) override
        {
            ++Counts()[typeid(G).name()];
            G::LoadFromStream(stream);
        }
    };
    static std::map<std::string, int>& Counts()
    {
        static std::map<std::string, int> counts;
        return counts;
    }
};

// The lines, over and over, to count lines in all.
std::vector<std::string> Repeated(const std::vector<std::string>& lines, size_t count)
{
    std::vector<std::string> all;
    for (size_t i = 0; i < count; ++i) all.push_back(lines[i % lines.size()]);
    return all;
}

// A slide as check describes it, whatever its number.
std::string Described(corvessa_pak::TSlideReport slide)
{
    slide.Number = 1;
    corvessa_pak::TCheckReport report;
    report.Slides.push_back(std::move(slide));
    std::ostringstream text;
    corvessa_pak::WriteCheckJson(report, text);
    return text.str();
}

struct LongShow {
    const char* what;
    Members pictures;
    std::vector<std::string> lines;  // named over and over
    int decodes;                     // pictures loaded in all
    int status;                      // of check
};

std::vector<LongShow> LongShows()
{
    const std::string jpeg = EncodeJpeg(Quarters(16, 16), 90, 2);
    return {
        {"three pictures", {{"a.bmp", SolidBmp(8, 8, 0xFF0000)}, {"b.bmp", SolidBmp(9, 9, 0x00FF00)}, {"c.jpg", jpeg}},
         {"a.bmp", "b.bmp", "c.jpg"}, 3, 0},
        {"a picture and a missing one", {{"a.bmp", SolidBmp(8, 8, 0xFF0000)}}, {"a.bmp", "gone.bmp"}, 1, 1},
        {"a picture and a missing GIF, no GIF found", {{"a.bmp", SolidBmp(8, 8, 0xFF0000)}}, {"a.bmp", "gone.gif"}, 1,
         0},
    };
}

class PakLongCheck : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::is_regular_file(archive_test::ToolPath())) << "build corvessa-pak";
    }

    fs::path PutShow(const std::string& name, const Members& pictures, const std::vector<std::string>& lines)
    {
        Members members{{"list.dat", SlideList(7, lines)}};
        members.insert(members.end(), pictures.begin(), pictures.end());
        WriteHostFile(work.Path() / name, Archive(members));
        return work.Path() / name;
    }

    testing_support::TempDir work;
};

// In this process, with the pictures' loads counted: a list that names a few pictures a
// hundred thousand times loads each once, and says of each slide what it says of the
// picture named once.
TEST_F(PakLongCheck, EachPictureIsLoadedOnce)
{
    for (const LongShow& show : LongShows()) {
        SCOPED_TRACE(show.what);
        corvessa_pak::TProgressBar bar;
        const corvessa_pak::TCheckReport once =
            corvessa_pak::CheckShow(PutShow("once.pak", show.pictures, show.lines), bar);
        ASSERT_EQ(once.Slides.size(), show.lines.size());
        std::map<std::string, std::string> described;
        for (const corvessa_pak::TSlideReport& slide : once.Slides) described[slide.Path] = Described(slide);

        const TDecodeCount decodes;
        const corvessa_pak::TCheckReport many =
            corvessa_pak::CheckShow(PutShow("many.pak", show.pictures, Repeated(show.lines, 100000)), bar);
        EXPECT_EQ(TDecodeCount::Total(), show.decodes);
        ASSERT_EQ(many.Slides.size(), 100000u);
        for (size_t i = 0; i < many.Slides.size(); ++i) {
            EXPECT_EQ(many.Slides[i].Number, static_cast<int>(i + 1));
            if (Described(many.Slides[i]) != described[many.Slides[i].Path]) {
                ADD_FAILURE() << "slide " << i + 1 << ": " << Described(many.Slides[i]) << "\nonce: "
                              << described[many.Slides[i].Path];
                break;
            }
        }
    }
}

// As its users run it, on a terminal: the run goes through, and the progress line is drawn
// now and then, not once a slide.
TEST_F(PakLongCheck, AHundredThousandLinesGoThroughWithAProgressLine)
{
    for (const LongShow& show : LongShows()) {
        SCOPED_TRACE(show.what);
        const fs::path archive = PutShow("many.pak", show.pictures, Repeated(show.lines, 100000));
        const TerminalOutcome run = RunOnTerminal(archive_test::ToolPath().string(), {"check", archive.string()});
        EXPECT_EQ(run.status, show.status);
        EXPECT_TRUE(run.screen.find("interval 7 s, 100000 slides\n") != std::string::npos);
        size_t bars = 0;
        for (size_t at = 0; (at = run.screen.find("\rChecking ", at)) != std::string::npos; ++at) ++bars;
        EXPECT_GE(bars, 1u);
        EXPECT_LE(bars, 1000u);
        EXPECT_TRUE(run.screen.ends_with(" warnings\n") || run.screen.ends_with("no problems found\n"));
    }
}

// The tool, started as a child with its temporary folders in a folder of the test's own.
// With stuckTerminal, its standard error is a terminal that nobody reads: once the
// terminal's buffer is full, drawing the progress line holds the tool where it stands.
class TChild {
public:
    TChild(const std::vector<std::string>& args, const fs::path& temp, bool stuckTerminal = false)
    {
        if (stuckTerminal) {
            FTerminal = posix_openpt(O_RDWR | O_NOCTTY);
            if (FTerminal < 0 || grantpt(FTerminal) != 0 || unlockpt(FTerminal) != 0) ADD_FAILURE() << "no terminal";
        }
        const std::string terminalName = FTerminal >= 0 ? ptsname(FTerminal) : "";
        std::vector<std::string> words{archive_test::ToolPath().string()};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        std::string tmpdir = "TMPDIR=" + temp.string();
        std::vector<char*> env{tmpdir.data(), nullptr};
        FPid = fork();
        if (FPid == 0) {
            // As a shell starts it: the signals to their own actions, none blocked.
            for (const int number : {SIGTERM, SIGINT, SIGHUP}) std::signal(number, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            const int quiet = open("/dev/null", O_RDWR);
            dup2(quiet, 0);
            dup2(quiet, 1);
            dup2(terminalName.empty() ? quiet : open(terminalName.c_str(), O_RDWR | O_NOCTTY), 2);
            execve(argv[0], argv.data(), env.data());
            _exit(127);
        }
    }
    ~TChild()
    {
        if (FPid > 0 && !FWaited) {
            kill(FPid, SIGKILL);
            waitpid(FPid, nullptr, 0);
        }
        if (FTerminal >= 0) close(FTerminal);
    }
    pid_t Pid() const { return FPid; }
    int Wait()
    {
        int status = 0;
        waitpid(FPid, &status, 0);
        FWaited = true;
        return status;
    }

private:
    pid_t FPid = -1;
    bool FWaited = false;
    int FTerminal = -1;
};

// Waits until ready says yes, for a minute at most.
bool Within(const std::function<bool()>& ready)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The only folder in temp, or nothing.
fs::path TheFolderIn(const fs::path& temp)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp, error)) return entry.path();
    return {};
}

// check is held drawing its progress on a terminal nobody reads, going through a show of many
// slides it has unpacked; render is held writing its first slide into a pipe nobody reads,
// the show unpacked.
TEST_F(PakLongCheck, ASignalLeavesNoTemporaryFolder)
{
    std::vector<std::string> missing;
    for (int i = 0; i < 20000; ++i) missing.push_back("missing-" + std::to_string(i) + ".bmp");
    const fs::path many = PutShow("many.pak", {{"a.bmp", SolidBmp(8, 8, 0xFF0000)}}, missing);
    const fs::path show = PutShow("show.pak", {{"a.bmp", SolidBmp(8, 8, 0xFF0000)}}, {"a.bmp"});
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* held;  // found in the temporary folder once the tool is held
        bool stuckTerminal;
    } commands[] = {
        {"check", {"check", many.string()}, "drives/c/sstemp/list.dat", true},
        {"render", {"render", show.string(), "--screen", "64x48", "--out", (work.Path() / "look").string()},
         "drives/c/sstemp/a.bmp", false},
    };
    fs::create_directories(work.Path() / "look");
    ASSERT_EQ(mkfifo((work.Path() / "look" / "slide-001.png").c_str(), 0644), 0);
    for (const auto& command : commands) {
        for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(command.what) + ", signal " + std::to_string(number));
            const fs::path temp = work.Path() / ("temp-" + std::string(command.what) + "-" + std::to_string(number));
            fs::create_directories(temp);
            TChild child(command.args, temp, command.stuckTerminal);
            ASSERT_TRUE(Within([&] {
                const fs::path folder = TheFolderIn(temp);
                std::error_code error;
                return !folder.empty() &&
                       fs::symlink_status(folder / command.held, error).type() != fs::file_type::not_found;
            })) << "the tool never got that far";
            kill(child.Pid(), number);
            const int status = child.Wait();
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << "status " << status;
            EXPECT_EQ(TheFolderIn(temp), fs::path());
        }
    }
}

}  // namespace
