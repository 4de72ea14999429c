// The saver window: its place, the input that ends the show and the mouse-move rule.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/files/CommandLine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "shell/SaverForm.h"
#include "tests/archive/ArchiveBuilder.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/support/TestSupport.h"


namespace {

// The window with no slide to show: beside the program lies an archive whose slide list
// names none, so the screen holds only the logo at its bottom.
class SaverWindow : public testing::Test {
protected:
    // The archive and the program path must be in place before CreateForm, because creating the
    // form unpacks the archive found beside the program. The handle is fetched after the messages
    // have been handled, when the window has been shown.
    void SetUp() override
    {
        archive_test::ArchiveBuilder builder;
        // The list holds an interval of 7 seconds and no names, so it loads without an error box
        // and no slide covers the black window.
        builder.AddStored("list.dat", "7\r\n");
        testing_support::WriteHostFile(programDir.Path() / "corvessa.pak", builder.Build());
        SetProgramPath((programDir.Path() / "corvessa").string());
        ResetSaverModule();
        Application->SetTitle("SCRNSAVE Corvessa");
        Application->CreateForm(SaverForm);
        app.ProcessMessages();
        window = SaverForm->Handle();
    }
    // GoogleTest calls this before the fixture's members are destroyed, so the module is reset
    // while the session and the folders still exist.
    void TearDown() override
    {
        ResetSaverModule();
        SetProgramPath("");
    }

    bool Ended() const { return Application->Terminated(); }

    // Members are destroyed in reverse order: the session goes first, then the program's folder
    // and the drives it used.
    testing_support::ScopedDrives drives;
    testing_support::TempDir programDir;
    THeadlessSession app;
    HWND window = nullptr;
};

}  // namespace

TEST_F(SaverWindow, CoversTheScreenInBlackAboveOtherWindowsWithTheCursorHidden)
{
    EXPECT_EQ(GetWindowBounds(window), Rect(0, 0, 800, 600)) << "the stored place and size are overridden";
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(window->Params.Topmost);
    EXPECT_EQ(window->Params.Frame, TWindowFrame::None);
    EXPECT_FALSE(app.Backend().CursorVisible());
    // The samples are spaced 37 rows and 41 columns apart. The last sampled row is 14 * 37 = 518,
    // directly above the logo.
    auto screen = app.Backend().Screenshot();
    // Black everywhere above the logo, which lies at (271, 519).
    for (int y = 0; y < 519; y += 37)
        for (int x = 0; x < 800; x += 41) ASSERT_EQ(screen->Pixels32(y)[x], 0u) << x << "," << y;
}

struct MouseCase {
    std::vector<std::pair<int, int>> moves;
    bool ends;
    std::pair<int, int> saved;  // the recorded position afterwards
};

void PrintTo(const MouseCase& c, std::ostream* os)
{
    for (auto [x, y] : c.moves) *os << '(' << x << ',' << y << ')';
}

class MouseMoveRule : public SaverWindow, public testing::WithParamInterface<MouseCase> {};

// The handler is called directly, without the message queue, so one entry in the table is exactly
// one report.
TEST_P(MouseMoveRule, RecordsForgetsOrEndsTheShow)
{
    for (auto [x, y] : GetParam().moves) SaverForm->FormMouseMove(SaverForm, 0, x, y);
    EXPECT_EQ(Ended(), GetParam().ends);
    EXPECT_EQ(std::make_pair(SavedMouseX, SavedMouseY), GetParam().saved);
}

// A saved position of (0, 0) stands for nothing recorded. A report is then recorded, an equal one
// resets the position to (0, 0), and a different one ends the show and leaves the saved position
// alone. Three reports of (100, 100) therefore record, forget and record again, and in the fourth
// case (5, 5) is merely recorded after (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Reports, MouseMoveRule,
    testing::Values(MouseCase{{{100, 100}, {100, 100}, {100, 100}}, false, {100, 100}},
                    MouseCase{{{100, 100}, {100, 100}}, false, {0, 0}},
                    MouseCase{{{100, 100}, {101, 100}}, true, {100, 100}},
                    MouseCase{{{0, 0}, {5, 5}}, false, {5, 5}},
                    MouseCase{{{0, 0}, {5, 5}, {5, 6}}, true, {5, 5}}),
    [](const auto& info) {
        std::string moves;
        for (auto [x, y] : info.param.moves) moves += std::to_string(x) + "_" + std::to_string(y) + " ";
        return testing_support::CaseName(info.index, moves);
    });

TEST_F(SaverWindow, AMoveToAnotherPlaceEndsTheShow)
{
    app.Backend().MouseMove(window, 100, 100);
    app.Backend().MouseMove(window, 100, 100);
    // The third report matters: the second one cleared the position, so without a third the move
    // to (101, 100) would only be recorded and the show would go on.
    app.Backend().MouseMove(window, 100, 100);
    app.ProcessMessages();
    EXPECT_FALSE(Ended());
    app.Backend().MouseMove(window, 101, 100);
    app.ProcessMessages();
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(app.Backend().CursorVisible());
}

TEST_F(SaverWindow, KeyPressEndsTheShowOnceAndRestoresTheCursor)
{
    // ShowCursor returns the counter after its change, so the value before the probe is one less.
    // The call with false on the next line takes the probe's own step back.
    const int before = ShowCursor(true) - 1;
    ShowCursor(false);
    app.Backend().KeyStroke('A', 'a');
    // The key is already queued when Run starts. Run returns because the key terminates the
    // application, so a key that failed to do so would keep the test in the loop.
    Application->Run();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(ShowCursor(true) - 1, before + 1) << "one step up, undoing the show's step down";
    ShowCursor(false);
    EXPECT_EQ(SaverForm->ComponentCount(), 0);
    // The character that follows the key-down, handled straight away, changes nothing more.
    char key = 'a';
    // The form has already released its components here, so the handler must cope with a finished
    // show. Restoring the cursor a second time would give before + 2.
    SaverForm->FormKeyPress(SaverForm, key);
    EXPECT_EQ(ShowCursor(true) - 1, before + 1);
    ShowCursor(false);
}

TEST_F(SaverWindow, EachKindOfInputEndsTheShow)
{
    // The keyboard entries name no window, so they also depend on the saver window having the
    // focus.
    const std::vector<std::function<void(THeadlessBackend&, HWND)>> inputs = {
        [](THeadlessBackend& b, HWND w) { b.MouseDown(w, 10, 10); },
        [](THeadlessBackend& b, HWND w) { b.MouseDown(w, 10, 10, 1); },
        [](THeadlessBackend& b, HWND w) { b.MouseDown(w, 10, 10, 0, true); },
        [](THeadlessBackend& b, HWND) { b.KeyStroke(VK_F10, 0, true); },
        [](THeadlessBackend& b, HWND) { b.KeyStroke(VK_SHIFT); },
        [](THeadlessBackend& b, HWND w) { b.MouseWheel(w, 10, 10, -120); },
        [](THeadlessBackend& b, HWND w) { b.MouseWheel(w, 10, 10, 120); },
    };
    for (size_t i = 0; i < inputs.size(); ++i) {
        // The first input uses the form from SetUp. Each later one needs a new application, since
        // the previous input terminated the old one, and the window handle must be fetched again
        // because it belonged to the old form.
        if (i > 0) {
            DoneApplication();
            InitApplication();
            ResetSaverModule();
            Application->CreateForm(SaverForm);
            app.ProcessMessages();
            window = SaverForm->Handle();
        }
        inputs[i](app.Backend(), window);
        app.ProcessMessages();
        EXPECT_TRUE(Ended()) << "input " << i;
    }
}
