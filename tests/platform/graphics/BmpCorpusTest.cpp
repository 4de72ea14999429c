// The BMP suite: every good file loads and matches its reference picture; questionable and
// bad files load or are refused as invalid, and never bring the reader down.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <map>
#include <vector>

#include "platform/core/Exception.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {
// Runs the reader over a folder of BMP files and checks the decoded pixels against PNG references
// decoded by libpng. Files lists one subfolder, LoadHostFile passes each file through a memory
// stream into a TBitmap, and ReadPng yields the expected picture, whose At packs a pixel in the
// form PixelColor returns. The constant name table is the only thing the tests share. Each test
// skips itself when CorpusDir is empty, so a run without the corpus checks nothing here.
fs::path Suite() { return testing_support::CorpusDir() / "bmpsuite-2.8"; }

// The reference each good file is drawn against, as the suite's own page pairs them.
const std::map<std::string, std::string>& References()
{
    // Built once, on the first call. Several BMP names share one PNG because they encode the same
    // picture differently, as pal8rle.bmp and pal8topdown.bmp do. The entry count must equal the
    // number of .bmp files in folder g.
    static const std::map<std::string, std::string> refs = {
        {"pal1.bmp", "pal1.png"},           {"pal1wb.bmp", "pal1.png"},       {"pal1bg.bmp", "pal1bg.png"},
        {"pal4.bmp", "pal4.png"},           {"pal4gs.bmp", "pal4gs.png"},     {"pal4rle.bmp", "pal4.png"},
        {"pal8.bmp", "pal8.png"},           {"pal8-0.bmp", "pal8.png"},       {"pal8gs.bmp", "pal8gs.png"},
        {"pal8rle.bmp", "pal8.png"},        {"pal8w126.bmp", "pal8w126.png"}, {"pal8w125.bmp", "pal8w125.png"},
        {"pal8w124.bmp", "pal8w124.png"},   {"pal8topdown.bmp", "pal8.png"},  {"pal8nonsquare.bmp", "pal8nonsquare-e.png"},
        {"pal8os2.bmp", "pal8.png"},        {"pal8v4.bmp", "pal8.png"},       {"pal8v5.bmp", "pal8.png"},
        {"rgb16.bmp", "rgb16.png"},         {"rgb16bfdef.bmp", "rgb16.png"},  {"rgb16-565.bmp", "rgb16-565.png"},
        {"rgb16-565pal.bmp", "rgb16-565.png"}, {"rgb24.bmp", "rgb24.png"},    {"rgb24pal.bmp", "rgb24.png"},
        {"rgb32.bmp", "rgb24.png"},         {"rgb32bfdef.bmp", "rgb24.png"},  {"rgb32bf.bmp", "rgb24.png"},
    };
    return refs;
}

struct TReference {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;  // top-down rows of red, green, blue
    // Three bytes per pixel without row padding: with Width 4, pixel (1, 2) starts at (2 * 4 + 1)
    // * 3 = 27. The result is 0xRRGGBB, and x and y must lie inside the picture.
    uint32_t At(int x, int y) const
    {
        const uint8_t* p = &Rgb[static_cast<size_t>((y * Width + x) * 3)];
        return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
    }
};

// Throws when the PNG can't be opened or decoded, which fails the calling test instead of
// comparing against an empty picture.
TReference ReadPng(const fs::path& file)
{
    png_image image{};
    // libpng's simplified interface requires the version before the first read call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) throw std::runtime_error("cannot read " + file.string());
    // Must be set before PNG_IMAGE_SIZE and the final read, since both use it: three bytes per
    // pixel, whatever the PNG itself stores.
    image.format = PNG_FORMAT_RGB;
    TReference ref;
    ref.Width = static_cast<int>(image.width);
    ref.Height = static_cast<int>(image.height);
    ref.Rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, which At relies on.
    if (!png_image_finish_read(&image, nullptr, ref.Rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error("cannot decode " + file.string());
    }
    return ref;
}

std::vector<fs::path> Files(const std::string& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(Suite() / folder))
        if (entry.path().extension() == ".bmp") files.push_back(entry.path());
    // directory_iterator gives no fixed order, so sorting keeps runs and their failure output
    // comparable.
    std::sort(files.begin(), files.end());
    return files;
}

void LoadHostFile(TBitmap& bitmap, const fs::path& file)
{
    TMemoryStream stream;
    const std::string bytes = testing_support::ReadHostFile(file);
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // The reader starts at the current position, so the stream is rewound after writing.
    stream.SetPosition(0);
    bitmap.LoadFromStream(stream);
}

TEST(BmpCorpus, GoodFilesMatchTheirReferencePictures)
{
    if (testing_support::CorpusDir().empty()) GTEST_SKIP() << "no picture corpus beside the checkout";
    const auto files = Files("g");
    // Catches a good file missing on disk as well as one without a reference; the lookup by name
    // below would throw for the latter.
    ASSERT_EQ(files.size(), References().size());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        TBitmap bitmap;
        ASSERT_NO_THROW(LoadHostFile(bitmap, file));
        const TReference ref = ReadPng(Suite() / "html" / References().at(file.filename().string()));
        // Sizes must agree first, because the loop below uses the reference's bounds for both
        // pictures.
        ASSERT_EQ(bitmap.Width(), ref.Width);
        ASSERT_EQ(bitmap.Height(), ref.Height);
        // Counts every differing pixel but prints only the first three; wrong++ runs only after a
        // mismatch.
        int wrong = 0;
        for (int y = 0; y < ref.Height; ++y)
            for (int x = 0; x < ref.Width; ++x)
                if (bitmap.Surface()->PixelColor(x, y) != ref.At(x, y) && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << bitmap.Surface()->PixelColor(x, y)
                                  << " instead of " << ref.At(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(BmpCorpus, DoubtfulAndBadFilesLoadOrAreRefusedAsInvalid)
{
    if (testing_support::CorpusDir().empty()) GTEST_SKIP() << "no picture corpus beside the checkout";
    int refused = 0;
    for (const std::string folder : {"q", "b", "x"}) {
        for (const fs::path& file : Files(folder)) {
            SCOPED_TRACE(file.string());
            TBitmap bitmap;
            try {
                LoadHostFile(bitmap, file);
                EXPECT_FALSE(bitmap.Empty());
            } catch (const EInvalidGraphic& e) {
                // Only EInvalidGraphic counts as a refusal. Any other exception escapes the
                // handler and fails the test.
                EXPECT_EQ(e.Message(), "Bitmap image is not valid");
                ++refused;
            }
        }
    }
    // The headers that are plainly broken must not pass.
    EXPECT_GE(refused, 10);
}

TEST(BmpCorpus, NamedBadFilesAreRefused)
{
    if (testing_support::CorpusDir().empty()) GTEST_SKIP() << "no picture corpus beside the checkout";
    // The test above accepts either outcome for a single file; these have to throw.
    for (const char* name : {"badbitcount.bmp", "badbitssize.bmp", "badheadersize.bmp",
                             "badpalettesize.bmp", "badplanes.bmp", "badwidth.bmp", "reallybig.bmp",
                             "rletopdown.bmp", "shortfile.bmp"}) {
        SCOPED_TRACE(name);
        TBitmap bitmap;
        EXPECT_THROW(LoadHostFile(bitmap, Suite() / "b" / name), EInvalidGraphic);
    }
}

}  // namespace
