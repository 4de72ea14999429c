#include "platform/graphics/JpegDecoder.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <vector>

#include <jpeglib.h>

#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/core/MemoryBudget.h"
#include "platform/core/ScopeExit.h"

namespace {
// Real progressive files use about ten scans. Each scan walks the whole picture, so a file
// made of thousands of tiny scans would keep the slideshow busy for minutes.
constexpr int MaxScans = 1000;

// libjpeg reaches fatal errors through error_exit, which must not return. It jumps back to
// TDecompressor::Run, the frame that called into libjpeg; everything between belongs to
// libjpeg or to lambdas that hold no objects with destructors, so nothing is skipped that
// needed cleaning up.
struct TErrorManager {
    jpeg_error_mgr Public;  // first: libjpeg sees only this part
    std::jmp_buf Jump;
    bool TooManyScans = false;
};

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TErrorManager*>(info->err)->Jump, 1);
}

// Warnings (corrupt but passable data) are neither printed nor fatal. That includes "Premature
// end of JPEG file": libjpeg fills in what a file cut short lacks, and a slide whose last bytes
// were lost is still worth showing, as the original platform, which ignores warnings, shows it.
void OutputMessage(j_common_ptr) {}

void CountScans(j_common_ptr info)
{
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > MaxScans) {
        reinterpret_cast<TErrorManager*>(info->err)->TooManyScans = true;
        std::longjmp(reinterpret_cast<TErrorManager*>(info->err)->Jump, 1);
    }
}

class TDecompressor {
public:
    TDecompressor()
    {
        FInfo.err = jpeg_std_error(&FErrors.Public);
        FErrors.Public.error_exit = ErrorExit;
        FErrors.Public.output_message = OutputMessage;
        FProgress.progress_monitor = CountScans;
        TScopeExit undo([this] { jpeg_destroy_decompress(&FInfo); });
        Run([this] { jpeg_create_decompress(&FInfo); });
        undo.Dismiss();
        FInfo.progress = &FProgress;
    }
    ~TDecompressor() { jpeg_destroy_decompress(&FInfo); }
    TDecompressor(const TDecompressor&) = delete;
    TDecompressor& operator=(const TDecompressor&) = delete;

    jpeg_decompress_struct& Info() { return FInfo; }

    // Runs step, which calls libjpeg, and turns a fatal libjpeg error into an exception.
    template <class TStep>
    void Run(const TStep& step)
    {
        if (setjmp(FErrors.Jump) == 0) {
            step();
            return;
        }
        if (FErrors.TooManyScans) throw EInvalidGraphic("JPEG image has too many scans");
        throw EInvalidGraphic(Format("JPEG error #%d", {FErrors.Public.msg_code}));
    }

private:
    jpeg_decompress_struct FInfo{};
    TErrorManager FErrors{};
    jpeg_progress_mgr FProgress{};
};

bool IsCmyk(const jpeg_decompress_struct& info)
{
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
}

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

// What libjpeg holds besides the output picture: the coefficients of a multi-scan file and
// the full-picture buffer of the two-pass quantiser.
uint64_t WorkspaceBytes(jpeg_decompress_struct& info, bool quantize)
{
    const uint64_t pixels = static_cast<uint64_t>(info.output_width) * info.output_height;
    uint64_t bytes = 0;
    if (jpeg_has_multiple_scans(&info))
        bytes += pixels * static_cast<uint64_t>(info.num_components) * 2;
    if (quantize) bytes += pixels * 3;
    return bytes;
}
}  // namespace

std::unique_ptr<TSurface> DecodeJpeg(const std::string& bytes, bool palette)
{
    TDecompressor decompressor;
    jpeg_decompress_struct& info = decompressor.Info();
    decompressor.Run([&] {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        jpeg_read_header(&info, TRUE);
    });

    const bool cmyk = IsCmyk(info);
    // The two-pass quantiser works on three components only.
    const bool quantize = palette && !cmyk;
    info.out_color_space = cmyk ? JCS_CMYK : quantize ? JCS_RGB : JCS_EXT_BGRX;
    if (quantize) {
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = 256;
        info.two_pass_quantize = TRUE;
    }
    decompressor.Run([&] { jpeg_calc_output_dimensions(&info); });
    const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
    const uint64_t workspace = WorkspaceBytes(info, quantize);
    ReserveCheck(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * (quantize ? 1 : 4) + workspace,
                 "decoded JPEG");
    info.mem->max_memory_to_use = static_cast<long>(std::min<uint64_t>(AvailableMemory(), uint64_t{1} << 31));

    auto surface = std::make_unique<TSurface>(width, height, quantize ? 8 : 32);
    std::vector<JSAMPLE> cmykRow(cmyk ? static_cast<size_t>(width) * 4 : 0);
    const bool inverted = info.saw_Adobe_marker;
    std::array<uint32_t, 256> table{};
    int colorCount = 0;
    decompressor.Run([&] {
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            const int y = static_cast<int>(info.output_scanline);
            JSAMPROW row = cmykRow.empty() ? surface->ScanLine(y) : cmykRow.data();
            jpeg_read_scanlines(&info, &row, 1);
            if (!cmykRow.empty()) {
                uint32_t* pixels = surface->Pixels32(y);
                for (int x = 0; x < width; ++x) {
                    const JSAMPLE* p = &cmykRow[static_cast<size_t>(x) * 4];
                    pixels[x] = CmykToRgb(p[0], p[1], p[2], p[3], inverted);
                }
            } else if (!quantize) {
                // libjpeg fills the X byte with 0xFF; surface pixels keep it 0.
                uint32_t* pixels = surface->Pixels32(y);
                for (int x = 0; x < width; ++x) pixels[x] &= 0xFFFFFF;
            }
        }
        // The quantiser's colours go with the decompression's memory when it finishes.
        if (quantize) {
            colorCount = std::min(info.actual_number_of_colors, 256);
            for (int i = 0; i < colorCount; ++i)
                table[static_cast<size_t>(i)] = static_cast<uint32_t>(info.colormap[0][i] << 16 | info.colormap[1][i] << 8 |
                                                                      info.colormap[2][i]);
        }
        jpeg_finish_decompress(&info);
    });

    if (quantize) surface->SetColors({table.begin(), table.begin() + colorCount});
    return surface;
}
