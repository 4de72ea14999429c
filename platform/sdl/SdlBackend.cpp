#include "platform/sdl/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <deque>

#include "platform/Exception.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Surface.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/ui/Window.h"

struct TSdlBackend::TNative {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    uint32_t id = 0;
    ~TNative()
    {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

namespace {
std::deque<TInputEvent>& Pending()
{
    static std::deque<TInputEvent> pending;
    return pending;
}

[[noreturn]] void Fail(const char* what)
{
    throw EOutOfResources(std::string(what) + ": " + SDL_GetError());
}

uint32_t ShiftOf(uint16_t mod)
{
    uint32_t s = 0;
    if (mod & KMOD_SHIFT) s |= 1;
    if (mod & KMOD_ALT) s |= 2;
    if (mod & KMOD_CTRL) s |= 4;
    return s;
}

// Decodes UTF-8 text input into code points.
std::vector<char32_t> DecodeUtf8(const char* text)
{
    std::vector<char32_t> result;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        char32_t cp;
        int extra;
        if (*p < 0x80) { cp = *p; extra = 0; }
        else if ((*p >> 5) == 6) { cp = *p & 0x1F; extra = 1; }
        else if ((*p >> 4) == 14) { cp = *p & 0x0F; extra = 2; }
        else if ((*p >> 3) == 30) { cp = *p & 0x07; extra = 3; }
        else { ++p; continue; }
        ++p;
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) cp = (cp << 6) | (*p & 0x3F);
        result.push_back(cp);
    }
    return result;
}
}  // namespace

TSdlBackend::TSdlBackend()
{
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) Fail("Cannot open the display");
    FWakeEvent = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    const TSize screen = ScreenSize();
    SetScreenDevice(screen.cx, screen.cy, 32);
}

TSdlBackend::~TSdlBackend()
{
    FWindows.clear();
    SDL_Quit();
}

TSize TSdlBackend::ScreenSize()
{
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0) Fail("Cannot read the screen size");
    return TSize{r.w, r.h};
}

TSdlBackend::TNative* TSdlBackend::NativeOf(HWND window)
{
    auto it = FWindows.find(window);
    return it == FWindows.end() ? nullptr : it->second.get();
}

HWND TSdlBackend::WindowOfId(uint32_t id) const
{
    for (const auto& [hwnd, native] : FWindows)
        if (native->id == id) return hwnd;
    return nullptr;
}

