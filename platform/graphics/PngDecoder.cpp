/*
 * Decodes a PNG from memory into a 32-bit surface and a separate alpha plane. TReader owns the
 * libpng structures, and its Run turns libpng's long jump into an exception. A first Run reads the
 * header for the size, memory is then checked and allocated outside libpng's reach, and a second
 * Run decodes straight into the surface's rows. A last pass moves the top byte of each pixel into
 * the alpha plane.
 */
#include "platform/graphics/PngDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <string>

#include <png.h>

#include "platform/core/Exception.h"
#include "platform/core/MemoryBudget.h"

namespace {
struct TSource {
    const uint8_t* Data;
    size_t Size;
    size_t Position = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count)
{
    auto* source = static_cast<TSource*>(png_get_io_ptr(png));
    // Compared by subtraction because Position + count could wrap, while Position never exceeds
    // Size. png_error does not return, so the copy below is skipped.
    if (count > source->Size - source->Position) png_error(png, "data ends early");
    std::copy_n(source->Data + source->Position, count, out);
    source->Position += count;
}

// libpng reports fatal errors through its error function and then jumps back to the setjmp
// in TReader::Run, the frame that called into libpng; only libpng's frames and lambdas
// holding no objects with destructors lie between.
void KeepError(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    // A libpng error function must not return. The text is copied first, since message may point
    // into a frame that the jump discards.
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

class TReader {
public:
    TReader()
        : FPng(png_create_read_struct(PNG_LIBPNG_VER_STRING, &FError, KeepError, IgnoreWarning)),
          FInfo(FPng ? png_create_info_struct(FPng) : nullptr)
    {
        // FInfo is null if either creation failed. The destructor does not run for a constructor
        // that throws, so whatever was made is released here.
        if (!FInfo) {
            png_destroy_read_struct(FPng ? &FPng : nullptr, nullptr, nullptr);
            throw EOutOfMemory("Out of memory");
        }
    }
    ~TReader() { png_destroy_read_struct(&FPng, &FInfo, nullptr); }
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    png_structp Png() const { return FPng; }
    png_infop Info() const { return FInfo; }

    template <class TStep>
    void Run(const TStep& step)
    {
        // The jump target must be set anew for each step: it is dead once Run returns, so libpng
        // calls that can fail belong inside a step.
        if (setjmp(png_jmpbuf(FPng)) == 0) {
            step();
            return;
        }
        throw EInvalidGraphic("PNG image is not valid (" + FError + ")");
    }

private:
    // Must stay declared before FPng: members are built in this order, and libpng gets the address
    // of FError while FPng is being created.
    std::string FError;
    png_structp FPng;
    png_infop FInfo;
};
}  // namespace

TPngImage DecodePng(const uint8_t* data, size_t size)
{
    TReader reader;
    png_structp png = reader.Png();
    png_infop info = reader.Info();
    TSource source{data, size};
    png_uint_32 width = 0, height = 0;
    reader.Run([&] {
        png_set_read_fn(png, &source, ReadFromMemory);
        png_read_info(png, info);
        width = png_get_image_width(png, info);
        height = png_get_image_height(png, info);
    });
    // The picture, its alpha plane, and nothing else of that size: rows land in the surface.
    ReserveCheck(static_cast<uint64_t>(width) * height * 5, "decoded PNG");

    auto image = std::make_unique<TSurface>(static_cast<int>(width), static_cast<int>(height), 32);
    // Built outside the step, because a jump out of the lambda would skip the vector's destructor.
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = image->ScanLine(static_cast<int>(y));
    reader.Run([&] {
        // Together these bring each kind of input to four bytes a pixel: palettes, low-depth grey
        // and transparency chunks are expanded, 16-bit channels cut to 8, grey tripled and missing
        // alpha filled with 0xFF. Blue comes first, so a little-endian word reads 0xAARRGGBB.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
        png_set_interlace_handling(png);
        // Applies the transforms set above, so it must follow them and precede the size check. A
        // row of 100 pixels must now take 400 bytes, or libpng would write past the surface's
        // rows.
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row size");
        png_read_image(png, rows.data());
    });

    TPngImage result;
    result.Alpha.resize(static_cast<size_t>(width) * height);
    for (png_uint_32 y = 0; y < height; ++y) {
        uint32_t* pixels = image->Pixels32(static_cast<int>(y));
        for (png_uint_32 x = 0; x < width; ++x) {
            // 0x80FF0000 gives alpha 0x80 and leaves 0x00FF0000 as the pixel.
            result.Alpha[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(pixels[x] >> 24);
            pixels[x] &= 0xFFFFFF;
        }
    }
    result.Image = std::move(image);
    return result;
}
