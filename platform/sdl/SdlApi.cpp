/*
 * Fills one table of SDL function pointers by name on the first call of Sdl and hands out that
 * same table afterwards.
 */
#include "platform/sdl/SdlApi.h"

#include "platform/core/SharedLibrary.h"

namespace {

TSdlApi Load()
{
    static TSharedLibrary library("SDL", {"libSDL2-2.0.so.0", "libSDL2.so"});
    TSdlApi api;
// The field's declared type is also the type asked for; ConvertPixels is looked up as
// "SDL_ConvertPixels".
#define CORVESSA_SDL_FUNCTION(name) api.name = library.Function<decltype(api.name)>("SDL_" #name);
    CORVESSA_SDL_FUNCTIONS(CORVESSA_SDL_FUNCTION)
#undef CORVESSA_SDL_FUNCTION
    api.GetWindowWMInfo = library.Function<decltype(api.GetWindowWMInfo)>("SDL_GetWindowWMInfo");
    return api;
}

}  // namespace

const TSdlApi& Sdl()
{
    // A load that failed raises again at every call.
    static const TSdlApi api = Load();
    return api;
}
