#pragma once
// libwmf, which turns WMF pictures into SVG, loaded when the first one is drawn
// (SharedLibrary.h): a program that shows no WMF never loads it.
#include <libwmf/api.h>
#include <libwmf/svg.h>

// The functions called, each as wmf_<name>.
#define CORVESSA_WMF_FUNCTIONS(F) \
    F(api_create)                 \
    F(api_destroy)                \
    F(mem_open)                   \
    F(scan)                       \
    F(play)                       \
    F(stream_create)              \
    F(stream_destroy)             \
    F(svg_function)

struct TWmfApi {
#define CORVESSA_WMF_FUNCTION(name) decltype(&::wmf_##name) name;
    CORVESSA_WMF_FUNCTIONS(CORVESSA_WMF_FUNCTION)
#undef CORVESSA_WMF_FUNCTION
};

// The first call loads libwmf, and raises EOutOfResources "cannot load libwmf (REASON)" when
// it cannot be loaded: the picture that needed it fails to load.
const TWmfApi& Wmf();
