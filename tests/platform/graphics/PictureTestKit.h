#pragma once
// Helpers for the picture-format tests: streams over byte strings, a graphic drawn onto a
// canvas of a known colour and read back, reference pictures and checksums.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/MemoryStream.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "tests/platform/graphics/GdiFixtures.h"
#include "tests/support/TestSupport.h"

namespace graphics_test {

inline void Fill(TMemoryStream& stream, const std::string& bytes)
{
    stream.Clear();
    stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
}

inline std::string Contents(TMemoryStream& stream)
{
    return std::string(stream.Memory(), static_cast<size_t>(stream.Size()));
}

template <class TGraphicClass>
void Load(TGraphicClass& graphic, const std::string& bytes)
{
    TMemoryStream stream;
    Fill(stream, bytes);
    graphic.LoadFromStream(stream);
}

inline std::string CorpusFile(const std::string& relative)
{
    return testing_support::ReadHostFile(testing_support::CorpusDir() / relative);
}

#define SKIP_WITHOUT_CORPUS()                                                        \
    if (testing_support::CorpusDir().empty()) GTEST_SKIP() << "no picture corpus"

// Pixels as 0x00RRGGBB, rows top first.
struct TPixels {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Values;
    uint32_t At(int x, int y) const { return Values[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)]; }
};

// graphic drawn into rect of a width x height 32-bit canvas that was filled with background
// first.
inline TPixels DrawInto(const TGraphic& graphic, uint32_t background, const TRect& rect, int width, int height)
{
    graphics_test::TMemoryDC dc(width, height, 32);
    dc.Surface().Fill(background);
    {
        TCanvas canvas;
        canvas.SetHandle(dc.DC());
        canvas.StretchDraw(rect, &graphic);
    }
    TPixels pixels{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.Values.push_back(dc.Surface().Value(x, y));
    return pixels;
}

// graphic drawn at its own size onto a canvas of that size filled with background.
inline TPixels DrawOn(const TGraphic& graphic, uint32_t background)
{
    return DrawInto(graphic, background, Rect(0, 0, graphic.Width(), graphic.Height()), graphic.Width(),
                    graphic.Height());
}

// Red, green, blue bytes of every pixel, rows top first: what a PPM holds after its header.
inline std::string RgbBytes(const TPixels& pixels)
{
    std::string rgb;
    for (uint32_t v : pixels.Values) {
        rgb += static_cast<char>(v >> 16);
        rgb += static_cast<char>(v >> 8);
        rgb += static_cast<char>(v);
    }
    return rgb;
}

inline std::string Md5Hex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr))
        throw std::runtime_error("MD5 failed");
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

// A reference picture as red, green, blue, alpha bytes, rows top first.
struct TRgbaPicture {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgba;
    const uint8_t* At(int x, int y) const { return &Rgba[(static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4]; }
};

inline TRgbaPicture ReadPngFile(const std::filesystem::path& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) throw std::runtime_error("cannot read " + file.string());
    image.format = PNG_FORMAT_RGBA;
    TRgbaPicture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    picture.Rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.Rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error("cannot decode " + file.string());
    }
    return picture;
}

// PNG file bytes of a picture given as red, green, blue, alpha bytes.
inline std::string PngBytes(int width, int height, const std::vector<uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("cannot size PNG");
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("cannot write PNG");
    bytes.resize(size);
    return bytes;
}

inline int ChannelDistance(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

}  // namespace graphics_test
