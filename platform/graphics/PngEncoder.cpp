/*
 * Writes packed 8-bit rows to a PNG file through libpng. WritePngFile owns the file and the libpng
 * structures, while WriteImage makes the calls that may end in a long jump and reports that as
 * false. Failures to open, encode or close all end as the same EWriteError.
 */
#include "platform/graphics/PngEncoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "platform/core/Exception.h"

namespace {

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

class TPngWriteStruct {
public:
    // Does not throw: either pointer may be null afterwards, and WritePngFile tests both before
    // WriteImage uses them.
    TPngWriteStruct()
        : FPng(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)),
          FInfo(FPng ? png_create_info_struct(FPng) : nullptr)
    {
    }
    ~TPngWriteStruct() { png_destroy_write_struct(&FPng, &FInfo); }
    TPngWriteStruct(const TPngWriteStruct&) = delete;
    TPngWriteStruct& operator=(const TPngWriteStruct&) = delete;
    png_structp Png() const { return FPng; }
    png_infop Info() const { return FInfo; }

private:
    png_structp FPng;
    png_infop FInfo;
};

// libpng reports errors by a long jump back here, so this frame holds nothing that needs
// a destructor.
bool WriteImage(png_structp png, png_infop info, std::FILE* file, int width, int height, const uint8_t* pixels,
                bool alpha)
{
    // setjmp gives 0 on the first pass and a nonzero value when libpng jumps back after an error.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * (alpha ? 4 : 3);
    // Three RGB pixels make a row of 9 bytes, so row 2 starts at byte 18. The product is taken in
    // size_t to keep large images from overflowing an int.
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * rowBytes);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

void WritePngFile(const std::string& hostPath, int width, int height, const uint8_t* pixels, bool alpha)
{
    const auto failed = [&] { return EWriteError("Cannot write " + hostPath); };
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(hostPath.c_str(), "wb"));
    if (!file) throw failed();
    TPngWriteStruct png;
    if (!png.Png() || !png.Info() || !WriteImage(png.Png(), png.Info(), file.get(), width, height, pixels, alpha))
        throw failed();
    // Closed by hand because buffered data may fail to reach the disk only now, and the deleter
    // ignores that result. release() gives up ownership first, so the file is not closed twice.
    if (std::fclose(file.release()) != 0) throw failed();
}
