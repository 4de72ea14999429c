/*
 * Writes an RGBA picture to disk through libpng. WritePng opens the file, creates the libpng
 * structs and hands both to WriteImage, which sends the header, the rows from the first to the
 * last and the end chunk. A false from there, like a failed open or flush, becomes EWriteError;
 * the file and the structs are released by their owners on every path.
 */
#include "tools/corvessa-gif/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "platform/core/Exception.h"

namespace corvessa_gif {

namespace {

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

class TPngWriteStruct {
public:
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
bool WriteImage(png_structp png, png_infop info, std::FILE* file, const TRgbaPicture& picture)
{
    // Zero on the direct call; a libpng error jumps back here with a nonzero value, and WritePng
    // turns the false into EWriteError.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width), static_cast<png_uint_32>(picture.Height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(picture.Width) * 4;
    for (int y = 0; y < picture.Height; ++y)
        png_write_row(png, picture.Pixels.data() + static_cast<size_t>(y) * rowBytes);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

void WritePng(const std::filesystem::path& path, const TRgbaPicture& picture)
{
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw EWriteError("Cannot write " + path.string());
    TPngWriteStruct png;
    if (!png.Png() || !png.Info() || !WriteImage(png.Png(), png.Info(), file.get(), picture))
        throw EWriteError("Cannot write " + path.string());
    // A write error held back by stdio's buffer shows up here, while it can still be thrown; the
    // closer drops fclose's result.
    if (std::fflush(file.get()) != 0) throw EWriteError("Cannot write " + path.string());
}

}  // namespace corvessa_gif
