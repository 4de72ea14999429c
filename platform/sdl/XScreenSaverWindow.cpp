/*
 * Finds the X window lent through the environment and arranges for its expose events. The id is
 * parsed, then checked on a short-lived connection of its own before SDL is given it; exposures
 * are requested later, on SDL's own connection, once SDL has wrapped the window. Both steps reach
 * Xlib through one table of functions loaded at run time. Builds without the X headers refuse a
 * lent window.
 */
#include "platform/sdl/XScreenSaverWindow.h"

#include <cstdlib>
#include <string>

#include "platform/core/Exception.h"
#include "platform/sdl/SdlApi.h"

#if defined(__linux__) && __has_include(<X11/Xlib.h>)
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

// Xlib as SDL's driver loads it; the program needs no link to it of its own.
struct TXlib {
    Display* (*OpenDisplay)(const char*) = nullptr;
    int (*CloseDisplay)(Display*) = nullptr;
    Status (*GetWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    XErrorHandler (*SetErrorHandler)(XErrorHandler) = nullptr;
    int (*SelectInput)(Display*, Window, long) = nullptr;
    int (*Flush)(Display*) = nullptr;

    // Gives the whole table or null, so callers check one pointer and may then call each function
    // in it.
    static const TXlib* Get()
    {
        static const TXlib xlib = [] {
            TXlib x;
            void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);  // held for the whole run
            if (!lib) return x;
            x.OpenDisplay = reinterpret_cast<decltype(x.OpenDisplay)>(dlsym(lib, "XOpenDisplay"));
            x.CloseDisplay = reinterpret_cast<decltype(x.CloseDisplay)>(dlsym(lib, "XCloseDisplay"));
            x.GetWindowAttributes = reinterpret_cast<decltype(x.GetWindowAttributes)>(dlsym(lib, "XGetWindowAttributes"));
            x.SetErrorHandler = reinterpret_cast<decltype(x.SetErrorHandler)>(dlsym(lib, "XSetErrorHandler"));
            x.SelectInput = reinterpret_cast<decltype(x.SelectInput)>(dlsym(lib, "XSelectInput"));
            x.Flush = reinterpret_cast<decltype(x.Flush)>(dlsym(lib, "XFlush"));
            return x;
        }();
        const bool complete = xlib.OpenDisplay && xlib.CloseDisplay && xlib.GetWindowAttributes &&
                              xlib.SetErrorHandler && xlib.SelectInput && xlib.Flush;
        return complete ? &xlib : nullptr;
    }
};

// Swallowing the error lets XGetWindowAttributes return 0 for a bad id instead of ending the
// program.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Asked on a connection of its own: Xlib's own answer to a window that is not there ends the
// program, and SDL would ask about it without looking first.
bool WindowExists(unsigned long id)
{
    // Without Xlib or a display to connect to, the answer is no, and the caller then raises its
    // exception.
    const TXlib* x = TXlib::Get();
    if (!x) return false;
    Display* display = x->OpenDisplay(nullptr);
    if (!display) return false;
    // The error handler belongs to the whole process, not to one connection, so the previous one
    // is put back, and only after the close, which may still deliver errors.
    const XErrorHandler previous = x->SetErrorHandler(IgnoreError);
    XWindowAttributes attributes;
    // An InputOnly window exists but cannot be drawn in, so it does not count.
    const bool exists = x->GetWindowAttributes(display, id, &attributes) != 0 && attributes.c_class == InputOutput;
    x->CloseDisplay(display);
    x->SetErrorHandler(previous);
    return exists;
}

}  // namespace

std::optional<unsigned long> XScreenSaverWindow()
{
    const char* text = std::getenv("XSCREENSAVER_WINDOW");
    if (!text) return std::nullopt;
    char* end = nullptr;
    // Base 0 takes decimal and 0x-prefixed hexadecimal alike: "0x10" and "16" both give 16. Text
    // left over after the number is refused below.
    const unsigned long id = std::strtoul(text, &end, 0);
    if (end == text || *end != '\0' || id == 0 || !WindowExists(id))
        throw EOutOfResources(std::string("XSCREENSAVER_WINDOW (") + text + ") names no window to draw in");
    return id;
}

void WatchExposures(SDL_Window* window)
{
    const TXlib* x = TXlib::Get();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!x || !Sdl().GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // Only the exposures: the daemon keeps the keys, the buttons and the pointer's motion.
    x->SelectInput(info.info.x11.display, info.info.x11.window, ExposureMask);
    // Xlib only buffers the request; the flush sends it now rather than with some later call.
    x->Flush(info.info.x11.display);
}

#else

// An unset variable is still the ordinary case here; only a lent window is an error.
std::optional<unsigned long> XScreenSaverWindow()
{
    if (!std::getenv("XSCREENSAVER_WINDOW")) return std::nullopt;
    throw EOutOfResources("XSCREENSAVER_WINDOW names an X window, and this system draws on no X display");
}

void WatchExposures(SDL_Window*) {}

#endif
