// PNG files as the tools write them (screenshots, animation frames) read back with their
// colours, and their alpha where they have one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Exception.h"
#include "platform/graphics/PngDecoder.h"
#include "platform/graphics/PngEncoder.h"
#include "tests/support/TestSupport.h"

namespace {

struct TPngCase {
    const char* name;
    bool alpha;
    std::vector<uint8_t> pixels;  // 2 x 2, rows top first
    std::vector<uint8_t> alphaRead;
};

class PngEncoder : public testing::TestWithParam<TPngCase> {};

TEST_P(PngEncoder, WritesWhatItIsGiven)
{
    testing_support::TempDir dir;
    const std::string file = (dir.Path() / "four.png").string();
    WritePngFile(file, 2, 2, GetParam().pixels.data(), GetParam().alpha);
    const std::string bytes = testing_support::ReadHostFile(file);
    const TPngImage png = DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_EQ(png.Image->Width(), 2);
    ASSERT_EQ(png.Image->Height(), 2);
    EXPECT_EQ(png.Image->PixelColor(0, 0), 0xFF0000u);
    EXPECT_EQ(png.Image->PixelColor(1, 0), 0x00FF00u);
    EXPECT_EQ(png.Image->PixelColor(0, 1), 0x0000FFu);
    EXPECT_EQ(png.Image->PixelColor(1, 1), 0x804020u);
    EXPECT_EQ(png.Alpha, GetParam().alphaRead);
}

// Red, green / blue, and a brown pixel, which the first case makes fully transparent.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PngEncoder,
    testing::Values(TPngCase{"rgba", true, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 128, 64, 32, 0},
                             {255, 255, 255, 0}},
                    TPngCase{"rgb", false, {255, 0, 0, 0, 255, 0, 0, 0, 255, 128, 64, 32}, {255, 255, 255, 255}}),
    [](const testing::TestParamInfo<TPngCase>& info) { return std::string(info.param.name); });

TEST(PngEncoderFailure, AFileThatCannotBeMadeIsAWriteError)
{
    testing_support::TempDir dir;
    const std::string file = (dir.Path() / "missing" / "x.png").string();
    const std::vector<uint8_t> pixel = {1, 2, 3};
    EXPECT_EQ(testing_support::MessageOf<EWriteError>([&] { WritePngFile(file, 1, 1, pixel.data(), false); }),
              "Cannot write " + file);
}

}  // namespace
