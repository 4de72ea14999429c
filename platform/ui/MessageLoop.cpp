#include "platform/ui/MessageLoop.h"

#include "platform/threads/Synchronize.h"
#include "platform/ui/WindowSystem.h"

using namespace window_system;

namespace {

UINT MouseMessage(const TInputEvent& e)
{
    static constexpr UINT down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr UINT dbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    static constexpr UINT up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    const int b = e.button < 0 || e.button > 2 ? 0 : e.button;
    if (e.kind == TInputEvent::MouseUp) return up[b];
    return e.doubleClick ? dbl[b] : down[b];
}

// Turns one backend event into the message the original system would queue for it.
void Translate(const TInputEvent& e)
{
    if (e.kind == TInputEvent::TerminateRequest) {
        PostMessage(nullptr, CM_TERMINATE_REQUEST, static_cast<WPARAM>(e.signalNumber), 0);
        return;
    }
    WPARAM& buttons = State().mouseButtons;
    static constexpr WPARAM buttonFlag[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
    HWND target = e.window;
    if (e.kind == TInputEvent::KeyDown || e.kind == TInputEvent::KeyUp || e.kind == TInputEvent::Char)
        target = GetFocus() ? GetFocus() : GetActiveWindow();
    TWindow* w = Find(target);
    if (!w) return;
    if (e.kind == TInputEvent::Exposed) {
        InvalidateRect(target, nullptr, true);
        return;
    }
    if (e.kind == TInputEvent::CloseRequest) {
        if (w->enabled) PostMessage(target, WM_CLOSE, 0, 0);
        return;
    }
    if (!w->enabled) return;
    State().keyboardShift = e.shift & 0x7;
    const LPARAM pos = MakeLParam(e.pos.X, e.pos.Y);
    auto keys = [&] { return buttons | ((e.shift & 1) ? MK_SHIFT : 0) | ((e.shift & 4) ? MK_CONTROL : 0); };
    switch (e.kind) {
    case TInputEvent::MouseMove:
        PostMessage(target, WM_MOUSEMOVE, keys(), pos);
        break;
    case TInputEvent::MouseDown:
        buttons |= buttonFlag[e.button < 0 || e.button > 2 ? 0 : e.button];
        PostMessage(target, MouseMessage(e), keys(), pos);
        break;
    case TInputEvent::MouseUp:
        buttons &= ~buttonFlag[e.button < 0 || e.button > 2 ? 0 : e.button];
        PostMessage(target, MouseMessage(e), keys(), pos);
        break;
    case TInputEvent::KeyDown:
        PostMessage(target, e.system ? WM_SYSKEYDOWN : WM_KEYDOWN, e.key, e.system ? (1 | (1 << 29)) : 1);
        break;
    case TInputEvent::KeyUp:
        PostMessage(target, e.system ? WM_SYSKEYUP : WM_KEYUP, e.key,
                    static_cast<LPARAM>(e.system ? 0xE0000001u : 0xC0000001u));
        break;
    case TInputEvent::Char:
        PostMessage(target, WM_CHAR, e.ch, 1);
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
    std::lock_guard guard(state.postedLock);
    while (!state.posted.empty()) {
        MSG m = state.posted.front();
        state.posted.pop_front();
        if (m.message == WM_NULL && m.hwnd) continue;  // its window was destroyed
        return m;
    }
    return std::nullopt;
}

std::optional<MSG> TakePaint()
{
    for (auto& w : State().windows)
        if (w->alive && w->visible && !w->invalid.IsEmpty()) return MSG{w.get(), WM_PAINT, 0, 0};
    return std::nullopt;
}

std::optional<MSG> TakeTimer()
{
    auto& timers = State().timers;
    if (timers.empty()) return std::nullopt;
    const auto now = Backend().Now();
    TTimerEntry* due = nullptr;
    for (auto& t : timers)
        if (t.due <= now && (!due || t.due < due->due)) due = &t;
    if (!due) return std::nullopt;
    // The next period counts from now: a late timer does not catch up with ticks it missed.
    due->due = now + std::chrono::milliseconds(due->elapse);
    return MSG{due->window, WM_TIMER, due->id, 0};
}

bool PostedWaiting()
{
    std::lock_guard guard(State().postedLock);
    return !State().posted.empty();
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
    if (PostedWaiting() || HasReadySynchronize() || TakePaint()) return;
    Backend().WaitForEvent(NextTimerDue());
}

LRESULT DispatchMessage(const MSG& msg)
{
    if (!msg.hwnd) return 0;
    return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }
