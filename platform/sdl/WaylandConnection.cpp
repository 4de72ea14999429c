/*
 * Asks libwayland for the error state of the display connection behind an SDL window and words it
 * as a message.
 */
#include "platform/sdl/WaylandConnection.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <cerrno>
#include <cstring>

#include "platform/sdl/SdlApi.h"

std::string WaylandConnectionLost(SDL_Window* window)
{
    const char* driver = Sdl().GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "wayland") != 0) return "";
    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the structure the caller was built with, so
    // it must be set before the query.
    SDL_VERSION(&info.version);
    if (!Sdl().GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return "";
    // SDL's driver has loaded the Wayland library already; the program needs no link to it.
    static void* const wayland = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    using TGetError = int (*)(struct wl_display*);
    // Looked up only after the driver proved to be Wayland's; a missing library or function counts
    // as no error.
    const auto getError = wayland ? reinterpret_cast<TGetError>(dlsym(wayland, "wl_display_get_error")) : nullptr;
    const int error = getError ? getError(info.info.wl.display) : 0;
    if (error == 0) return "";
    if (error == EPIPE || error == ECONNRESET) return "the Wayland compositor closed the connection";
    return std::string("the Wayland compositor: ") + std::strerror(error);
}
