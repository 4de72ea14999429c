#include "platform/sdl/SdlX11Errors.h"

#if defined(__linux__) && __has_include(<X11/Xlib.h>) && __has_include(<X11/Xproto.h>)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace {

XErrorHandler gPrevious = nullptr;

int IgnoreSendsToDestroyedWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return gPrevious ? gPrevious(display, error) : 0;
}

}  // namespace

void TolerateSendsToDestroyedWindows()
{
    // The same copy of Xlib that SDL's driver loads later, held for the whole run so the
    // handler stays in a loaded library; the program needs no link to Xlib of its own.
    static void* const xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!xlib) return;
    auto set = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(xlib, "XSetErrorHandler"));
    if (!set) return;
    const XErrorHandler previous = set(IgnoreSendsToDestroyedWindows);
    if (previous != IgnoreSendsToDestroyedWindows) gPrevious = previous;
}

#else

void TolerateSendsToDestroyedWindows() {}

#endif
