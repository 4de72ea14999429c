#include "platform/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Exception.h"
#include "platform/core/ScopeExit.h"
#include "platform/core/Utf8Sequence.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Surface.h"
#include "platform/sdl/LostDisplay.h"
#include "platform/sdl/SdlApi.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/SdlX11Errors.h"
#include "platform/sdl/TerminationSignals.h"
#include "platform/sdl/WaylandConnection.h"
#include "platform/sdl/XScreenSaverWindow.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Window.h"

struct TSdlBackend::TNative {
    SDL_Window* Window = nullptr;
    uint32_t Id = 0;
    // The window surface of the last present. SDL replaces it after a size change, and a
    // new one holds nothing that was shown, so the present after that covers everything.
    SDL_Surface* Shown = nullptr;
    int ShownWidth = 0, ShownHeight = 0;
    bool WholeNext = true;
    bool Lent = false;  // a daemon's window: SDL lets it live on when it lets go of it
    ~TNative()
    {
        if (Window) Sdl().DestroyWindow(Window);
    }
};

void TSdlBackend::TWindowDestroyer::operator()(SDL_Window* window) const { Sdl().DestroyWindow(window); }

namespace {
[[noreturn]] void Fail(const char* what)
{
    throw EOutOfResources(std::string(what) + ": " + Sdl().GetError());
}

bool SameName(const std::string& a, const char* b) { return Sdl().strcasecmp(a.c_str(), b) == 0; }

// Drivers that draw into memory only. SDL falls back on one when no display answers, and a
// saver would then show nothing to no one for ever; so they run only when asked for by name.
bool ShowsNothing(const std::string& driver)
{
    return SameName(driver, "offscreen") || SameName(driver, "dummy") || SameName(driver, "evdev");
}

// The Wayland library finds its server through these; with none of them set it cannot, and
// it says so on stderr by itself, beside our one line.
bool WaylandReachable(const std::string& driver)
{
    if (!SameName(driver, "wayland")) return true;
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return std::getenv("WAYLAND_SOCKET") || std::getenv("XDG_RUNTIME_DIR") || (display && display[0] == '/');
}

bool WaylandSession()
{
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return std::getenv("WAYLAND_DISPLAY") || std::getenv("WAYLAND_SOCKET") || (type && std::strcmp(type, "wayland") == 0);
}

// SDL 2.26 overwrites its own reason for a driver that failed with a message of its cleanup,
// so the reason is told here in SDL's words, with the X display the x11 driver looked for.
[[noreturn]] void NoDisplay(const std::vector<std::string>& tried)
{
    std::string reason;
    bool x11 = false;
    for (size_t i = 0; i < tried.size(); ++i) {
        if (i > 0) reason += i + 1 == tried.size() ? " and " : ", ";
        reason += tried[i];
        x11 = x11 || SameName(tried[i], "x11");
    }
    reason = tried.empty() ? "no video driver that shows a screen" : reason + " not available";
    if (x11) {
        const char* display = std::getenv("DISPLAY");
        reason += display && *display ? std::string(", DISPLAY=") + display : std::string(", DISPLAY not set");
    }
    throw EOutOfResources("cannot open a display (" + reason + ")");
}

// Starts SDL's events and video on the driver the environment names, else on the first
// compiled-in driver that shows a screen and can start, Wayland first in a Wayland session.
void OpenDisplay()
{
    if (Sdl().Init(SDL_INIT_EVENTS) != 0) Fail("Cannot start SDL");
    // The window XScreenSaver lends is an X window, whatever the session prefers.
    if (std::getenv("XSCREENSAVER_WINDOW")) Sdl().SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    std::vector<std::string> tried;
    const char* named = Sdl().GetHint(SDL_HINT_VIDEODRIVER);
    if (named && *named) {
        if (Sdl().InitSubSystem(SDL_INIT_VIDEO) == 0) return;
        tried.emplace_back(named);
    } else {
        std::vector<std::string> drivers;
        for (int i = 0; i < Sdl().GetNumVideoDrivers(); ++i) drivers.emplace_back(Sdl().GetVideoDriver(i));
        // SDL 2 tries X11 first, which a Wayland session offers through XWayland; there a
        // window asks in vain to cover the screen when the compositor's X window manager
        // starts after it (X programs start XWayland on demand). The session's own
        // protocol comes first, X11 when it cannot start.
        if (WaylandSession())
            std::stable_partition(drivers.begin(), drivers.end(), [](const std::string& d) { return SameName(d, "wayland"); });
        for (const std::string& driver : drivers) {
            if (ShowsNothing(driver) || !WaylandReachable(driver)) continue;
            tried.push_back(driver);
            Sdl().SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
            const bool opened = Sdl().InitSubSystem(SDL_INIT_VIDEO) == 0;
            Sdl().ResetHint(SDL_HINT_VIDEODRIVER);
            if (opened) return;
        }
    }
    Sdl().Quit();
    NoDisplay(tried);
}

// SDL's default window surface on X11 is a texture that is drawn whole onto the window at
// every update, whatever rectangles the update names; the driver's own surface (shared
// memory on a local display) sends only those rectangles. The other drivers keep SDL's choice.
void PreferDriverWindowSurface(const char* driver)
{
    if (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "offscreen") == 0)
        Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// Copies area of a 32-bit surface to the same place of an SDL surface of any pixel format.
void CopyArea(const TSurface& from, SDL_Surface& to, const TRect& area)
{
    const bool locked = SDL_MUSTLOCK(&to);
    if (locked && Sdl().LockSurface(&to) != 0) Fail("Cannot draw in a window");
    const auto* source = reinterpret_cast<const uint8_t*>(from.Pixels32(area.Top) + area.Left);
    auto* dest = static_cast<uint8_t*>(to.pixels) + static_cast<size_t>(area.Top) * static_cast<size_t>(to.pitch) +
                 static_cast<size_t>(area.Left) * to.format->BytesPerPixel;
    const int result = Sdl().ConvertPixels(area.Width(), area.Height(), SDL_PIXELFORMAT_RGB888, source, from.Stride(),
                                         to.format->format, dest, to.pitch);
    if (locked) Sdl().UnlockSurface(&to);
    if (result != 0) Fail("Cannot draw in a window");
}

uint32_t ShiftOf(uint16_t mod)
{
    uint32_t s = 0;
    if (mod & KMOD_SHIFT) s |= ssShift;
    if (mod & KMOD_ALT) s |= ssAlt;
    if (mod & KMOD_CTRL) s |= ssCtrl;
    return s;
}

// Typed text's characters; a byte that starts no well-formed character is passed over.
std::vector<char32_t> DecodeUtf8(const std::string& text)
{
    std::vector<char32_t> result;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        char32_t point = lead;
        const size_t length = lead < 0x80 ? 1 : Utf8SequenceLength(text, at, point);
        if (length > 0) result.push_back(point);
        at += length > 0 ? length : 1;
    }
    return result;
}
}  // namespace

