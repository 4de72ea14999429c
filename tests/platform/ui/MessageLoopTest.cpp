// The message queue's order, paint and timer generation, and window-system timers.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/MessageLoop.h"
#include "platform/ui/Window.h"
#include "platform/headless/HeadlessSession.h"


namespace {

// Puts messages, invalid areas and timers into the queue of a headless session and checks what
// comes out and in which order. Recorder owns a window and notes its paint, timer and user
// messages before passing everything on to DefWindowProc; Drain takes and dispatches messages
// until none is left. The timer tests switch to the manual clock before SetTimer, so time moves
// only through AdvanceClock. Tests with a visible window drain and clear the record first, to
// leave out the paint caused by showing it.
struct Recorder {
    std::vector<UINT> messages;
    HWND window = nullptr;
    explicit Recorder(bool visible)
    {
        TWindowParams p;
        p.Bounds = Bounds(0, 0, 50, 40);
        p.Frame = TWindowFrame::None;
        // The handler keeps this, so a Recorder must stay where it was built. It uses w because
        // the window member is not assigned until CreateWindowHandle has returned.
        window = CreateWindowHandle(p, [this](HWND w, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
            if (msg == WM_PAINT || msg == WM_TIMER || msg >= WM_USER) messages.push_back(msg);
            return DefWindowProc(w, msg, wp, lp);
        });
        if (visible) ShowWindow(window, SW_SHOW);
    }
    ~Recorder() { DestroyWindow(window); }
};

void Drain()
{
    while (auto m = PeekMessage()) DispatchMessage(*m);
}

}  // namespace

TEST(MessageQueue, PostedMessagesComeBeforePaintAndPaintBeforeTimers)
{
    THeadlessSession app;
    app.Backend().UseManualClock();
    Recorder r(true);
    Drain();
    r.messages.clear();
    // The three are set up in the reverse of the expected order: the timer falls due first, then
    // the area turns invalid, and the post comes last. The result therefore shows rank and not
    // arrival.
    SetTimer(r.window, 7, 100);
    app.Backend().AdvanceClock(std::chrono::milliseconds(150));
    InvalidateRect(r.window, nullptr, true);
    PostMessage(r.window, WM_USER + 1, 0, 0);
    Drain();
    EXPECT_EQ(r.messages, (std::vector<UINT>{WM_USER + 1, WM_PAINT, WM_TIMER}));
}

TEST(MessageQueue, ADueTimerIsDeliveredOnceHoweverLateItIsTaken)
{
    THeadlessSession app;
    app.Backend().UseManualClock();
    Recorder r(false);
    SetTimer(r.window, 1, 100);
    app.Backend().AdvanceClock(std::chrono::milliseconds(1000));  // ten periods late
    Drain();
    EXPECT_EQ(r.messages, (std::vector<UINT>{WM_TIMER}));
    // Delivery was at 1000 ms, so the next is due at 1100: nothing yet at 1099, one more message
    // after the last millisecond.
    app.Backend().AdvanceClock(std::chrono::milliseconds(99));
    Drain();
    EXPECT_EQ(r.messages.size(), 1u) << "the next period counts from the delivery";
    app.Backend().AdvanceClock(std::chrono::milliseconds(1));
    Drain();
    EXPECT_EQ(r.messages.size(), 2u);
}

TEST(MessageQueue, KilledTimerStopsAndRefusedTimerReturnsZero)
{
    THeadlessSession app;
    app.Backend().UseManualClock();
    Recorder r(false);
    ASSERT_EQ(SetTimer(r.window, 3, 50), 3u);
    EXPECT_TRUE(KillTimer(r.window, 3));
    app.Backend().AdvanceClock(std::chrono::milliseconds(500));
    Drain();
    EXPECT_TRUE(r.messages.empty());
    SetTimerLimit(0);
    EXPECT_EQ(SetTimer(r.window, 4, 50), 0u);
    // The limit is set by a free function and not through the session, so it is put back before
    // the test ends.
    SetTimerLimit(10000);
}

TEST(MessageQueue, InvalidAreaIsPaintedOnceAndThenValid)
{
    THeadlessSession app;
    Recorder r(true);
    Drain();
    r.messages.clear();
    const TRect a = Rect(1, 1, 5, 5), b = Rect(10, 10, 20, 20);
    InvalidateRect(r.window, &a, true);
    InvalidateRect(r.window, &b, true);
    TRect update;
    ASSERT_TRUE(GetUpdateRect(r.window, &update));
    // Two separate areas merge into the smallest rectangle around both, and so lead to a single
    // WM_PAINT.
    EXPECT_EQ(update, Rect(1, 1, 20, 20));
    Drain();
    EXPECT_EQ(r.messages, (std::vector<UINT>{WM_PAINT}));
    EXPECT_FALSE(GetUpdateRect(r.window, nullptr));
}

TEST(MessageQueue, HiddenWindowsAreNeverPainted)
{
    THeadlessSession app;
    Recorder r(false);
    InvalidateRect(r.window, nullptr, true);
    Drain();
    EXPECT_TRUE(r.messages.empty());
}

TEST(MessageQueue, MessagesForADestroyedWindowAreDropped)
{
    THeadlessSession app;
    std::vector<UINT> seen;
    TWindowParams p;
    p.MessageOnly = true;
    HWND w = CreateWindowHandle(p, [&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        seen.push_back(msg);
        return 0;
    });
    PostMessage(w, WM_USER, 0, 0);
    DestroyWindow(w);
    // Removes what creation and destruction sent directly, so that anything seen after Drain would
    // be the message posted earlier.
    seen.clear();
    Drain();
    EXPECT_TRUE(seen.empty());
}

TEST(CursorCounter, CursorIsHiddenWhileTheCountIsBelowZero)
{
    THeadlessSession app;
    EXPECT_TRUE(app.Backend().CursorVisible());
    // ShowCursor returns the new count, starting from 0. Two hides take it to -2, so the first
    // show only reaches -1 and the cursor stays hidden until the second.
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_FALSE(app.Backend().CursorVisible());
    EXPECT_EQ(ShowCursor(false), -2);
    EXPECT_EQ(ShowCursor(true), -1);
    EXPECT_FALSE(app.Backend().CursorVisible());
    EXPECT_EQ(ShowCursor(true), 0);
    EXPECT_TRUE(app.Backend().CursorVisible());
}
