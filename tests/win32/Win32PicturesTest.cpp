// The Windows build's picture services: JPEG and PNG decoded by WIC, metafiles played by
// GDI, each at the size the Linux build gives the same file.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Exception.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/Surface.h"
#include "tests/support/TestSupport.h"

namespace {

struct TSampleCase {
    const char* Name;
    int Width, Height;
};

class Win32Samples : public testing::TestWithParam<TSampleCase> {};

// The sizes the Linux build reads from the same files (libjpeg, libwmf, libemf2svg, its own
// ICO reader), and something drawn: the pictures are not black all over.
TEST_P(Win32Samples, LoadAtTheirOwnSizeAndShowSomething)
{
    TPicture picture;
    picture.LoadFromFile(std::string(CORVESSA_SAMPLES_DIR) + "\\" + GetParam().Name);
    EXPECT_EQ(picture.Width(), GetParam().Width);
    EXPECT_EQ(picture.Height(), GetParam().Height);
    TBitmap drawn;
    drawn.SetSize(picture.Width(), picture.Height());
    drawn.Canvas()->Draw(0, 0, picture.Graphic());
    const TSurface& pixels = *drawn.Surface();
    int lit = 0;
    for (int y = 0; y < pixels.Height(); y += 4)
        for (int x = 0; x < pixels.Width(); x += 4) lit += pixels.PixelColor(x, y) != 0;
    EXPECT_GT(lit, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, Win32Samples,
                         testing::Values(TSampleCase{"valley.jpg", 800, 500}, TSampleCase{"sailboat.wmf", 320, 200},
                                         TSampleCase{"shapes.emf", 288, 192}, TSampleCase{"frame.ico", 64, 64}),
                         [](const auto& info) { return testing_support::CaseName(info.index, info.param.Name); });

TEST(Win32Pictures, AJpegWicRefusesNamesWicsErrorCode)
{
    const std::string message = testing_support::MessageOf<EInvalidGraphic>([] { DecodeJpeg("\xFF\xD8\xFF\xE0 not a JPEG", false); });
    ASSERT_EQ(message.rfind("JPEG error #", 0), 0u) << message;
    EXPECT_GT(std::stoul(message.substr(12)), 0u) << message;
}

}  // namespace
