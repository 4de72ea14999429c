#include "platform/graphics/WmfLibrary.h"

#include "platform/core/SharedLibrary.h"

namespace {

TWmfApi Load()
{
    // libwmf draws through libwmflite, which it brings along.
    static TSharedLibrary library("libwmf", {"libwmf-0.2.so.7", "libwmf.so"});
    TWmfApi api;
#define CORVESSA_WMF_FUNCTION(name) api.name = library.Function<decltype(api.name)>("wmf_" #name);
    CORVESSA_WMF_FUNCTIONS(CORVESSA_WMF_FUNCTION)
#undef CORVESSA_WMF_FUNCTION
    return api;
}

}  // namespace

const TWmfApi& Wmf()
{
    // A load that failed raises again at every call.
    static const TWmfApi api = Load();
    return api;
}
