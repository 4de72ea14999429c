// Requests from outside to end the program (signals): input that belongs to no window,
// served by the application in turn with the input before it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Window.h"
#include "platform/headless/HeadlessSession.h"

using namespace std::chrono_literals;

namespace {

// Feeds terminate requests to the backend as input events and lets the application's loops serve
// them. With no OnTerminateRequest handler a request closes the main form, or just ends the loop
// if there is no form; with a handler, the handler decides. The application keeps the first signal
// number in an optional, so a request numbered 0 still differs from none. Most tests start from
// ShownMainForm, then queue their input and call Run.
TInputEvent TerminateRequest(int signal)
{
    TInputEvent e;
    e.Kind = TInputEvent::TerminateRequest;
    e.SignalNumber = signal;
    return e;
}

// The form is the first one created in its session and so becomes the main form, whose closing
// ends Run. Messages left from showing it are served here, before the test adds input of its own.
TForm* ShownMainForm(THeadlessSession& app)
{
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    app.ProcessMessages();
    app.Backend().SetTimeLimit(10s);
    return form;
}

}  // namespace

TEST(TerminateRequests, WithoutAHandlerTheMainFormClosesAndTheLoopEnds)
{
    THeadlessSession app;
    TForm* form = ShownMainForm(app);
    int closes = 0;
    // The handler only counts and leaves the close action as it is, so the form still goes off the
    // screen.
    form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    app.Backend().PostInput(TerminateRequest(SIGTERM));
    Application->Run();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(IsWindowVisible(form->Handle()));
    EXPECT_EQ(Application->TerminateRequest(), std::optional<int>(SIGTERM));
}

TEST(TerminateRequests, WithoutAnyFormTheLoopEnds)
{
    THeadlessSession app;
    app.Backend().SetTimeLimit(10s);
    app.Backend().PostInput(TerminateRequest(0));
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Application->TerminateRequest(), std::optional<int>(0));
}

TEST(TerminateRequests, AHandlerDecidesEachTimeAndTheFirstSignalIsKept)
{
    THeadlessSession app;
    TForm* form = ShownMainForm(app);
    std::vector<int> heard;
    Application->OnTerminateRequest = [&](int signal) {
        heard.push_back(signal);
        // The first request is merely noted and Run goes on; the second closes the form.
        // TerminateRequest still reports SIGINT, the earlier of the two.
        if (heard.size() == 2) form->Close();
    };
    app.Backend().PostInput(TerminateRequest(SIGINT));
    app.Backend().PostInput(TerminateRequest(SIGHUP));
    Application->Run();
    EXPECT_EQ(heard, (std::vector<int>{SIGINT, SIGHUP})) << "the first request left the form open";
    EXPECT_EQ(Application->TerminateRequest(), std::optional<int>(SIGINT));
}

TEST(TerminateRequests, ComeAfterTheInputThatArrivedBeforeThem)
{
    THeadlessSession app;
    TForm* form = ShownMainForm(app);
    std::vector<std::string> log;
    form->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { log.push_back("key"); };
    Application->OnTerminateRequest = [&](int) {
        log.push_back("terminate");
        form->Close();
    };
    // Queued before the request, so the key handler has to run while the form is still open.
    app.Backend().KeyStroke('A');
    app.Backend().PostInput(TerminateRequest(SIGTERM));
    Application->Run();
    EXPECT_EQ(log, (std::vector<std::string>{"key", "terminate"}));
}

TEST(TerminateRequests, AreServedWhileAModalBoxIsUpAndEndItsLoop)
{
    THeadlessSession app;
    TForm* form = ShownMainForm(app);
    int closes = 0;
    form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    app.Backend().Answerer = [&](const TMessageBoxRecord&) {
        app.Backend().PostInput(TerminateRequest(SIGTERM));
        return 0;  // the box stays up unless the request ends its loop
    };
    // Run is never called here: the box's own loop serves the request. No button was chosen, and
    // the box that is ended this way returns IDCANCEL.
    EXPECT_EQ(Application->MessageBox("Go on?", "Question", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(closes, 1) << "the main form closes although the box had disabled it";
    EXPECT_TRUE(Application->Terminated());
}
