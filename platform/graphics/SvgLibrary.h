#pragma once
// librsvg, with the cairo and GLib functions that come with it, which draw the SVG that
// metafiles become; loaded when the first metafile is drawn (SharedLibrary.h).
#include <cairo.h>
#include <librsvg/rsvg.h>

// The functions called, each as PREFIX<name>.
#define CORVESSA_SVG_FUNCTIONS(F)       \
    F(rsvg_, handle_new_from_data)      \
    F(rsvg_, handle_render_document)    \
    F(g_, object_unref)                 \
    F(g_, error_free)                   \
    F(cairo_, image_surface_create)     \
    F(cairo_, image_surface_get_data)   \
    F(cairo_, image_surface_get_stride) \
    F(cairo_, surface_status)           \
    F(cairo_, surface_flush)            \
    F(cairo_, surface_destroy)          \
    F(cairo_, create)                   \
    F(cairo_, scale)                    \
    F(cairo_, destroy)

struct TSvgApi {
#define CORVESSA_SVG_FUNCTION(prefix, name) decltype(&::prefix##name) name;
    CORVESSA_SVG_FUNCTIONS(CORVESSA_SVG_FUNCTION)
#undef CORVESSA_SVG_FUNCTION
};

// The first call loads librsvg, and raises EOutOfResources "cannot load librsvg (REASON)"
// when it cannot be loaded: the picture that needed it fails to load.
const TSvgApi& Svg();
