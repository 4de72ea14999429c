/*
 * Makes test pictures in foreign formats without storing any files. HalfTransparent fills a plain
 * RGBA buffer, and EncodeWithVips hands such a buffer to the libvips saver chosen by name and
 * returns the encoded bytes. An empty string stands for each failure, so a caller must check for
 * it before using the result.
 */
#include "tests/tools/ForeignFixtures.h"

#include <vips/vips.h>

#include <mutex>

namespace tools_test {

Rgba HalfTransparent(int width, int height, uint32_t colour)
{
    Rgba picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &picture.bytes[(static_cast<size_t>(y) * width + x) * 4];
            // Integer division gives an odd width its extra column on the transparent side: of 5
            // columns, 2 are opaque and 3 transparent.
            const bool opaque = x < width / 2;
            pixel[0] = opaque ? static_cast<uint8_t>(colour >> 16) : 255;
            pixel[1] = opaque ? static_cast<uint8_t>(colour >> 8) : 255;
            pixel[2] = opaque ? static_cast<uint8_t>(colour) : 255;
            pixel[3] = opaque ? 255 : 0;
        }
    return picture;
}

std::string EncodeWithVips(const Rgba& picture, const std::string& kind)
{
    static std::once_flag started;
    // libvips is started once per process, on the first call, even if several threads arrive
    // together.
    std::call_once(started, [] { VIPS_INIT("tools_tests"); });
    VipsImage* image = vips_image_new_from_memory_copy(picture.bytes.data(), picture.bytes.size(), picture.width,
                                                       picture.height, 4, VIPS_FORMAT_UCHAR);
    if (!image) return "";
    void* buffer = nullptr;
    size_t length = 0;
    // Starts as failed, so a kind that no branch knows ends in the empty string too.
    int failed = 1;
    if (kind == "png")
        failed = vips_pngsave_buffer(image, &buffer, &length, nullptr);
    else if (kind == "webp")
        failed = vips_webpsave_buffer(image, &buffer, &length, "lossless", TRUE, nullptr);
    else if (kind == "tiff")
        failed = vips_tiffsave_buffer(image, &buffer, &length, nullptr);
    else if (kind == "heic")
        failed = vips_heifsave_buffer(image, &buffer, &length, "compression", VIPS_FOREIGN_HEIF_COMPRESSION_HEVC,
                                      "Q", 95, nullptr);
    else if (kind == "avif")
        failed = vips_heifsave_buffer(image, &buffer, &length, "compression", VIPS_FOREIGN_HEIF_COMPRESSION_AV1,
                                      "Q", 95, nullptr);
    g_object_unref(image);
    if (failed) {
        // libvips gathers its messages in one buffer; emptying it keeps this failure out of a
        // later report.
        vips_error_clear();
        return "";
    }
    std::string bytes(static_cast<const char*>(buffer), length);
    // The saver allocated the buffer through GLib, so it is released there, after the bytes were
    // copied.
    g_free(buffer);
    return bytes;
}

}  // namespace tools_test