void TSdlBackend::CreateNative(HWND window)
{
    const TWindowParams& p = window->params;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    switch (p.frame) {
    case TWindowFrame::None: flags |= SDL_WINDOW_BORDERLESS; break;
    case TWindowFrame::Sizeable: flags |= SDL_WINDOW_RESIZABLE; break;
    case TWindowFrame::Tool: flags |= SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR; break;
    default: break;
    }
    if (p.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    auto native = std::make_unique<TNative>();
    const TRect b = p.bounds;
    native->window = SDL_CreateWindow(p.caption.c_str(), b.Left, b.Top, std::max(b.Width(), 1), std::max(b.Height(), 1), flags);
    if (!native->window) Fail("Cannot create a window");
    native->renderer = SDL_CreateRenderer(native->window, -1, SDL_RENDERER_SOFTWARE);
    if (!native->renderer) Fail("Cannot draw in a window");
    native->id = SDL_GetWindowID(native->window);
    FWindows[window] = std::move(native);
}

void TSdlBackend::ResizeTexture(TNative& native, int width, int height)
{
    if (native.texture && native.textureWidth == width && native.textureHeight == height) return;
    if (native.texture) SDL_DestroyTexture(native.texture);
    native.texture = SDL_CreateTexture(native.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!native.texture) Fail("Cannot make a window texture");
    native.textureWidth = width;
    native.textureHeight = height;
}

void TSdlBackend::WindowChanged(HWND window)
{
    TNative* native = NativeOf(window);
    if (!native) {
        if (!window->visible) return;
        CreateNative(window);
        native = NativeOf(window);
    }
    const TWindowParams& p = window->params;
    const TRect b = p.bounds;
    SDL_SetWindowTitle(native->window, p.caption.c_str());
    SDL_SetWindowSize(native->window, std::max(b.Width(), 1), std::max(b.Height(), 1));
    SDL_SetWindowPosition(native->window, b.Left, b.Top);
    SDL_SetWindowAlwaysOnTop(native->window, p.topmost ? SDL_TRUE : SDL_FALSE);
    if (p.frame != TWindowFrame::Sizeable) {
        // A fixed frame: the window manager gets equal minimum and maximum sizes, so it
        // offers no resizing or maximising.
        SDL_SetWindowMinimumSize(native->window, std::max(b.Width(), 1), std::max(b.Height(), 1));
        SDL_SetWindowMaximumSize(native->window, std::max(b.Width(), 1), std::max(b.Height(), 1));
    }
    if (window->visible) {
        SDL_ShowWindow(native->window);
        SDL_RaiseWindow(native->window);
    } else {
        SDL_HideWindow(native->window);
    }
}

void TSdlBackend::WindowDestroyed(HWND window) { FWindows.erase(window); }

void TSdlBackend::Present(HWND window, const TRect&)
{
    TNative* native = NativeOf(window);
    if (!native || !window->surface) return;
    TSurface& s = *window->surface;
    ResizeTexture(*native, s.Width(), s.Height());
    SDL_UpdateTexture(native->texture, nullptr, s.Pixels32(), s.Stride());
    SDL_RenderClear(native->renderer);
    SDL_RenderCopy(native->renderer, native->texture, nullptr, nullptr);
    SDL_RenderPresent(native->renderer);
}

void TSdlBackend::CursorVisibilityChanged(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void TSdlBackend::ActivateWindow(HWND window)
{
    if (TNative* native = NativeOf(window)) {
        SDL_RaiseWindow(native->window);
        SDL_SetWindowInputFocus(native->window);
    }
}

std::optional<TInputEvent> TSdlBackend::PollEvent()
{
    SDL_Event ev;
    while (Pending().empty() && SDL_PollEvent(&ev)) {
        TInputEvent e;
        switch (ev.type) {
        case SDL_MOUSEMOTION:
            e.kind = TInputEvent::MouseMove;
            e.window = WindowOfId(ev.motion.windowID);
            e.pos = Point(ev.motion.x, ev.motion.y);
            e.shift = ShiftOf(SDL_GetModState());
            Pending().push_back(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? TInputEvent::MouseDown : TInputEvent::MouseUp;
            e.window = WindowOfId(ev.button.windowID);
            e.pos = Point(ev.button.x, ev.button.y);
            e.button = ev.button.button == SDL_BUTTON_RIGHT ? 1 : ev.button.button == SDL_BUTTON_MIDDLE ? 2 : 0;
            e.doubleClick = ev.type == SDL_MOUSEBUTTONDOWN && ev.button.clicks == 2;
            e.shift = ShiftOf(SDL_GetModState());
            Pending().push_back(e);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            e.kind = ev.type == SDL_KEYDOWN ? TInputEvent::KeyDown : TInputEvent::KeyUp;
            e.window = WindowOfId(ev.key.windowID);
            e.key = VirtualKeyOf(ev.key.keysym.sym);
            e.shift = ShiftOf(ev.key.keysym.mod);
            e.system = (ev.key.keysym.mod & KMOD_ALT) || ev.key.keysym.sym == SDLK_F10;
            if (e.key == 0) e.key = static_cast<uint16_t>(ev.key.keysym.scancode & 0xFF);
            Pending().push_back(e);
            if (ev.type == SDL_KEYDOWN) {
                if (uint8_t ch = ControlCharOf(ev.key.keysym.sym, ev.key.keysym.mod & KMOD_CTRL)) {
                    TInputEvent c = e;
                    c.kind = TInputEvent::Char;
                    c.ch = ch;
                    Pending().push_back(c);
                }
            }
            break;
        }
        case SDL_TEXTINPUT:
            for (char32_t cp : DecodeUtf8(ev.text.text)) {
                e.kind = TInputEvent::Char;
                e.window = WindowOfId(ev.text.windowID);
                e.ch = UnicodeTo1252(cp);
                if (e.ch) Pending().push_back(e);
            }
            break;
        case SDL_WINDOWEVENT:
            e.window = WindowOfId(ev.window.windowID);
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                e.kind = TInputEvent::CloseRequest;
                Pending().push_back(e);
            } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
                e.kind = TInputEvent::Exposed;
                Pending().push_back(e);
            }
            break;
        default:
            break;
        }
    }
    if (Pending().empty()) return std::nullopt;
    TInputEvent e = Pending().front();
    Pending().pop_front();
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
        SDL_WaitEvent(nullptr);
    else
        SDL_WaitEventTimeout(nullptr, timeout);
}

void TSdlBackend::Wake()
{
    SDL_Event ev{};
    ev.type = FWakeEvent;
    SDL_PushEvent(&ev);
}

namespace {
std::unique_ptr<TBackend> MakeSdlBackend() { return std::make_unique<TSdlBackend>(); }
}  // namespace

void UseDisplayBackend() { SetDefaultBackendFactory(MakeSdlBackend); }
