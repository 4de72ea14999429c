#include "platform/graphics/Emf2SvgLibrary.h"

#include "platform/core/SharedLibrary.h"

const TEmf2SvgApi& Emf2Svg()
{
    static TSharedLibrary library("libemf2svg", {"libemf2svg.so.1", "libemf2svg.so"});
    // A load that failed raises again at every call.
    static const TEmf2SvgApi api{library.Function<decltype(&::emf2svg)>("emf2svg")};
    return api;
}
