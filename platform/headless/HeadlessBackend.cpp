/*
 * Replaces a display with a queue of posted input, a clock and records of what was shown. The
 * input helpers build events for PostInput, which queues them under FLock and signals FSignal;
 * PollEvent hands them out in the order posted, and WaitForEvent sleeps on the same signal. FLock
 * also covers the manual time, the guard deadline and FWoken, so another thread can post, wake or
 * step the clock while the loop sleeps. Presented areas, message boxes and cursor state are kept
 * outside that lock.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/graphics/Surface.h"
#include "platform/ui/Window.h"

// The guard runs from construction, not from the first wait, so a test that takes longer than 20
// seconds needs SetTimeLimit.
THeadlessBackend::THeadlessBackend(TSize screen, int bitsPerPixel)
    : FScreen(screen), FBitsPerPixel(bitsPerPixel), FManualNow(TClock::now()),
      FGuardDeadline(TClock::now() + std::chrono::seconds(20))
{
    SetScreenDevice(screen.cx, screen.cy, bitsPerPixel);
}

THeadlessBackend::~THeadlessBackend() = default;

std::vector<TRect> THeadlessBackend::MonitorBounds()
{
    std::vector<TRect> monitors{Rect(0, 0, FScreen.cx, FScreen.cy)};
    monitors.insert(monitors.end(), FOtherMonitors.begin(), FOtherMonitors.end());
    return monitors;
}

void THeadlessBackend::Present(HWND, const TRect& rect)
{
    ++FPresentCount;
    FPresented.push_back(rect);
}

void THeadlessBackend::CursorVisibilityChanged(bool visible) { FCursorVisible = visible; }

void THeadlessBackend::MessageBoxShown(HWND box, const std::string& caption, const std::string& text, uint32_t flags)
{
    TMessageBoxRecord record{box, caption, text, flags, GetWindowBounds(box), 1};
    // Answerer runs before the record is stored, so MessageBoxes() does not yet hold this box.
    record.Answer = Answerer ? Answerer(record) : 1;
    FBoxes.push_back(record);
    // An answer of 0 leaves the box up: the test answers it later through its window.
    if (record.Answer != 0) PostMessage(box, CM_MESSAGEBOX_ANSWER, static_cast<WPARAM>(record.Answer), 0);
}

std::optional<TInputEvent> THeadlessBackend::PollEvent()
{
    std::lock_guard guard(FLock);
    if (FInput.empty()) return std::nullopt;
    TInputEvent e = FInput.front();
    FInput.pop_front();
    return e;
}

void THeadlessBackend::WaitForEvent(std::optional<TClock::time_point> deadline)
{
    // Called before FLock is taken: a script here may call PostInput or AdvanceClock, which lock
    // it themselves, and one thread cannot lock a std::mutex twice.
    if (OnIdle) OnIdle();
    std::unique_lock lock(FLock);
    for (;;) {
        // FWoken remembers a Wake that came before this wait began, so its signal is not lost.
        if (!FInput.empty() || FWoken) {
            FWoken = false;
            return;
        }
        const auto now = TClock::now();
        if (now >= FGuardDeadline) throw EHeadlessTimeout("The message loop waited past the test's time limit");
        if (deadline && *deadline <= (FManualClock ? FManualNow : now)) return;
        // A manual deadline has no real time to sleep until, so the guard bounds the sleep
        // instead. With a timer due in 50 ms, AdvanceClock(50 ms) sets FWoken and ends it.
        auto until = FGuardDeadline;
        if (deadline && !FManualClock) until = std::min(until, *deadline);
        // A script in OnIdle may be waiting for a worker thread: give it another turn soon.
        if (OnIdle) until = std::min(until, now + std::chrono::milliseconds(2));
        FSignal.wait_until(lock, until);
        // Returns even if nothing came, so that the caller's next wait runs OnIdle again.
        if (OnIdle) return;
    }
}

void THeadlessBackend::Wake()
{
    {
        std::lock_guard guard(FLock);
        FWoken = true;
    }
    FSignal.notify_all();
}

TClock::time_point THeadlessBackend::Now()
{
    std::lock_guard guard(FLock);
    return FManualClock ? FManualNow : TClock::now();
}

void THeadlessBackend::UseManualClock()
{
    std::lock_guard guard(FLock);
    // A second call keeps the manual time reached so far; steps made before the first call are
    // overwritten here.
    if (!FManualClock) FManualNow = TClock::now();
    FManualClock = true;
}

void THeadlessBackend::AdvanceClock(std::chrono::milliseconds step)
{
    {
        std::lock_guard guard(FLock);
        FManualNow += step;
        FWoken = true;
    }
    FSignal.notify_all();
}

void THeadlessBackend::SetTimeLimit(std::chrono::milliseconds limit)
{
    std::lock_guard guard(FLock);
    FGuardDeadline = TClock::now() + limit;
}

void THeadlessBackend::PostInput(const TInputEvent& event)
{
    {
        std::lock_guard guard(FLock);
        FInput.push_back(event);
    }
    FSignal.notify_all();
}

void THeadlessBackend::MouseMove(HWND window, int x, int y)
{
    TInputEvent e;
    e.Kind = TInputEvent::MouseMove;
    e.Window = window;
    e.Pos = Point(x, y);
    PostInput(e);
}

void THeadlessBackend::MouseDown(HWND window, int x, int y, int button, bool doubleClick)
{
    TInputEvent e;
    e.Kind = TInputEvent::MouseDown;
    e.Window = window;
    e.Pos = Point(x, y);
    e.Button = button;
    e.DoubleClick = doubleClick;
    PostInput(e);
}

void THeadlessBackend::MouseUp(HWND window, int x, int y, int button)
{
    TInputEvent e;
    e.Kind = TInputEvent::MouseUp;
    e.Window = window;
    e.Pos = Point(x, y);
    e.Button = button;
    PostInput(e);
}

void THeadlessBackend::Click(HWND window, int x, int y)
{
    MouseDown(window, x, y);
    MouseUp(window, x, y);
}

void THeadlessBackend::MouseWheel(HWND window, int x, int y, int delta)
{
    TInputEvent e;
    e.Kind = TInputEvent::MouseWheel;
    e.Window = window;
    e.Pos = Point(x, y);
    e.WheelDelta = delta;
    PostInput(e);
}

void THeadlessBackend::KeyStroke(uint16_t key, uint8_t ch, bool system)
{
    TInputEvent e;
    e.Kind = TInputEvent::KeyDown;
    e.Key = key;
    e.System = system;
    if (system) e.Shift = 2;  // Alt
    PostInput(e);
    if (ch) {
        TInputEvent c = e;
        c.Kind = TInputEvent::Char;
        c.Ch = ch;
        PostInput(c);
    }
    // Copied from e rather than c, so the key-up keeps the key and Alt state but carries no
    // character.
    TInputEvent up = e;
    up.Kind = TInputEvent::KeyUp;
    PostInput(up);
}

void THeadlessBackend::RequestClose(HWND window)
{
    TInputEvent e;
    e.Kind = TInputEvent::CloseRequest;
    e.Window = window;
    PostInput(e);
}

std::unique_ptr<TSurface> THeadlessBackend::Screenshot() const
{
    auto screen = std::make_unique<TSurface>(FScreen.cx, FScreen.cy, 32);
    // Windows are copied from the bottom up, so a higher one overwrites those beneath it.
    for (HWND w : VisibleWindowsBottomUp()) {
        if (!w->Surface) continue;
        const TRect b = w->Params.Bounds;
        for (int y = 0; y < w->Surface->Height(); ++y) {
            const int sy = b.Top + y;
            if (sy < 0 || sy >= FScreen.cy) continue;
            const uint32_t* src = w->Surface->Pixels32(y);
            uint32_t* dst = screen->Pixels32(sy);
            for (int x = 0; x < w->Surface->Width(); ++x) {
                const int sx = b.Left + x;
                // Clips to the screen: for a window at Left = -10, columns 0 to 9 are dropped and
                // column 10 lands at 0.
                if (sx >= 0 && sx < FScreen.cx) dst[sx] = src[x];
            }
        }
    }
    return screen;
}
