#include "tools/corvessa-pak/PictureScaler.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "platform/core/Exception.h"
#include "tools/corvessa-pak/JpegSegments.h"
#include "tools/corvessa-pak/PhotoLibraries.h"

namespace corvessa_pak {

namespace {

struct TUnref {
    void operator()(VipsImage* image) const { Vips().object_unref(image); }
};
using TImage = std::unique_ptr<VipsImage, TUnref>;

struct TGFree {
    void operator()(void* p) const { Vips().free(p); }
};

[[noreturn]] void Fail(const std::string& what)
{
    std::string reason = Vips().error_buffer();
    Vips().error_clear();
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    if (const size_t line = reason.find('\n'); line != std::string::npos) reason.resize(line);
    throw Exception(what + (reason.empty() ? "" : ": " + reason));
}

// The image an operation made, or Fail. made is read once the operation has set it.
TImage Then(int status, VipsImage* const& made, const std::string& what)
{
    if (status != 0) Fail(what);
    return TImage(made);
}

}  // namespace

// libvips keeps process-wide state; it is started once, on first use. Each picture is
// worked on by one thread of ours, so libvips's own pool is kept to one thread per call,
// and its cache of operations off: no picture is seen twice.
void StartVips()
{
    static std::once_flag started;
    std::call_once(started, [] {
        if (Vips().init("corvessa-pak") != 0) throw Exception("Cannot start libvips");
        // libvips's warnings about damaged data would only garble the tool's output.
        Vips().log_set_handler("VIPS", G_LOG_LEVEL_WARNING, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
        Vips().concurrency_set(1);
        Vips().cache_set_max(0);
    });
}

TSize FittedSize(TSize size, TSize box)
{
    if (size.cx <= box.cx && size.cy <= box.cy) return size;
    // The side that limits is met exactly; the other is rounded from the same scale.
    if (int64_t{size.cx} * box.cy >= int64_t{size.cy} * box.cx)
        return {box.cx, std::max(1, static_cast<int>(std::lround(static_cast<double>(size.cy) * box.cx / size.cx)))};
    return {std::max(1, static_cast<int>(std::lround(static_cast<double>(size.cx) * box.cy / size.cy))), box.cy};
}

std::string FitJpeg(const std::string& jpeg, TSize box, int quality)
{
    StartVips();
    VipsImage* raw = nullptr;
    // A picture cut short would come out grey where its data ends: it goes in as it was.
    if (JpegIsCutShort(jpeg)) throw Exception("its data ends before the picture does");
    if (Vips().thumbnail_buffer(const_cast<char*>(jpeg.data()), jpeg.size(), &raw, box.cx, "height", box.cy, "size",
                              VIPS_SIZE_DOWN, nullptr) != 0)
        Fail("libvips cannot scale it");
    const TImage image(raw);
    // Turned upright, the picture must not be turned again by a viewer that reads the tag.
    Vips().image_set_int(image.get(), VIPS_META_ORIENTATION, 1);
    void* bytes = nullptr;
    size_t length = 0;
    if (Vips().jpegsave_buffer(image.get(), &bytes, &length, "Q", quality, "subsample_mode", VIPS_FOREIGN_SUBSAMPLE_ON,
                             nullptr) != 0)
        Fail("libvips cannot write it as a JPEG");
    const std::unique_ptr<void, TGFree> owned(bytes);
    return std::string(static_cast<const char*>(bytes), length);
}

std::string ConvertToJpeg(const std::string& picture, std::optional<TSize> box, int quality)
{
    StartVips();
    // Without a box the thumbnail keeps the size and only stands the picture upright.
    const TSize limit = box ? *box : TSize{VIPS_MAX_COORD, VIPS_MAX_COORD};
    VipsImage* made = nullptr;
    TImage image = Then(Vips().thumbnail_buffer(const_cast<char*>(picture.data()), picture.size(), &made, limit.cx,
                                                "height", limit.cy, "size", VIPS_SIZE_DOWN, nullptr),
                        made, "libvips cannot read it");
    if (Vips().image_hasalpha(image.get()))
        image = Then(Vips().flatten(image.get(), &made, nullptr), made, "libvips cannot lay it on black");
    // Grey, 16-bit or CMYK pictures become the 8-bit RGB that a JPEG holds.
    image = Then(Vips().colourspace(image.get(), &made, VIPS_INTERPRETATION_sRGB, nullptr), made,
                 "libvips cannot make its colours sRGB");
    void* bytes = nullptr;
    size_t length = 0;
    if (Vips().jpegsave_buffer(image.get(), &bytes, &length, "Q", quality, "subsample_mode", VIPS_FOREIGN_SUBSAMPLE_ON,
                               "strip", TRUE, nullptr) != 0)
        Fail("libvips cannot write it as a JPEG");
    const std::unique_ptr<void, TGFree> owned(bytes);
    return std::string(static_cast<const char*>(bytes), length);
}

TRgbPixels FitPixels(const TRgbPixels& pixels, TSize box)
{
    StartVips();
    const TSize target = FittedSize(pixels.Size, box);
    if (target == pixels.Size) return pixels;
    const TImage in(Vips().image_new_from_memory(pixels.Bytes.data(), pixels.Bytes.size(), pixels.Size.cx,
                                               pixels.Size.cy, 3, VIPS_FORMAT_UCHAR));
    if (!in) Fail("libvips cannot take its pixels");
    VipsImage* raw = nullptr;
    if (Vips().thumbnail_image(in.get(), &raw, box.cx, "height", box.cy, "size", VIPS_SIZE_DOWN, nullptr) != 0)
        Fail("libvips cannot scale it");
    const TImage out(raw);
    size_t length = 0;
    const std::unique_ptr<void, TGFree> bytes(Vips().image_write_to_memory(out.get(), &length));
    if (!bytes) Fail("libvips cannot scale it");
    TRgbPixels result{{Vips().image_get_width(out.get()), Vips().image_get_height(out.get())}, {}};
    if (Vips().image_get_bands(out.get()) != 3 || length != static_cast<size_t>(result.Size.cx) * result.Size.cy * 3)
        throw Exception("libvips scaled it into an unexpected pixel layout");
    const auto* first = static_cast<const uint8_t*>(bytes.get());
    result.Bytes.assign(first, first + length);
    return result;
}

}  // namespace corvessa_pak
