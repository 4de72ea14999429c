// Every still-picture loader given every prefix of a small file and the file with each byte
// spoilt in turn: it draws the picture or refuses it with EInvalidGraphic or EOutOfMemory, and
// never falls over or reads outside its data (the sanitizer builds watch that).
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Exception.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/graphics/Metafile.h"
#include "tests/platform/graphics/IcoBuilder.h"
#include "tests/support/JpegEncoder.h"
#include "tests/platform/graphics/MetafileBuilder.h"
#include "tests/platform/graphics/PictureTestKit.h"

namespace {
// Pairs a factory for an empty picture with a function that builds a small file in memory, and
// runs loaders through damaged copies of it. The test builds the file once, then hands it and its
// variants to Attempt, which makes a new picture for each load so that no state carries over. The
// shared counter is checked just once, after the undamaged load; later loads may succeed or be
// refused.
struct THostileCase {
    const char* Name;
    std::function<std::unique_ptr<TGraphic>()> Make;
    std::function<std::string()> File;
};

class HostileInput : public testing::TestWithParam<THostileCase> {};

// Loads bytes; a picture that loads must be drawable. Exceptions other than the two allowed
// ones reach the test and fail it.
void Attempt(const THostileCase& c, const std::string& bytes, int& loaded)
{
    std::unique_ptr<TGraphic> graphic = c.Make();
    try {
        graphics_test::Load(*graphic, bytes);
    } catch (const EInvalidGraphic&) {
        return;
    } catch (const EOutOfMemory&) {
        return;
    }
    ++loaded;
    ASSERT_FALSE(graphic->Empty());
    // The target stays 7 by 5 pixels whatever size a damaged header claims.
    graphics_test::DrawInto(*graphic, 0, Rect(0, 0, 7, 5), 7, 5);
}

TEST_P(HostileInput, DamagedBytesAreDrawnOrRefused)
{
    const std::string file = GetParam().File();
    int loaded = 0;
    Attempt(GetParam(), file, loaded);
    // Without this check a loader that refused everything would pass.
    ASSERT_EQ(loaded, 1) << "the undamaged file loads";
    for (size_t length = 0; length < file.size(); ++length) Attempt(GetParam(), file.substr(0, length), loaded);
    for (size_t at = 0; at < file.size(); ++at)
        for (uint8_t spoil : {0x00, 0xFF, 0x80, 0x7F}) {
            std::string bytes = file;
            // A byte that already holds the spoil value gets its lowest bit flipped instead, 0xFF
            // becoming 0xFE, so no attempt repeats the intact file. The comparison is made in char
            // because char may be signed, and -1 would not equal 255.
            bytes[at] = static_cast<char>(bytes[at] == static_cast<char>(spoil) ? spoil ^ 1 : spoil);
            Attempt(GetParam(), bytes, loaded);
        }
}

std::string JpegFile(bool progressive)
{
    testing_support::TJpegPicture picture;
    // Neither 19 nor 11 is a multiple of 8, so the blocks at the right and bottom edges are only
    // partly filled.
    picture.Width = 19;
    picture.Height = 11;
    for (int i = 0; i < picture.Width * picture.Height * 3; ++i) picture.Samples.push_back(static_cast<uint8_t>(i * 37));
    picture.Quality = 50;
    picture.Progressive = progressive;
    return testing_support::Encode(picture);
}

std::string IconFile()
{
    using namespace graphics_test;
    // The 3 by 2 image is the largest and so the one to show; damage to it can pass the choice on
    // to the PNG or the 32-bit image.
    return IcoFile({DibImage({{1, 2, 3}, {3, 2, 1}}, 4, {0, 0xFF0000, 0x00FF00, 0x0000FF}, {{1, 0, 0}, {0, 0, 1}}),
                    PngImage({{0x80FF0000, 0xFF00FF00}, {0x00000000, 0xFF0000FF}}),
                    DibImage({{0xFF102030, 0x80405060}}, 32, {}, {{0, 1}})});
}

std::string WmfFile()
{
    using namespace graphics_test;
    return Wmf(Then(Then({WmfWindowExt(40, 20)}, WmfRedRectangle(1, 1, 30, 10)), {WmfTextOut(2, 2, "Ab")}),
               TPlaceable{0, 0, 40, 20, 96});
}

std::string EmfFile()
{
    using namespace graphics_test;
    // Map mode 8 is MM_ANISOTROPIC, which lets the two extents set the scale. 400 by 200 units
    // onto 40 by 20 is ten to one, so the rectangle lands at 1, 1 to 30, 10, as in the WMF file.
    return Emf({{0, 0, 39, 19}, {0, 0, 1058, 529}, {1920, 1080}, {508, 286}},
               Then({EmfSetMapMode(8), EmfWindowExt(400, 200), EmfViewportExt(40, 20)}, EmfRedRectangle(10, 10, 300, 100)));
}

template <class T>
std::unique_ptr<TGraphic> Make()
{
    return std::make_unique<T>();
}

INSTANTIATE_TEST_SUITE_P(Loaders, HostileInput,
                         testing::Values(THostileCase{"jpeg_baseline", Make<TJPEGImage>, [] { return JpegFile(false); }},
                                         THostileCase{"jpeg_progressive", Make<TJPEGImage>, [] { return JpegFile(true); }},
                                         THostileCase{"icon", Make<TIcon>, IconFile},
                                         THostileCase{"wmf", Make<TMetafile>, WmfFile},
                                         THostileCase{"emf", Make<TMetafile>, EmfFile}),
                         [](const auto& info) { return std::string(info.param.Name); });
}  // namespace