TSdlBackend::TSdlBackend()
{
    Sdl().SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    Sdl().SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A full-screen show stays when a message box of its own takes the focus.
    Sdl().SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A window's close box already asks that window to close; a quit event is kept for
    // the system's own request to end the program.
    Sdl().SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // SDL's quit event for a signal does not say which one came; our handlers do, and they
    // hold a signal that comes while SDL starts until the watcher below hands it on.
    if (CatchTerminationSignals()) Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    TolerateSendsToDestroyedWindows();
    OpenDisplay();
    EndOnLostX11Connection();
    // A backend that cannot start leaves SDL as it found it.
    TScopeExit undo([this] {
        FLent.reset();
        FWakeReceiver.reset();
        Sdl().Quit();
    });
    const char* driver = Sdl().GetCurrentVideoDriver();
    PreferDriverWindowSurface(driver ? driver : "");
    FWakeEvent = Sdl().RegisterEvents(2);
    if (FWakeEvent == static_cast<uint32_t>(-1)) Fail("Cannot register events");
    FTerminateEvent = FWakeEvent + 1;
    Sdl().StartTextInput();
    if (const auto lent = XScreenSaverWindow()) {
        FLent = std::make_unique<TNative>();
        FLent->Lent = true;
        FLent->Window = Sdl().CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(*lent)));
        if (!FLent->Window) Fail("Cannot draw in the window of XScreenSaver");
        FLent->Id = Sdl().GetWindowID(FLent->Window);
        WatchExposures(FLent->Window);
        // SDL wakes its wait for events by sending an event to the window it made last,
        // and an event sent to the daemon's window would go to the daemon: a window of
        // our own, never shown, takes the wake-ups, for the signals and the threads.
        FWakeReceiver.reset(Sdl().CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN));
        if (!FWakeReceiver) Fail("Cannot create a window");
        int width = 0, height = 0;
        Sdl().GetWindowSize(FLent->Window, &width, &height);
        FLentSize = TSize{width, height};
    }
    const TSize screen = ScreenSize();
    SetScreenDevice(screen.cx, screen.cy, 32);
    FSignals = std::make_unique<TTerminationSignalWatcher>([event = FTerminateEvent](int signal) {
        SDL_Event ev{};
        ev.type = event;
        ev.user.code = signal;
        Sdl().PushEvent(&ev);
    });
    undo.Dismiss();
}

