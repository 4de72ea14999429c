#pragma once
// JPEG files made by libjpeg's compressor, for fixtures whose content the tests and the
// benchmarks choose.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

struct TJpegPicture {
    int Width = 8, Height = 8;
    J_COLOR_SPACE ColorSpace = JCS_RGB;  // of Samples: JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
    std::vector<uint8_t> Samples;         // rows top first, components interleaved
    int Quality = 100;
    bool Progressive = false;
    std::vector<jpeg_scan_info> Scans;    // a scan script of its own, when not empty
    int LumaH = 0, LumaV = 0;             // the first component's sampling factors; 0: libjpeg's
    int RestartRows = 0;                  // a restart marker every this many MCU rows; 0: none
};

namespace detail {
struct TErrors {
    jpeg_error_mgr Public;
    std::jmp_buf Jump;
};
[[noreturn]] inline void Fail(j_common_ptr info) { std::longjmp(reinterpret_cast<TErrors*>(info->err)->Jump, 1); }
inline void Quiet(j_common_ptr) {}
}  // namespace detail

inline std::string Encode(const TJpegPicture& picture)
{
    jpeg_compress_struct info{};
    detail::TErrors errors{};
    info.err = jpeg_std_error(&errors.Public);
    errors.Public.error_exit = detail::Fail;
    errors.Public.output_message = detail::Quiet;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int components = picture.ColorSpace == JCS_GRAYSCALE ? 1 : picture.ColorSpace == JCS_CMYK ? 4 : 3;
    if (setjmp(errors.Jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw std::runtime_error("libjpeg could not encode the fixture");
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.Width);
    info.image_height = static_cast<JDIMENSION>(picture.Height);
    info.input_components = components;
    info.in_color_space = picture.ColorSpace;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, picture.Quality, TRUE);
    if (picture.LumaH > 0) {
        info.comp_info[0].h_samp_factor = picture.LumaH;
        info.comp_info[0].v_samp_factor = picture.LumaV;
    }
    info.restart_in_rows = picture.RestartRows;
    if (picture.Progressive) jpeg_simple_progression(&info);
    if (!picture.Scans.empty()) {
        info.scan_info = picture.Scans.data();
        info.num_scans = static_cast<int>(picture.Scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPLE*>(&picture.Samples[static_cast<size_t>(info.next_scanline) *
                                                         static_cast<size_t>(picture.Width * components)]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string file(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return file;
}

// A picture of one colour for every pixel.
inline TJpegPicture Plain(int width, int height, J_COLOR_SPACE space, const std::vector<uint8_t>& pixel)
{
    TJpegPicture picture;
    picture.Width = width;
    picture.Height = height;
    picture.ColorSpace = space;
    for (int i = 0; i < width * height; ++i) picture.Samples.insert(picture.Samples.end(), pixel.begin(), pixel.end());
    return picture;
}

}  // namespace testing_support
