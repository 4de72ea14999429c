/*
 * Connects the toolkit's windows to native windows of the system. FWindows maps each toolkit
 * window to its native one: WindowChanged adds entries, WindowDestroyed removes them, and Present,
 * ActivateWindow and PollEvent look windows up there through NativeOf. Output flows from a toolkit
 * window's surface to its native window, while input flows back from the shared FDisplay through
 * PollEvent, which turns it into toolkit events. UseDisplayBackend registers the factory that
 * makes this backend.
 */
#include "platform/win32/Win32Backend.h"

#include "platform/graphics/Gdi.h"
#include "platform/graphics/Surface.h"
#include "platform/ui/Window.h"
#include "platform/win32/NativeDisplay.h"
#include "platform/win32/NativeWindow.h"

namespace {

TNativeFrame FrameOf(TWindowFrame frame)
{
    switch (frame) {
    case TWindowFrame::None: return TNativeFrame::None;
    case TWindowFrame::Single: return TNativeFrame::Single;
    case TWindowFrame::Sizeable: return TNativeFrame::Sizeable;
    case TWindowFrame::Dialog: return TNativeFrame::Dialog;
    case TWindowFrame::Tool: return TNativeFrame::Tool;
    }
    // Reached for a value outside the listed enumerators; such a frame is treated as Single.
    return TNativeFrame::Single;
}

TNativeWindowParams NativeParams(const TWindowParams& p)
{
    return TNativeWindowParams{p.Bounds, FrameOf(p.Frame), p.Topmost, p.Caption};
}

TInputEvent::TKind KindOf(TNativeInput::TKind kind)
{
    switch (kind) {
    case TNativeInput::MouseMove: return TInputEvent::MouseMove;
    case TNativeInput::MouseDown: return TInputEvent::MouseDown;
    case TNativeInput::MouseUp: return TInputEvent::MouseUp;
    case TNativeInput::MouseWheel: return TInputEvent::MouseWheel;
    case TNativeInput::KeyDown: return TInputEvent::KeyDown;
    case TNativeInput::KeyUp: return TInputEvent::KeyUp;
    case TNativeInput::Char: return TInputEvent::Char;
    case TNativeInput::CloseRequest: return TInputEvent::CloseRequest;
    case TNativeInput::Exposed: return TInputEvent::Exposed;
    case TNativeInput::EndRequest: return TInputEvent::TerminateRequest;
    }
    return TInputEvent::MouseMove;
}

}  // namespace

TWin32Backend::TWin32Backend() : FDisplay(std::make_unique<TNativeDisplay>())
{
    // FDisplay is already made by the initializer list, so the size can be asked for here.
    const TSize screen = ScreenSize();
    SetScreenDevice(screen.cx, screen.cy, 32);
}

TWin32Backend::~TWin32Backend()
{
    // The native windows were made with a reference to the display, so they must go before it
    // does.
    FWindows.clear();
    FDisplay.reset();
}

TSize TWin32Backend::ScreenSize() { return FDisplay->PrimarySize(); }

std::vector<TRect> TWin32Backend::MonitorBounds() { return FDisplay->Monitors(); }

TNativeWindow* TWin32Backend::NativeOf(HWND window)
{
    auto it = FWindows.find(window);
    return it == FWindows.end() ? nullptr : it->second.get();
}

void TWin32Backend::WindowChanged(HWND window)
{
    TNativeWindow* native = NativeOf(window);
    if (!native) {
        // A window that has not been shown yet gets no native window; its current parameters are
        // read when it first becomes visible.
        if (!window->Visible) return;
        // A window opened while another is active belongs to that one, as a box belongs to
        // the window that opened it.
        TNativeWindow* owner = window != GetActiveWindow() ? NativeOf(GetActiveWindow()) : nullptr;
        // The callback looks up Surface at each call, so a surface replaced later is still found.
        // It captures the raw window pointer, so the entry must be erased before the window itself
        // goes.
        auto made = std::make_unique<TNativeWindow>(*FDisplay, window, NativeParams(window->Params), owner,
                                                    [window]() -> const TSurface* { return window->Surface.get(); });
        native = made.get();
        FWindows[window] = std::move(made);
    }
    // Runs for new and existing windows alike. Hiding a window passes Visible as false here and
    // keeps its map entry, so showing it again reuses the same native window.
    native->Update(NativeParams(window->Params), window->Visible);
}

void TWin32Backend::WindowDestroyed(HWND window) { FWindows.erase(window); }

void TWin32Backend::Present(HWND window, const TRect& rect)
{
    if (TNativeWindow* native = NativeOf(window)) native->Present(rect);
}

void TWin32Backend::CursorVisibilityChanged(bool visible) { FDisplay->ShowCursor(visible); }

void TWin32Backend::ActivateWindow(HWND window)
{
    if (TNativeWindow* native = NativeOf(window)) native->Activate();
}

std::optional<TInputEvent> TWin32Backend::PollEvent()
{
    // Dropped input does not end the poll: the loop goes on to the next one, and nullopt means the
    // display had nothing left.
    while (auto input = FDisplay->Poll()) {
        TInputEvent e;
        e.Kind = KindOf(input->Kind);
        // Owner comes back as an untyped pointer. It serves just as a lookup key until NativeOf
        // confirms it, because the window may be gone by now.
        e.Window = static_cast<HWND>(const_cast<void*>(input->Owner));
        // Input for a window the window system has let go of is dropped.
        if (e.Window && !NativeOf(e.Window)) continue;
        e.Pos = input->Pos;
        e.Button = input->Button;
        e.DoubleClick = input->DoubleClick;
        e.WheelDelta = input->WheelDelta;
        e.Key = input->Key;
        e.System = input->System;
        e.Ch = input->Ch;
        e.Shift = input->Shift;
        e.SignalNumber = input->SignalNumber;
        return e;
    }
    return std::nullopt;
}

void TWin32Backend::WaitForEvent(std::optional<TClock::time_point> deadline) { FDisplay->Wait(deadline); }

void TWin32Backend::Wake() { FDisplay->Wake(); }

namespace {
std::unique_ptr<TBackend> MakeWin32Backend() { return std::make_unique<TWin32Backend>(); }
}  // namespace

// Windows sends no signals; a console's Ctrl-C is caught by the display itself, and a
// program that asks before it has one has nothing to catch.
void CatchTerminationRequests() {}

// Ignores its argument and hands over the factory; no display is opened by this call itself.
void UseDisplayBackend(const std::string&) { SetDefaultBackendFactory(MakeWin32Backend); }
