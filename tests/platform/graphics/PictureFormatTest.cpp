// TPicture with the still-picture formats: the graphic class chosen by extension in any letter
// case, the messages the slideshow shows, and pictures stored in layouts.
#include <gtest/gtest.h>

#include <jerror.h>

#include <functional>

#include "platform/core/Exception.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Picture.h"
#include "tests/platform/graphics/IcoBuilder.h"
#include "tests/support/JpegEncoder.h"
#include "tests/platform/graphics/MetafileBuilder.h"
#include "tests/platform/graphics/PictureTestKit.h"
#include "tests/support/CapturingFiler.h"

namespace {
// Builds small JPEG, icon and metafile files in memory, writes them to a temporary directory and
// loads them into a TPicture. The parameterized tests run once per TFormatCase: one checks the
// class and size chosen for the file name, the other stores the picture through a capturing filer
// and reads it back into a second picture. The remaining tests cover loads that fail, checking
// either the message text or the picture held before. Tests share no fixture state, since each
// makes its own directory and picture.
std::string JpegFile() { return testing_support::Encode(testing_support::Plain(24, 16, JCS_RGB, {0, 128, 255})); }
std::string IconFile() { return graphics_test::IcoFile({graphics_test::Plain24(5, 3, 0x00FF00)}); }
std::string WmfFile()
{
    using namespace graphics_test;
    return Wmf(WmfRedRectangle(0, 0, 10, 10), TPlaceable{0, 0, 30, 20, 96});
}
std::string EmfFile()
{
    using namespace graphics_test;
    // The bounds 0..39 by 0..19 include both ends, giving 40 by 20. The frame agrees: 1058 * 1920
    // / 508 / 100 is 39.99 and 529 * 1080 / 286 / 100 is 19.98.
    return Emf({{0, 0, 39, 19}, {0, 0, 1058, 529}, {1920, 1080}, {508, 286}}, EmfRedRectangle(1, 1, 30, 10));
}

struct TFormatCase {
    const char* FileName;
    // Called inside the test body, so the file bytes are built when a case runs, not when the
    // suite is registered.
    std::function<std::string()> Make;
    const char* ClassName;
    int Width, Height;
};

class PictureFormat : public testing::TestWithParam<TFormatCase> {};

TEST_P(PictureFormat, LoadsThroughItsClassByExtensionInAnyLetterCase)
{
    testing_support::TempDir dir;
    testing_support::WriteHostFile(dir.Path() / GetParam().FileName, GetParam().Make());
    TPicture picture;
    // The file is written under its host path but loaded under the platform's backslash path; both
    // name the same file.
    picture.LoadFromFile(dir.SystemPath() + "\\" + GetParam().FileName);
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Graphic()->ClassName(), GetParam().ClassName);
    EXPECT_EQ(picture.Width(), GetParam().Width);
    EXPECT_EQ(picture.Height(), GetParam().Height);
}

// Stored in a layout, the picture names its class and comes back as the same picture.
TEST_P(PictureFormat, SurvivesBeingStoredInALayout)
{
    // Declared outside the block so that it outlives the temporary directory object; storing must
    // work from what the picture holds.
    TPicture picture;
    {
        testing_support::TempDir dir;
        testing_support::WriteHostFile(dir.Path() / GetParam().FileName, GetParam().Make());
        picture.LoadFromFile(dir.SystemPath() + "\\" + GetParam().FileName);
    }
    testing_support::TCapturingFiler writer;
    picture.DefineProperties(writer);
    ASSERT_TRUE(writer.HasData);
    TMemoryStream stored;
    writer.Write(stored);
    const std::string className = GetParam().ClassName;
    // The data opens with a length byte and then the class name, so TIcon gives the byte 5
    // followed by five letters.
    EXPECT_EQ(graphics_test::Contents(stored).substr(0, 1 + className.size()),
              std::string(1, static_cast<char>(className.size())) + className);

    TPicture copy;
    testing_support::TCapturingFiler reader;
    copy.DefineProperties(reader);
    // Writing left the position at the end, so reading has to start again from 0.
    stored.SetPosition(0);
    reader.Read(stored);
    EXPECT_EQ(stored.Position(), stored.Size()) << "the stored data is read to its end and no further";
    ASSERT_NE(copy.Graphic(), nullptr);
    EXPECT_EQ(copy.Graphic()->ClassName(), className);
    // Both are drawn over the same background, so pixels the graphic leaves unpainted compare
    // equal too.
    EXPECT_EQ(graphics_test::DrawOn(*copy.Graphic(), 0x123456).Values, graphics_test::DrawOn(*picture.Graphic(), 0x123456).Values);
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureFormat,
                         testing::Values(TFormatCase{"Slide.JPG", JpegFile, "TJPEGImage", 24, 16},
                                         TFormatCase{"slide.Jpeg", JpegFile, "TJPEGImage", 24, 16},
                                         TFormatCase{"LOGO.ICO", IconFile, "TIcon", 5, 3},
                                         TFormatCase{"Plan.WMF", WmfFile, "TMetafile", 30, 20},
                                         TFormatCase{"plan.emf", EmfFile, "TMetafile", 40, 20}),
                         [](const auto& info) { return testing_support::CaseName(info.index, info.param.FileName); });

std::string LoadMessage(const std::string& fileName)
{
    TPicture picture;
    return testing_support::MessageOf([&] { picture.LoadFromFile(fileName); });
}

// The file is a valid one-pixel PNG, so only its extension can be the reason for the refusal.
TEST(PictureFormats, PngIsNotAPictureFormatEvenWhenTheFileExists)
{
    testing_support::TempDir dir;
    testing_support::WriteHostFile(dir.Path() / "photo.png", graphics_test::PngBytes(1, 1, {1, 2, 3, 255}));
    EXPECT_EQ(LoadMessage(dir.SystemPath() + "\\photo.png"), "Unknown picture file extension (.png)");
}

TEST(PictureFormats, AMissingFileCannotBeOpened)
{
    testing_support::TempDir dir;
    // A .jpg name gets past the extension check, so the failure comes from opening the file.
    const std::string name = dir.SystemPath() + "\\missing.jpg";
    EXPECT_EQ(LoadMessage(name), "Cannot open file " + name);
}

TEST(PictureFormats, ADamagedJpegHeaderGivesLibjpegsMessageNumber)
{
    std::string file = JpegFile();
    const size_t frame = file.find("\xFF\xC0");
    // Without this stop, npos + 2 would wrap round to 1 and the edits below would hit the start of
    // the file.
    ASSERT_NE(frame, std::string::npos);
    file[frame + 2] = 0;  // the frame header's length: 2, too short for what it must hold
    file[frame + 3] = 2;
    testing_support::TempDir dir;
    testing_support::WriteHostFile(dir.Path() / "broken.jpg", file);
    EXPECT_EQ(LoadMessage(dir.SystemPath() + "\\broken.jpg"), "JPEG error #" + std::to_string(JERR_BAD_LENGTH));
}

TEST(PictureFormats, AFailedLoadKeepsThePictureHeld)
{
    testing_support::TempDir dir;
    testing_support::WriteHostFile(dir.Path() / "good.ico", IconFile());
    testing_support::WriteHostFile(dir.Path() / "bad.ico", "not an icon");
    TPicture picture;
    picture.LoadFromFile(dir.SystemPath() + "\\good.ico");
    EXPECT_THROW(picture.LoadFromFile(dir.SystemPath() + "\\bad.ico"), EInvalidGraphic);
    // Still the width of good.ico; a picture emptied by the failed load would report 0.
    EXPECT_EQ(picture.Width(), 5);
}
}  // namespace
