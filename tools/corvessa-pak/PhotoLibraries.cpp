/*
 * Fills one table of function pointers per photo library, on first use. Each public accessor keeps
 * its table in a static local that a loader fills by expanding the header's function list, so a
 * function added to that list is looked up here as well. The tables are constant afterwards and
 * shared by all callers.
 */
#include "tools/corvessa-pak/PhotoLibraries.h"

#include "platform/core/SharedLibrary.h"

namespace corvessa_pak {

namespace {

TVipsApi LoadVips()
{
    // GLib's functions are found through libvips, which depends on it.
    static TSharedLibrary library("libvips", {"libvips.so.42", "libvips.so"});
    // The library is static because the pointers copied into api are valid only while it stays
    // loaded.
    TVipsApi api;
// The list entry F(vips_, init) becomes a lookup of "vips_init" stored in api.init, and F(g_,
// free) one of "g_free". The pointer type comes from the member, which the header declares from
// the library's own prototype.
#define CORVESSA_PHOTO_FUNCTION(prefix, name) api.name = library.Function<decltype(api.name)>(#prefix #name);
    CORVESSA_VIPS_FUNCTIONS(CORVESSA_PHOTO_FUNCTION)
#undef CORVESSA_PHOTO_FUNCTION
    return api;
}

TExifApi LoadExif()
{
    static TSharedLibrary library("libexif", {"libexif.so.12", "libexif.so"});
    TExifApi api;
#define CORVESSA_PHOTO_FUNCTION(name) api.name = library.Function<decltype(api.name)>("exif_" #name);
    CORVESSA_EXIF_FUNCTIONS(CORVESSA_PHOTO_FUNCTION)
#undef CORVESSA_PHOTO_FUNCTION
    return api;
}

TTurboJpegApi LoadTurboJpeg()
{
    static TSharedLibrary library("TurboJPEG", {"libturbojpeg.so.0", "libturbojpeg.so"});
    TTurboJpegApi api;
// TurboJPEG's names have no underscore after the prefix: F(Free) looks up "tjFree".
#define CORVESSA_PHOTO_FUNCTION(name) api.name = library.Function<decltype(api.name)>("tj" #name);
    CORVESSA_TURBOJPEG_FUNCTIONS(CORVESSA_PHOTO_FUNCTION)
#undef CORVESSA_PHOTO_FUNCTION
    return api;
}

THeifApi LoadHeif()
{
    static TSharedLibrary library("libheif", {"libheif.so.1", "libheif.so"});
    THeifApi api;
#define CORVESSA_PHOTO_FUNCTION(name) api.name = library.Function<decltype(api.name)>("heif_" #name);
    CORVESSA_HEIF_FUNCTIONS(CORVESSA_PHOTO_FUNCTION)
#undef CORVESSA_PHOTO_FUNCTION
    return api;
}

}  // namespace

// A load that failed raises again at every call; loading is safe from the worker threads.
const TVipsApi& Vips()
{
    // An exception leaves a static local uninitialised, so the next call tries again. Threads that
    // arrive during the first load wait for it.
    static const TVipsApi api = LoadVips();
    return api;
}

const TExifApi& Exif()
{
    static const TExifApi api = LoadExif();
    return api;
}

const TTurboJpegApi& TurboJpeg()
{
    static const TTurboJpegApi api = LoadTurboJpeg();
    return api;
}

const THeifApi& Heif()
{
    static const THeifApi api = LoadHeif();
    return api;
}

}  // namespace corvessa_pak
