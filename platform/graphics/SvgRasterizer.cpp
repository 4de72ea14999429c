/*
 * Draws SVG text into a cairo image and copies the result into a TSurface of the same size.
 * librsvg parses the text first, a cairo surface and context are then made for it, and the pixels
 * are read only once the context is gone and the surface flushed. The library objects sit in
 * unique_ptrs whose deleters call through Svg(), so a throw at a later step releases what was
 * taken before it.
 */
#include "platform/graphics/SvgRasterizer.h"

#include "platform/core/Exception.h"
#include "platform/core/MemoryBudget.h"
#include "platform/graphics/SvgLibrary.h"

namespace {
struct TReleaseHandle {
    void operator()(RsvgHandle* handle) const { Svg().object_unref(handle); }
};
struct TReleaseSurface {
    void operator()(cairo_surface_t* surface) const { Svg().surface_destroy(surface); }
};
struct TReleaseContext {
    void operator()(cairo_t* context) const { Svg().destroy(context); }
};
struct TReleaseError {
    void operator()(GError* error) const { Svg().error_free(error); }
};

[[noreturn]] void Invalid() { throw EInvalidGraphic("Metafile is not valid"); }
}  // namespace

std::unique_ptr<TSurface> RasterizeSvg(const std::string& svg, double svgWidth, double svgHeight, int width,
                                       int height)
{
    // Written as !(x > 0) so that a NaN size is refused along with zero and negative ones.
    if (width <= 0 || height <= 0 || !(svgWidth > 0) || !(svgHeight > 0)) Invalid();
    // Cairo's picture and ours, side by side.
    ReserveCheck(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 8, "rendered metafile");

    GError* failure = nullptr;
    std::unique_ptr<RsvgHandle, TReleaseHandle> handle(
        Svg().handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &failure));
    std::unique_ptr<GError, TReleaseError> error(failure);
    if (!handle) Invalid();

    std::unique_ptr<cairo_surface_t, TReleaseSurface> pixels(
        Svg().image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports a failed creation through the status of the surface it returns, not by a null
    // pointer.
    if (Svg().surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) throw EOutOfMemory("Out of memory");
    {
        std::unique_ptr<cairo_t, TReleaseContext> context(Svg().create(pixels.get()));
        // A region 200 units wide on 100 pixels gives a factor of 0.5.
        Svg().scale(context.get(), width / svgWidth, height / svgHeight);
        const RsvgRectangle viewport{0, 0, svgWidth, svgHeight};
        failure = nullptr;
        const bool drawn = Svg().handle_render_document(handle.get(), context.get(), &viewport, &failure);
        // Taken over before the test, so the error is freed when Invalid throws.
        error.reset(failure);
        if (!drawn) Invalid();
    }
    Svg().surface_flush(pixels.get());

    // Cairo keeps colours premultiplied by alpha, which is exactly the colour over black.
    auto surface = std::make_unique<TSurface>(width, height, 32);
    const unsigned char* data = Svg().image_surface_get_data(pixels.get());
    const int stride = Svg().image_surface_get_stride(pixels.get());
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        uint32_t* out = surface->Pixels32(y);
        // Drops the alpha byte: half-covered white, stored as 0x80808080, becomes 0x808080.
        for (int x = 0; x < width; ++x) out[x] = row[x] & 0xFFFFFF;
    }
    return surface;
}
