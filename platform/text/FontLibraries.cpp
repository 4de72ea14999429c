/*
 * Fills one table of function pointers for each library on first use and keeps it in a
 * function-local static, so later calls only return a reference.
 */
#include "platform/text/FontLibraries.h"

#include "platform/core/SharedLibrary.h"

namespace {

TFreeTypeApi LoadFreeType()
{
    // Static because the pointers copied into api lead into this library, which must stay loaded
    // after the function returns.
    static TSharedLibrary library("FreeType", {"libfreetype.so.6", "libfreetype.so"});
    TFreeTypeApi api;
#define CORVESSA_FONT_FUNCTION(name) api.name = library.Function<decltype(api.name)>("FT_" #name);
    CORVESSA_FREETYPE_FUNCTIONS(CORVESSA_FONT_FUNCTION)
#undef CORVESSA_FONT_FUNCTION
    return api;
}

TFontconfigApi LoadFontconfig()
{
    static TSharedLibrary library("fontconfig", {"libfontconfig.so.1", "libfontconfig.so"});
    TFontconfigApi api;
// The macro's argument supplies both member and symbol name: FontSort is looked up as
// "FcFontSort".
#define CORVESSA_FONT_FUNCTION(name) api.name = library.Function<decltype(api.name)>("Fc" #name);
    CORVESSA_FONTCONFIG_FUNCTIONS(CORVESSA_FONT_FUNCTION)
#undef CORVESSA_FONT_FUNCTION
    return api;
}

}  // namespace

// A load that failed raises again at every call.
const TFreeTypeApi& FreeType()
{
    static const TFreeTypeApi api = LoadFreeType();
    return api;
}

const TFontconfigApi& Fontconfig()
{
    static const TFontconfigApi api = LoadFontconfig();
    return api;
}
