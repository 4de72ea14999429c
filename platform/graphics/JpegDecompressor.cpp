#include "platform/graphics/JpegDecompressor.h"

#include <cstring>

#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/core/ScopeExit.h"

namespace {
// Real progressive files use about ten scans. Each scan walks the whole picture, so a file
// made of thousands of tiny scans would keep the slideshow busy for minutes.
constexpr int MaxScans = 1000;

// Warnings (corrupt but passable data) are neither printed nor fatal. That includes "Premature
// end of JPEG file": libjpeg fills in what a file cut short lacks, and a slide whose last bytes
// were lost is still worth showing, as the original platform, which ignores warnings, shows it.
void OutputMessage(j_common_ptr) {}

// Adobe's programs write CMYK inverted (0 = full ink) and mark the file with their APP14
// marker; CMYK without the marker is taken as plain.
uint32_t CmykToRgb(int c, int m, int y, int k, bool inverted)
{
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    const auto scale = [k](int v) { return static_cast<uint32_t>((v * k + 127) / 255); };
    return scale(c) << 16 | scale(m) << 8 | scale(y);
}
}  // namespace

void TJpegDecompressor::ErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TErrorManager*>(info->err)->Jump, 1);
}

void TJpegDecompressor::CountScans(j_common_ptr info)
{
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > MaxScans) {
        reinterpret_cast<TErrorManager*>(info->err)->TooManyScans = true;
        std::longjmp(reinterpret_cast<TErrorManager*>(info->err)->Jump, 1);
    }
}

void TJpegDecompressor::Raise() const
{
    if (FErrors.TooManyScans) throw EInvalidGraphic("JPEG image has too many scans");
    throw EInvalidGraphic(Format("JPEG error #%d", {FErrors.Public.msg_code}));
}

TJpegDecompressor::TJpegDecompressor(const std::string& bytes)
{
    FInfo.err = jpeg_std_error(&FErrors.Public);
    FErrors.Public.error_exit = ErrorExit;
    FErrors.Public.output_message = OutputMessage;
    FProgress.progress_monitor = CountScans;
    TScopeExit undo([this] { jpeg_destroy_decompress(&FInfo); });
    Run([this] { jpeg_create_decompress(&FInfo); });
    FInfo.progress = &FProgress;
    Run([&] {
        jpeg_mem_src(&FInfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        jpeg_read_header(&FInfo, TRUE);
    });
    undo.Dismiss();
}

TJpegDecompressor::~TJpegDecompressor() { jpeg_destroy_decompress(&FInfo); }

bool TJpegDecompressor::Cmyk() const
{
    return FInfo.jpeg_color_space == JCS_CMYK || FInfo.jpeg_color_space == JCS_YCCK;
}

void TJpegDecompressor::OutputTrueColour()
{
    FInfo.out_color_space = Cmyk() ? JCS_CMYK : JCS_EXT_BGRX;
    Run([this] { jpeg_calc_output_dimensions(&FInfo); });
}

void TJpegDecompressor::StoreRow(const JSAMPLE* decoded, uint32_t* pixels, int count) const
{
    if (Cmyk()) {
        const bool inverted = FInfo.saw_Adobe_marker;
        for (int x = 0; x < count; ++x) {
            const JSAMPLE* p = decoded + static_cast<size_t>(x) * 4;
            pixels[x] = CmykToRgb(p[0], p[1], p[2], p[3], inverted);
        }
        return;
    }
    // libjpeg fills the X byte with 0xFF; surface pixels keep it 0.
    for (int x = 0; x < count; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, decoded + static_cast<size_t>(x) * 4, 4);
        pixels[x] = pixel & 0xFFFFFF;
    }
}

uint64_t TJpegDecompressor::WorkspaceBytes(bool quantize)
{
    const uint64_t pixels = static_cast<uint64_t>(FInfo.output_width) * FInfo.output_height;
    uint64_t bytes = 0;
    if (jpeg_has_multiple_scans(&FInfo)) bytes += pixels * static_cast<uint64_t>(FInfo.num_components) * 2;
    if (quantize) bytes += pixels * 3;
    return bytes;
}
