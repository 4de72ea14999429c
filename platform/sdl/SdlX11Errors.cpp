#include "platform/sdl/SdlX11Errors.h"

#if defined(__linux__) && __has_include(<X11/Xlib.h>) && __has_include(<X11/Xproto.h>)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/sdl/LostDisplay.h"

namespace {

XErrorHandler gPrevious = nullptr;

// The same copy of Xlib that SDL's driver loads, held for the whole run so that handlers
// stay in a loaded library; the program needs no link to Xlib of its own.
void* Xlib()
{
    static void* const xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    return xlib;
}

int EndOnIoError(Display* display)
{
    const int error = errno;
    const char* name = display ? DisplayString(display) : nullptr;
    const std::string server = std::string("the X server") + (name && *name ? std::string(" ") + name : "");
    // A server that went away shows as the end of the connection or a broken pipe; errno
    // may also still hold what an interrupted wait left there.
    if (error == 0 || error == EPIPE || error == EAGAIN || error == ECONNRESET || error == EINTR)
        EndForLostDisplay(server + " closed the connection");
    EndForLostDisplay(server + ": " + std::strerror(error));
}

int IgnoreSendsToDestroyedWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return gPrevious ? gPrevious(display, error) : 0;
}

}  // namespace

void TolerateSendsToDestroyedWindows()
{
    if (!Xlib()) return;
    auto set = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(Xlib(), "XSetErrorHandler"));
    if (!set) return;
    const XErrorHandler previous = set(IgnoreSendsToDestroyedWindows);
    if (previous != IgnoreSendsToDestroyedWindows) gPrevious = previous;
}

void EndOnLostX11Connection()
{
    if (!Xlib()) return;
    auto set = reinterpret_cast<XIOErrorHandler (*)(XIOErrorHandler)>(dlsym(Xlib(), "XSetIOErrorHandler"));
    if (set) set(EndOnIoError);
}

#else

void TolerateSendsToDestroyedWindows() {}
void EndOnLostX11Connection() {}

#endif