TSdlBackend::~TSdlBackend()
{
    FSignals.reset();
    FWindows.clear();
    FLent.reset();
    FWakeReceiver.reset();
    Sdl().Quit();
}

TSize TSdlBackend::ScreenSize()
{
    if (FLentSize) return *FLentSize;
    SDL_Rect r;
    if (Sdl().GetDisplayBounds(0, &r) != 0) Fail("Cannot read the screen size");
    return TSize{r.w, r.h};
}

std::string TSdlBackend::WaylandConnectionLost()
{
    SDL_Window* any = FWakeReceiver ? FWakeReceiver.get() : nullptr;
    for (const auto& [hwnd, native] : FWindows)
        if (!any) any = native->Window;
    return ::WaylandConnectionLost(any);
}

std::vector<TRect> TSdlBackend::MonitorBounds()
{
    if (FLentSize) return {Rect(0, 0, FLentSize->cx, FLentSize->cy)};
    const TPoint origin = PrimaryOrigin();
    std::vector<TRect> monitors;
    const int count = Sdl().GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (Sdl().GetDisplayBounds(i, &r) != 0) Fail("Cannot read the screen size");
        monitors.push_back(Rect(r.x - origin.X, r.y - origin.Y, r.x - origin.X + r.w, r.y - origin.Y + r.h));
    }
    if (monitors.empty()) Fail("Cannot read the screen size");
    return monitors;
}

TPoint TSdlBackend::PrimaryOrigin()
{
    // SDL counts the primary monitor first, wherever the desktop places it.
    SDL_Rect r;
    if (FLentSize || Sdl().GetDisplayBounds(0, &r) != 0) return Point(0, 0);
    return Point(r.x, r.y);
}

TSdlBackend::TNative* TSdlBackend::NativeOf(HWND window)
{
    auto it = FWindows.find(window);
    return it == FWindows.end() ? nullptr : it->second.get();
}

HWND TSdlBackend::WindowOfId(uint32_t id) const
{
    for (const auto& [hwnd, native] : FWindows)
        if (native->Id == id) return hwnd;
    return nullptr;
}

bool TSdlBackend::IsLent(uint32_t id) const
{
    for (const auto& [hwnd, native] : FWindows)
        if (native->Id == id) return native->Lent;
    return false;
}

