// The application's error handler, message boxes and hand-overs from worker threads.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/core/Exception.h"
#include "platform/threads/Thread.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/support/TestSupport.h"


namespace {

// Raises errors and message boxes on the application object inside a headless session, then checks
// what its backend recorded: text, caption, flags and bounds, and the button id that MessageBox
// returns. Each test builds its THeadlessSession before it touches Application. A box gets its
// answer from the backend's Answerer, from a simulated key stroke, or from a posted
// CM_MESSAGEBOX_ANSWER when the Answerer returned 0 and left the box up. The last test uses that
// third way to keep a box open while its loop serves a worker thread's Synchronize call.
struct ErrorBoxCase {
    const char* message;
    const char* shown;
};

void PrintTo(const ErrorBoxCase& c, std::ostream* os) { *os << '[' << c.message << ']'; }
class ErrorBoxText : public testing::TestWithParam<ErrorBoxCase> {};

}  // namespace

TEST_P(ErrorBoxText, FullStopIsAddedOnlyAfterCharactersSortingAfterIt)
{
    THeadlessSession app;
    Application->SetTitle("SCRNSAVE Corvessa");
    try {
        throw Exception(GetParam().message);
    } catch (...) {
        // No exception object is passed, so the call has to stay inside the catch block, where the
        // exception is still the current one.
        Application->HandleException(nullptr);
    }
    // ASSERT rather than EXPECT: front() on an empty list would be undefined.
    ASSERT_EQ(app.Backend().MessageBoxes().size(), 1u);
    const auto& box = app.Backend().MessageBoxes().front();
    EXPECT_EQ(box.Text, GetParam().shown);
    EXPECT_EQ(box.Caption, "SCRNSAVE Corvessa");
    EXPECT_EQ(box.Flags, MB_OK | MB_ICONSTOP);
}

// The full stop is 0x2E. The endings g (0x67), 2 (0x32) and / (0x2F) sort after it and gain a
// stop; a closing bracket (0x29), a dash (0x2D) and the stop itself do not. An empty text stays
// empty.
INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxText,
                         testing::Values(ErrorBoxCase{"Cannot open file c:\\x.jpg", "Cannot open file c:\\x.jpg."},
                                         ErrorBoxCase{"JPEG error #42", "JPEG error #42."},
                                         ErrorBoxCase{"Already a sentence.", "Already a sentence."},
                                         ErrorBoxCase{"Unknown picture file extension (.png)",
                                                      "Unknown picture file extension (.png)"},
                                         ErrorBoxCase{"ends with a dash -", "ends with a dash -"},
                                         ErrorBoxCase{"ends with a slash/", "ends with a slash/."},
                                         ErrorBoxCase{"", ""}),
                         [](const auto& info) { return testing_support::CaseName(info.index, info.param.message); });

TEST(ErrorHandler, SilentAbortShowsNothing)
{
    THeadlessSession app;
    try {
        Abort();
    } catch (...) {
        Application->HandleException(nullptr);
    }
    EXPECT_TRUE(app.Backend().MessageBoxes().empty());
}

TEST(MessageBoxes, BoxIsCentredAndAnswerComesBack)
{
    THeadlessSession app;
    app.Backend().Answerer = [](const TMessageBoxRecord&) { return IDNO; };
    EXPECT_EQ(Application->MessageBox("Go on?", "Question", MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(app.Backend().MessageBoxes().size(), 1u);
    const TRect b = app.Backend().MessageBoxes().front().Bounds;
    // Left + Right is twice the centre, hence 800 and not 400. The tolerance of 1 allows for an
    // odd width, which cannot be centred exactly.
    EXPECT_LE(std::abs((b.Left + b.Right) - 800), 1);
    EXPECT_LE(std::abs((b.Top + b.Bottom) - 600), 1);
}

TEST(MessageBoxes, KeyboardAnswersTheBox)
{
    THeadlessSession app;
    app.Backend().Answerer = [&](const TMessageBoxRecord&) {
        // The stroke is made while the box is up, and the 0 returned below gives no answer, so
        // IDCANCEL can only come from the Escape key.
        app.Backend().KeyStroke(VK_ESCAPE, 27);
        return 0;
    };
    EXPECT_EQ(Application->MessageBox("Sure?", "Title", MB_OKCANCEL), IDCANCEL);
}

namespace {
class HandingOver : public TThread {
public:
    explicit HandingOver(std::atomic<bool>& ran) : TThread(false), FRan(ran) {}
    // Stop is called here, while FRan and this class's Execute still exist; in the base destructor
    // both would already be gone.
    ~HandingOver() override { Stop(); }
protected:
    void Execute() override { Synchronize([this] { FRan = true; }); }
private:
    std::atomic<bool>& FRan;
};
}  // namespace

TEST(MessageBoxes, NestedLoopServesHandOversFromWorkerThreads)
{
    THeadlessSession app;
    std::atomic<bool> ran{false};
    HWND box = nullptr;
    app.Backend().Answerer = [&](const TMessageBoxRecord& r) {
        box = r.Window;
        return 0;  // stay up until the hand-over has been served
    };
    std::unique_ptr<HandingOver> worker;
    app.Backend().OnIdle = [&] {
        // The worker starts only once the box is up, so its hand-over falls to the box's own loop.
        // The test on worker keeps later idle calls from starting a second one.
        if (!worker && box) worker = NewThread<HandingOver>(ran);
        if (ran && box) {
            PostMessage(box, CM_MESSAGEBOX_ANSWER, IDOK, 0);
            // Cleared so that the next idle call does not post a second answer.
            box = nullptr;
        }
    };
    EXPECT_EQ(Application->MessageBox("Waiting", "Title", MB_OK), IDOK);
    // The handler refers to locals that are destroyed before app, so it is removed while they
    // still exist.
    app.Backend().OnIdle = nullptr;
    EXPECT_TRUE(ran.load());
    worker->WaitFor();
}
