/*
 * Turns backend events into window messages and hands them out one at a time. PeekMessage first
 * lets Translate post the input that has arrived, so it joins the other posted messages; paint and
 * timer messages are not queued but made on demand from a window's invalid area and a timer's due
 * time. A loop passes what PeekMessage returns to DispatchMessage, and calls WaitMessage when
 * nothing was returned. The shared state comes from State(), with PostedLock guarding the queue.
 */
#include "platform/ui/MessageLoop.h"

#include "platform/threads/Synchronize.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/WindowSystem.h"

using namespace window_system;

namespace {

// The parts of a key message's lParam: the repeat count (bits 0-15), Alt held (the context
// code), the key down before, and the key going up.
constexpr uint32_t KeyRepeatOnce = 1;
constexpr uint32_t KeyWithAlt = 1u << 29;
constexpr uint32_t KeyWasDown = 1u << 30;
constexpr uint32_t KeyGoingUp = 1u << 31;

UINT MouseMessage(const TInputEvent& e)
{
    static constexpr UINT down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr UINT dbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    static constexpr UINT up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    // The tables are indexed by button: 0 left, 1 right, 2 middle. A number outside them counts as
    // left, which keeps the index in range.
    const int b = e.Button < 0 || e.Button > 2 ? 0 : e.Button;
    if (e.Kind == TInputEvent::MouseUp) return up[b];
    return e.DoubleClick ? dbl[b] : down[b];
}

// Turns one backend event into the message Windows would queue for it.
void Translate(const TInputEvent& e)
{
    if (e.Kind == TInputEvent::TerminateRequest) {
        PostMessage(nullptr, CM_TERMINATE_REQUEST, static_cast<WPARAM>(e.SignalNumber), 0);
        return;
    }
    WPARAM& buttons = State().MouseButtons;
    static constexpr WPARAM buttonFlag[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
    HWND target = e.Window;
    // The wheel, like the keys, turns for the window that has the focus.
    if (e.Kind == TInputEvent::KeyDown || e.Kind == TInputEvent::KeyUp || e.Kind == TInputEvent::Char ||
        e.Kind == TInputEvent::MouseWheel)
        target = GetFocus() ? GetFocus() : GetActiveWindow();
    TWindow* w = Find(target);
    if (!w) return;
    if (e.Kind == TInputEvent::Exposed) {
        InvalidateRect(target, nullptr, true);
        return;
    }
    if (e.Kind == TInputEvent::CloseRequest) {
        if (w->Enabled) PostMessage(target, WM_CLOSE, 0, 0);
        return;
    }
    // Input for a disabled window is dropped here, which is what RunMessageBox relies on to be
    // modal. Exposed is handled earlier, so such a window still repaints.
    if (!w->Enabled) return;
    State().KeyboardShift = e.Shift & (ssShift | ssAlt | ssCtrl);
    const LPARAM pos = MakeLParam(e.Pos.X, e.Pos.Y);
    auto keys = [&] { return buttons | ((e.Shift & ssShift) ? MK_SHIFT : 0) | ((e.Shift & ssCtrl) ? MK_CONTROL : 0); };
    switch (e.Kind) {
    case TInputEvent::MouseMove:
        PostMessage(target, WM_MOUSEMOVE, keys(), pos);
        break;
    case TInputEvent::MouseDown:
        // The flag changes before keys() reads it: a press includes its own button and, below, a
        // release no longer does.
        buttons |= buttonFlag[e.Button < 0 || e.Button > 2 ? 0 : e.Button];
        PostMessage(target, MouseMessage(e), keys(), pos);
        break;
    case TInputEvent::MouseUp:
        buttons &= ~buttonFlag[e.Button < 0 || e.Button > 2 ? 0 : e.Button];
        PostMessage(target, MouseMessage(e), keys(), pos);
        break;
    case TInputEvent::MouseWheel: {
        // The position is the pointer's on the screen, whichever window it is over.
        const TRect over = Find(e.Window) ? GetWindowBounds(e.Window) : TRect{};
        // Going through 16 bits stops a negative delta from spreading into higher bits: -120
        // becomes 0xFF88, and the shift leaves the low word for the key flags.
        const WPARAM delta = static_cast<uint16_t>(static_cast<int16_t>(e.WheelDelta));
        PostMessage(target, WM_MOUSEWHEEL, (delta << 16) | keys(), MakeLParam(over.Left + e.Pos.X, over.Top + e.Pos.Y));
        break;
    }
    case TInputEvent::KeyDown:
        PostMessage(target, e.System ? WM_SYSKEYDOWN : WM_KEYDOWN, e.Key,
                    static_cast<LPARAM>(KeyRepeatOnce | (e.System ? KeyWithAlt : 0)));
        break;
    case TInputEvent::KeyUp:
        PostMessage(target, e.System ? WM_SYSKEYUP : WM_KEYUP, e.Key,
                    static_cast<LPARAM>(KeyRepeatOnce | KeyWasDown | KeyGoingUp | (e.System ? KeyWithAlt : 0)));
        break;
    case TInputEvent::Char:
        PostMessage(target, WM_CHAR, e.Ch, 1);
        break;
    default:
        break;
    }
}

void PumpInput()
{
    if (!HasBackend()) return;
    while (auto e = Backend().PollEvent()) Translate(*e);
}

std::optional<MSG> TakePosted()
{
    auto& state = State();
    std::lock_guard guard(state.PostedLock);
    while (!state.Posted.empty()) {
        MSG m = state.Posted.front();
        state.Posted.pop_front();
        if (m.message == WM_NULL && m.hwnd) continue;  // its window was destroyed
        return m;
    }
    return std::nullopt;
}

std::optional<MSG> TakePaint()
{
    // Nothing is removed: a window is reported again until its invalid area is emptied, so
    // WaitMessage can use this as a mere test.
    for (auto& w : State().Windows)
        if (w->Alive && w->Visible && !w->Invalid.IsEmpty()) return MSG{w.get(), WM_PAINT, 0, 0};
    return std::nullopt;
}

// Unlike TakePaint this changes state, as the timer taken is rescheduled: one of 50 ms due at 100
// but taken at 230 is next due at 280.
std::optional<MSG> TakeTimer()
{
    auto& timers = State().Timers;
    if (timers.empty()) return std::nullopt;
    const auto now = Backend().Now();
    TTimerEntry* due = nullptr;
    // The timer longest overdue goes first; with equal due times, the earlier entry does.
    for (auto& t : timers)
        if (t.Due <= now && (!due || t.Due < due->Due)) due = &t;
    if (!due) return std::nullopt;
    // The next period counts from now: a late timer does not catch up with ticks it missed.
    due->Due = now + std::chrono::milliseconds(due->Elapse);
    return MSG{due->Window, WM_TIMER, due->Id, 0};
}

bool PostedWaiting()
{
    std::lock_guard guard(State().PostedLock);
    return !State().Posted.empty();
}

}  // namespace

std::optional<MSG> PeekMessage()
{
    CheckSynchronize();
    PumpInput();
    if (auto m = TakePosted()) return m;
    if (auto m = TakePaint()) return m;
    if (auto m = TakeTimer()) return m;
    return std::nullopt;
}

void WaitMessage()
{
    // Work already at hand must be found before sleeping, or it could sit until some later event
    // or timer.
    if (PostedWaiting() || HasReadySynchronize() || TakePaint()) return;
    Backend().WaitForEvent(NextTimerDue());
}

LRESULT DispatchMessage(const MSG& msg)
{
    // Messages without a window, such as WM_QUIT and CM_TERMINATE_REQUEST, are not delivered; the
    // loop has to act on them itself.
    if (!msg.hwnd) return 0;
    return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }
