// The saver's answer to a request from outside to end it (a signal): a show ends through
// EndShow as a key press ends it, the about window closes, and the exit status tells a
// daemon's SIGTERM from a user's interrupt.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/files/CommandLine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "shell/FrmInfo.h"
#include "shell/Program.h"
#include "shell/SaverForm.h"
#include "tests/archive/ArchiveBuilder.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/support/TestSupport.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

TInputEvent TerminateRequest(int signal)
{
    TInputEvent e;
    e.Kind = TInputEvent::TerminateRequest;
    e.SignalNumber = signal;
    return e;
}

// The cursor's display count belongs to the process, and other tests may leave it anywhere;
// a program starts with 0, the cursor shown.
void ResetCursorCount()
{
    while (ShowCursor(false) >= 0) {
    }
    while (ShowCursor(true) < 0) {
    }
}

// The saver beside an archive of its own, with c: in a fresh folder.
class SaverProgram : public testing::Test {
protected:
    SaverProgram()
    {
        ResetCursorCount();
        WriteArchive("7\r\n");
        SetProgramPath((programDir.Path() / "corvessa").string());
        ResetSaverModule();
        Application->SetTitle("SCRNSAVE Corvessa");
        app.Backend().SetTimeLimit(10s);
    }
    ~SaverProgram() override
    {
        ResetCursorCount();
        ResetSaverModule();
        FrmInfo = nullptr;
        SetProgramPath("");
        const char* const alone[] = {"corvessa"};
        SetCommandLine(1, alone);
    }

    // The slide list, and a file beside it that the show never opens.
    void WriteArchive(const std::string& list)
    {
        archive_test::ArchiveBuilder builder;
        builder.AddStored("list.dat", list);
        builder.AddStored("notes.txt", "kept");
        testing_support::WriteHostFile(programDir.Path() / "corvessa.pak", builder.Build());
    }
    fs::path Cache() const { return drives.Root() / "c" / "sstemp"; }
    void StartShow()
    {
        AnswerTerminateRequests(TRunMode::Saver);
        Application->CreateForm(SaverForm);
        app.ProcessMessages();
    }

    testing_support::ScopedDrives drives;
    testing_support::TempDir programDir;
    THeadlessSession app;
};

}  // namespace

TEST_F(SaverProgram, ATerminateRequestDuringTheShowEndsItAsAKeyPressDoes)
{
    StartShow();
    ASSERT_FALSE(app.Backend().CursorVisible());
    const HWND window = SaverForm->Handle();
    const int hiddenCount = ShowCursor(true) - 1;
    ShowCursor(false);
    app.Backend().PostInput(TerminateRequest(SIGTERM));
    Application->Run();
    EXPECT_TRUE(app.Backend().CursorVisible());
    EXPECT_EQ(ShowCursor(true) - 1, hiddenCount + 1) << "one step up, undoing the show's step down";
    ShowCursor(false);
    EXPECT_EQ(SaverForm->ComponentCount(), 0) << "the parts are released";
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(testing_support::ReadHostFile(Cache() / "notes.txt"), "kept") << "the unpacked files stay";
}

TEST_F(SaverProgram, ATerminateRequestWhileAnErrorBoxHaltsTheShowEndsIt)
{
    // A missing GIF slide is passed over in silence; the second slide's extension is refused.
    WriteArchive("3\r\nmissing.gif\r\nb.png\r\n");
    app.Backend().UseManualClock();
    StartShow();
    app.Backend().Answerer = [&](const TMessageBoxRecord&) {
        app.Backend().PostInput(TerminateRequest(SIGTERM));
        return 0;  // the box stays up unless the request ends the show
    };
    app.Backend().AdvanceClock(3000ms);
    Application->Run();
    ASSERT_EQ(app.Backend().MessageBoxes().size(), 1u);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(app.Backend().CursorVisible());
    EXPECT_EQ(SaverForm->ComponentCount(), 0);
}

namespace {

struct RunCase {
    const char* mode;
    int signal;
    int status;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.mode << " signal " << c.signal; }

class RunEndedBySignal : public SaverProgram, public testing::WithParamInterface<RunCase> {};

}  // namespace

TEST_P(RunEndedBySignal, EndsTheRunWithTheSignalsStatus)
{
    const char* const argv[] = {"corvessa", GetParam().mode};
    SetCommandLine(2, argv);
    bool asked = false;
    bool cursorHiddenWhenAsked = false;
    app.Backend().OnIdle = [&] {
        if (asked) return;
        asked = true;
        cursorHiddenWhenAsked = !app.Backend().CursorVisible();
        app.Backend().PostInput(TerminateRequest(GetParam().signal));
    };
    const int status = RunProgram();
    app.Backend().OnIdle = nullptr;
    ASSERT_TRUE(asked);
    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(cursorHiddenWhenAsked, std::string(GetParam().mode) == "/s");
    EXPECT_TRUE(app.Backend().CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(Signals, RunEndedBySignal,
                         testing::Values(RunCase{"/s", SIGTERM, 0}, RunCase{"/s", SIGINT, 130},
                                         RunCase{"/s", SIGHUP, 129}, RunCase{"/s", 0, 0},
                                         RunCase{"/c", SIGTERM, 0}, RunCase{"/c", SIGINT, 130},
                                         RunCase{"/c", SIGHUP, 129}),
                         [](const auto& info) {
                             return testing_support::CaseName(
                                 info.index, std::string(info.param.mode) + " " + std::to_string(info.param.signal));
                         });

TEST(ExitStatus, SIGTERMAndNoSignalAreANormalEndOtherSignalsGive128PlusTheirNumber)
{
    const std::pair<std::optional<int>, int> cases[] = {
        {std::nullopt, 0}, {0, 0}, {SIGTERM, 0}, {SIGINT, 130}, {SIGHUP, 129}, {SIGQUIT, 131},
    };
    for (const auto& [signal, status] : cases)
        EXPECT_EQ(ExitStatusFor(signal), status) << (signal ? std::to_string(*signal) : "none");
}