bool TSdlBackend::ShowInLentWindow(HWND window)
{
    if (!FLent) return false;
    FWindows[window] = std::move(FLent);
    return true;
}

void TSdlBackend::CreateNative(HWND window)
{
    const TWindowParams& p = window->Params;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    switch (p.Frame) {
    case TWindowFrame::None: flags |= SDL_WINDOW_BORDERLESS; break;
    case TWindowFrame::Sizeable: flags |= SDL_WINDOW_RESIZABLE; break;
    case TWindowFrame::Tool: flags |= SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR; break;
    default: break;
    }
    if (p.Topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    auto native = std::make_unique<TNative>();
    const TRect b = p.Bounds;
    const TPoint origin = PrimaryOrigin();
    native->Window = Sdl().CreateWindow(p.Caption.c_str(), b.Left + origin.X, b.Top + origin.Y, std::max(b.Width(), 1),
                                      std::max(b.Height(), 1), flags);
    if (!native->Window) Fail("Cannot create a window");
    native->Id = Sdl().GetWindowID(native->Window);
    FWindows[window] = std::move(native);
}

void TSdlBackend::WindowChanged(HWND window)
{
    TNative* native = NativeOf(window);
    if (!native) {
        if (!window->Visible) return;
        CreateNative(window);
        native = NativeOf(window);
    }
    native->WholeNext = true;
    // The daemon places, stacks and shows its window.
    if (native->Lent) return;
    const TWindowParams& p = window->Params;
    const TRect b = p.Bounds;
    Sdl().SetWindowTitle(native->Window, p.Caption.c_str());
    Sdl().SetWindowSize(native->Window, std::max(b.Width(), 1), std::max(b.Height(), 1));
    const TPoint origin = PrimaryOrigin();
    Sdl().SetWindowPosition(native->Window, b.Left + origin.X, b.Top + origin.Y);
    Sdl().SetWindowAlwaysOnTop(native->Window, p.Topmost ? SDL_TRUE : SDL_FALSE);
    if (p.Frame != TWindowFrame::Sizeable) {
        // A fixed frame: the window manager gets equal minimum and maximum sizes, so it
        // offers no resizing or maximising.
        Sdl().SetWindowMinimumSize(native->Window, std::max(b.Width(), 1), std::max(b.Height(), 1));
        Sdl().SetWindowMaximumSize(native->Window, std::max(b.Width(), 1), std::max(b.Height(), 1));
    }
    // Wayland lets no window place itself or stay above the desktop's panels, nor do the X
    // window managers of some desktops: a window without a frame that covers a whole
    // monitor asks to be full screen on it.
    const std::vector<TRect> monitors = MonitorBounds();
    const bool covers =
        p.Frame == TWindowFrame::None && std::find(monitors.begin(), monitors.end(), b) != monitors.end();
    Sdl().SetWindowFullscreen(native->Window, covers ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (window->Visible) {
        Sdl().ShowWindow(native->Window);
        Sdl().RaiseWindow(native->Window);
    } else {
        Sdl().HideWindow(native->Window);
    }
}

void TSdlBackend::WindowDestroyed(HWND window) { FWindows.erase(window); }

void TSdlBackend::Present(HWND window, const TRect& rect)
{
    TNative* native = NativeOf(window);
    if (!native || !window->Surface) return;
    const TSurface& surface = *window->Surface;
    SDL_Surface* target = Sdl().GetWindowSurface(native->Window);
    if (!target) Fail("Cannot draw in a window");
    if (target != native->Shown || target->w != native->ShownWidth || target->h != native->ShownHeight)
        native->WholeNext = true;
    // The window may differ in size from the surface for a moment, until SDL hears of a
    // size change; only the part both cover is copied.
    const TRect common = Rect(0, 0, std::min(surface.Width(), target->w), std::min(surface.Height(), target->h));
    const bool whole = native->WholeNext;
    const TRect area = whole ? common : IntersectRect(rect, common);
    if (whole && common != Rect(0, 0, target->w, target->h)) Sdl().FillRect(target, nullptr, 0);
    if (!area.IsEmpty()) CopyArea(surface, *target, area);
    const SDL_Rect changed{area.Left, area.Top, area.Width(), area.Height()};
    if (whole)
        Sdl().UpdateWindowSurface(native->Window);
    else if (!area.IsEmpty())
        Sdl().UpdateWindowSurfaceRects(native->Window, &changed, 1);
    native->Shown = target;
    native->ShownWidth = target->w;
    native->ShownHeight = target->h;
    native->WholeNext = false;
}

void TSdlBackend::CursorVisibilityChanged(bool visible)
{
    // SDL would set the cursor of every window it knows, the daemon's too, and the daemon
    // keeps its window's cursor after the saver ends.
    if (FLentSize) return;
    Sdl().ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void TSdlBackend::ActivateWindow(HWND window)
{
    TNative* native = NativeOf(window);
    if (native && !native->Lent) {
        Sdl().RaiseWindow(native->Window);
        Sdl().SetWindowInputFocus(native->Window);
    }
}

void TSdlBackend::TranslateMotion(const SDL_MouseMotionEvent& motion)
{
    // Input in a daemon's window is the daemon's: it ends the saver when it decides.
    if (IsLent(motion.windowID)) return;
    TInputEvent e;
    e.Kind = TInputEvent::MouseMove;
    e.Window = WindowOfId(motion.windowID);
    e.Pos = Point(motion.x, motion.y);
    e.Shift = ShiftOf(Sdl().GetModState());
    FPending.push_back(e);
}

void TSdlBackend::TranslateButton(const SDL_MouseButtonEvent& button)
{
    if (IsLent(button.windowID)) return;
    TInputEvent e;
    e.Kind = button.type == SDL_MOUSEBUTTONDOWN ? TInputEvent::MouseDown : TInputEvent::MouseUp;
    e.Window = WindowOfId(button.windowID);
    e.Pos = Point(button.x, button.y);
    e.Button = button.button == SDL_BUTTON_RIGHT ? 1 : button.button == SDL_BUTTON_MIDDLE ? 2 : 0;
    e.DoubleClick = button.type == SDL_MOUSEBUTTONDOWN && button.clicks == 2;
    e.Shift = ShiftOf(Sdl().GetModState());
    FPending.push_back(e);
}

void TSdlBackend::TranslateWheel(const SDL_MouseWheelEvent& wheel)
{
    if (IsLent(wheel.windowID) || (wheel.y == 0 && wheel.x == 0)) return;
    TInputEvent e;
    e.Kind = TInputEvent::MouseWheel;
    e.Window = WindowOfId(wheel.windowID);
    int x = 0, y = 0;
    Sdl().GetMouseState(&x, &y);
    e.Pos = Point(x, y);
    // A sideways turn counts as a turn too.
    const int notches = wheel.y != 0 ? wheel.y : wheel.x;
    e.WheelDelta = (wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches) * 120;
    e.Shift = ShiftOf(Sdl().GetModState());
    FPending.push_back(e);
}

void TSdlBackend::TranslateKey(const SDL_KeyboardEvent& key)
{
    if (IsLent(key.windowID)) return;
    TInputEvent e;
    e.Kind = key.type == SDL_KEYDOWN ? TInputEvent::KeyDown : TInputEvent::KeyUp;
    e.Window = WindowOfId(key.windowID);
    e.Key = VirtualKeyOf(key.keysym.sym);
    e.Shift = ShiftOf(key.keysym.mod);
    e.System = (key.keysym.mod & KMOD_ALT) || key.keysym.sym == SDLK_F10;
    if (e.Key == 0) e.Key = static_cast<uint16_t>(key.keysym.scancode & 0xFF);
    FPending.push_back(e);
    if (key.type != SDL_KEYDOWN) return;
    // Keys that type a control character (Return, Escape, Ctrl+letter) give it as SDL gives
    // no text for them.
    if (uint8_t ch = ControlCharOf(key.keysym.sym, key.keysym.mod & KMOD_CTRL)) {
        e.Kind = TInputEvent::Char;
        e.Ch = ch;
        FPending.push_back(e);
    }
}

void TSdlBackend::TranslateText(const SDL_TextInputEvent& text)
{
    if (IsLent(text.windowID)) return;
    TInputEvent e;
    e.Kind = TInputEvent::Char;
    e.Window = WindowOfId(text.windowID);
    for (char32_t cp : DecodeUtf8(text.text)) {
        e.Ch = UnicodeTo1252(cp);
        if (e.Ch) FPending.push_back(e);
    }
}

void TSdlBackend::TranslateWindowEvent(const SDL_WindowEvent& window)
{
    TInputEvent e;
    e.Window = WindowOfId(window.windowID);
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE: e.Kind = TInputEvent::CloseRequest; break;
    case SDL_WINDOWEVENT_EXPOSED: e.Kind = TInputEvent::Exposed; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A new window surface: everything is painted and shown again.
        if (TNative* native = NativeOf(e.Window)) native->WholeNext = true;
        e.Kind = TInputEvent::Exposed;
        break;
    default: return;
    }
    FPending.push_back(e);
}

void TSdlBackend::TranslateQuit(int signalNumber)
{
    TInputEvent e;
    e.Kind = TInputEvent::TerminateRequest;
    e.SignalNumber = signalNumber;
    FPending.push_back(e);
}

void TSdlBackend::Translate(const SDL_Event& ev)
{
    switch (ev.type) {
    case SDL_MOUSEMOTION: return TranslateMotion(ev.motion);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return TranslateButton(ev.button);
    case SDL_MOUSEWHEEL: return TranslateWheel(ev.wheel);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return TranslateKey(ev.key);
    case SDL_TEXTINPUT: return TranslateText(ev.text);
    case SDL_WINDOWEVENT: return TranslateWindowEvent(ev.window);
    case SDL_QUIT:
        // SDL's Wayland driver asks to quit when its compositor has gone.
        if (const std::string lost = WaylandConnectionLost(); !lost.empty()) EndForLostDisplay(lost);
        return TranslateQuit(0);
    default:
        if (ev.type == FTerminateEvent) TranslateQuit(ev.user.code);
    }
}

std::optional<TInputEvent> TSdlBackend::PollEvent()
{
    SDL_Event ev;
    while (FPending.empty() && Sdl().PollEvent(&ev)) Translate(ev);
    if (FPending.empty()) return std::nullopt;
    TInputEvent e = FPending.front();
    FPending.pop_front();
    return e;
}

void TSdlBackend::WaitForEvent(std::optional<TClock::time_point> deadline)
{
    int timeout = -1;
    if (deadline) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - TClock::now()).count();
        if (ms <= 0) return;
        timeout = static_cast<int>(std::min<long long>(ms, 1000 * 60));
    }
    // Waiting without an event structure leaves the event queued for PollEvent; wake-up
    // events are dropped there.
    if (timeout < 0)
        Sdl().WaitEvent(nullptr);
    else
        Sdl().WaitEventTimeout(nullptr, timeout);
}

void TSdlBackend::Wake()
{
    SDL_Event ev{};
    ev.type = FWakeEvent;
    Sdl().PushEvent(&ev);
}

namespace {
std::unique_ptr<TBackend> MakeSdlBackend() { return std::make_unique<TSdlBackend>(); }
}  // namespace

void CatchTerminationRequests() { CatchTerminationSignals(); }

void UseDisplayBackend(const std::string& programName)
{
    SetLostDisplayProgramName(programName);
    SetDefaultBackendFactory(MakeSdlBackend);
}
