#pragma once
// The libraries that prepare photos (libvips scales, converts and writes them, libexif reads
// how they lie, TurboJPEG turns them without loss, libheif says which HEIF pictures libvips
// can read), loaded when the first photo needs them (SharedLibrary.h): list, extract and
// test never load them.
#include <libexif/exif-data.h>
#include <libheif/heif.h>
#include <turbojpeg.h>
#include <vips/vips.h>

// The functions called, each as PREFIX<name>.
#define CORVESSA_VIPS_FUNCTIONS(F)      \
    F(vips_, init)                      \
    F(vips_, concurrency_set)           \
    F(vips_, cache_set_max)             \
    F(vips_, error_buffer)              \
    F(vips_, error_clear)               \
    F(vips_, thumbnail_buffer)          \
    F(vips_, thumbnail_image)           \
    F(vips_, jpegsave_buffer)           \
    F(vips_, image_new_from_memory)     \
    F(vips_, image_write_to_memory)     \
    F(vips_, image_set_int)             \
    F(vips_, image_get_width)           \
    F(vips_, image_get_height)          \
    F(vips_, image_get_bands)           \
    F(vips_, image_hasalpha)            \
    F(vips_, flatten)                   \
    F(vips_, colourspace)               \
    F(vips_, type_find)                 \
    F(g_, object_unref)                 \
    F(g_, free)                         \
    F(g_, log_set_handler)

#define CORVESSA_EXIF_FUNCTIONS(F) \
    F(data_new_from_data)          \
    F(data_unref)                  \
    F(data_get_byte_order)         \
    F(content_get_entry)           \
    F(get_short)

#define CORVESSA_TURBOJPEG_FUNCTIONS(F) \
    F(InitDecompress)                   \
    F(InitTransform)                    \
    F(DecompressHeader3)                \
    F(Transform)                        \
    F(GetErrorStr2)                     \
    F(Destroy)                          \
    F(Free)

#define CORVESSA_HEIF_FUNCTIONS(F) \
    F(have_decoder_for_format)

struct TVipsApi {
#define CORVESSA_PHOTO_FUNCTION(prefix, name) decltype(&::prefix##name) name;
    CORVESSA_VIPS_FUNCTIONS(CORVESSA_PHOTO_FUNCTION)
#undef CORVESSA_PHOTO_FUNCTION
};

struct TExifApi {
#define CORVESSA_PHOTO_FUNCTION(name) decltype(&::exif_##name) name;
    CORVESSA_EXIF_FUNCTIONS(CORVESSA_PHOTO_FUNCTION)
#undef CORVESSA_PHOTO_FUNCTION
};

struct TTurboJpegApi {
#define CORVESSA_PHOTO_FUNCTION(name) decltype(&::tj##name) name;
    CORVESSA_TURBOJPEG_FUNCTIONS(CORVESSA_PHOTO_FUNCTION)
#undef CORVESSA_PHOTO_FUNCTION
};

struct THeifApi {
#define CORVESSA_PHOTO_FUNCTION(name) decltype(&::heif_##name) name;
    CORVESSA_HEIF_FUNCTIONS(CORVESSA_PHOTO_FUNCTION)
#undef CORVESSA_PHOTO_FUNCTION
};

namespace corvessa_pak {

// The first call of each loads its library, and raises EOutOfResources "cannot load NAME
// (REASON)" when it cannot be loaded: the photo that needed it goes in as it is, or fails.
const TVipsApi& Vips();
const TExifApi& Exif();
const TTurboJpegApi& TurboJpeg();
const THeifApi& Heif();

}  // namespace corvessa_pak
