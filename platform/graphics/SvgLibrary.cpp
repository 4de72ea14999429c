#include "platform/graphics/SvgLibrary.h"

#include "platform/core/SharedLibrary.h"

namespace {

TSvgApi Load()
{
    // cairo's and GLib's functions are found through librsvg, which depends on them.
    static TSharedLibrary library("librsvg", {"librsvg-2.so.2", "librsvg-2.so"});
    TSvgApi api;
#define CORVESSA_SVG_FUNCTION(prefix, name) api.name = library.Function<decltype(api.name)>(#prefix #name);
    CORVESSA_SVG_FUNCTIONS(CORVESSA_SVG_FUNCTION)
#undef CORVESSA_SVG_FUNCTION
    return api;
}

}  // namespace

const TSvgApi& Svg()
{
    // A load that failed raises again at every call.
    static const TSvgApi api = Load();
    return api;
}
