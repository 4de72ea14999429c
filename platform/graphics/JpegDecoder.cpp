/*
 * Decodes a whole JPEG into a new surface, either 32-bit or 8-bit with a colour table. The output
 * format is set first, because the output size and the memory needed follow from it; only after
 * the memory check is the surface allocated and filled row by row. The libjpeg calls made here go
 * through the decompressor's Run.
 */
#include "platform/graphics/JpegDecoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/MemoryBudget.h"
#include "platform/graphics/JpegDecompressor.h"

std::unique_ptr<TSurface> DecodeJpeg(const std::string& bytes, bool palette)
{
    TJpegDecompressor decompressor(bytes);
    jpeg_decompress_struct& info = decompressor.Info();

    const bool cmyk = decompressor.Cmyk();
    // The two-pass quantiser works on three components only.
    const bool quantize = palette && !cmyk;
    if (quantize) {
        info.out_color_space = JCS_RGB;
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = 256;
        info.two_pass_quantize = TRUE;
        // Works out the output size without starting the decompression, so that memory can be
        // checked beforehand.
        decompressor.Run([&] { jpeg_calc_output_dimensions(&info); });
    } else {
        decompressor.OutputTrueColour();
    }
    const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
    const uint64_t workspace = decompressor.WorkspaceBytes(quantize);
    // A 4000 by 3000 picture counts 12,000,000 bytes with a palette or 48,000,000 without, plus
    // libjpeg's workspace.
    ReserveCheck(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * (quantize ? 1 : 4) + workspace,
                 "decoded JPEG");
    info.mem->max_memory_to_use = static_cast<long>(std::min<uint64_t>(AvailableMemory(), uint64_t{1} << 31));

    auto surface = std::make_unique<TSurface>(width, height, quantize ? 8 : 32);
    std::vector<JSAMPLE> cmykRow(cmyk ? static_cast<size_t>(width) * 4 : 0);
    std::array<uint32_t, 256> table{};
    int colorCount = 0;
    decompressor.Run([&] {
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            // Taken before the read, which moves output_scanline on.
            const int y = static_cast<int>(info.output_scanline);
            // CMYK rows go through a buffer of four samples a pixel; other rows are read straight
            // into the surface.
            JSAMPROW row = cmykRow.empty() ? surface->ScanLine(y) : cmykRow.data();
            jpeg_read_scanlines(&info, &row, 1);
            if (!quantize) decompressor.StoreRow(row, surface->Pixels32(y), width);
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
