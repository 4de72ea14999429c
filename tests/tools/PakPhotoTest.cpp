// corvessa-pak create --show with photos: pictures larger than the screen made to fit it,
// JPEGs stood upright by their EXIF orientation, and warnings when nothing is asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tests/platform/graphics/IcoBuilder.h"
#include "tests/platform/graphics/MetafileBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/PakToolRunner.h"
#include "tests/tools/PhotoFixtures.h"
#include "tests/tools/ShowFixtures.h"
#include "tests/tools/ToolFolderTest.h"
#include "tools/corvessa-pak/PhotoOrientation.h"

using archive_test::Outcome;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;
using namespace tools_test;
namespace fs = std::filesystem;

namespace {

// Each test puts pictures into a folder, runs corvessa-pak on it and judges the outcome by the
// exit status, the warnings, what check or render says, and the files that come back out of the
// archive. PackAndUnpack is the usual path: it makes show.pak, then refills the folder "out",
// which Unpacked reads, so a test calls it before Unpacked, and a second call replaces what the
// first left there. The expected sizes follow from the screen given to --fit, whose height counts
// 80 pixels less than it says. Pictures that must stay untouched are compared byte for byte, and
// those written again by size and approximate colour.
class PakPhotos : public tools_test::ToolFolderTest {
protected:

    // Packs the folder with the options and unpacks the archive into a fresh folder.
    Outcome PackAndUnpack(const std::string& folder, const std::vector<std::string>& options)
    {
        std::vector<std::string> args{"create", "--show", P(folder), P("show.pak")};
        args.insert(args.end(), options.begin(), options.end());
        const Outcome packed = tool.Run(args);
        // The old folder goes even when packing failed, so that Unpacked cannot hand a test the
        // files of an earlier run.
        fs::remove_all(work.Path() / "out");
        // An extraction that fails is recorded as a failure of the test, yet the caller still gets
        // the outcome of create.
        if (packed.status == 0) {
            EXPECT_EQ(tool.Run({"extract", P("show.pak"), P("out")}).status, 0);
        }
        // Status and messages are those of create, so the tests that compare err see its warnings
        // and nothing from extract.
        return packed;
    }
    std::string Unpacked(const std::string& name) { return ReadHostFile(work.Path() / "out" / name); }
};

TEST_F(PakPhotos, EveryOrientationStandsUprightAndSaysNormalAfterPacking)
{
    // 64 x 48 is whole 16-pixel blocks, turned without loss; 70 x 50 is not, and is turned
    // by decoding and writing again.
    for (const auto& [width, height] : {std::pair{64, 48}, {70, 50}}) {
        // Both rounds use the names 1.jpg to 8.jpg, so the second starts from an empty folder.
        fs::remove_all(work.Path() / "pics");
        const Rgb upright = Quarters(width, height);
        for (int orientation = 1; orientation <= 8; ++orientation) {
            // StoredAs lays the upright picture out as a file with this orientation holds it, so
            // the turn that the tag asks for must bring the same upright picture back for all
            // eight values.
            const std::string jpeg = EncodeJpeg(StoredAs(upright, orientation), 95, 2);
            Put("pics/" + std::to_string(orientation) + ".jpg", WithExifOrientation(jpeg, orientation, orientation % 2 == 0));
        }
        // The screen is far larger than either size, so nothing is shrunk and turning is the one
        // change left to make.
        const Outcome o = PackAndUnpack("pics", {"--fit", "1920x1080"});
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, "");
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " orientation " + std::to_string(orientation));
            const std::string packed = Unpacked(std::to_string(orientation) + ".jpg");
            const Rgb shown = DecodeJpeg(packed);
            ASSERT_EQ(shown.width, width);
            ASSERT_EQ(shown.height, height);
            // The pictures have been through lossy JPEG coding, 70 x 50 twice when turned, so the
            // colours are compared with some tolerance rather than exactly.
            EXPECT_LE(QuarterDifference(shown, upright), 24);
            // The tag has to change along with the pixels: if it still asked for a turn, a viewer
            // that follows it would turn the upright picture once more.
            EXPECT_EQ(corvessa_pak::ReadOrientation(packed), corvessa_pak::TOrientation::Normal);
        }
        // An upright picture that fits goes in as it was.
        EXPECT_EQ(Unpacked("1.jpg"), ReadHostFile(work.Path() / "pics" / "1.jpg"));
    }
}

TEST_F(PakPhotos, ATurnWithoutLossKeepsEveryPixelAndTheOtherExifData)
{
    // Noise in 4:4:4 shows any decoding and writing again at once; the quality asked for
    // applies only to pictures written again.
    const std::string jpeg = EncodeJpeg(Noise(64, 48, 7), 95, 0);
    Put("pics/p.jpg", WithExifOrientation(jpeg, 6, true));
    ASSERT_EQ(PackAndUnpack("pics", {"--fit", "1920x1080", "--quality", "50"}).status, 0);
    const std::string packed = Unpacked("p.jpg");
    const Rgb turned = DecodeJpeg(packed);
    // The stored picture is 64 wide and 48 high; a width of 48 shows that it was turned and not
    // copied.
    ASSERT_EQ(turned.width, 48);
    // StoredAs lays the turned picture back as the original was stored, so the two can be compared
    // pixel by pixel. The small allowance covers rounding in decoding; noise written again at
    // quality 50 would differ by far more.
    EXPECT_LT(MeanDifference(StoredAs(turned, 6), DecodeJpeg(jpeg)), 0.5);
    // The description written beside the orientation is still there.
    EXPECT_NE(packed.find("cat"), std::string::npos);
}

TEST_F(PakPhotos, ThirdPartyPhotosInEveryOrientationComeOutLikeTheUprightOne)
{
    const fs::path images = testing_support::CorpusDir() / "pillow-tests" / "Tests" / "images";
    // Without the corpus the test is skipped, not failed, so the suite can still pass on a machine
    // that lacks it.
    if (!fs::is_directory(images)) GTEST_SKIP() << "no corpus at " << images;
    fs::create_directories(work.Path() / "pics");
    // Orientation 1 needs no turn, so the files start at 2; hopper.jpg serves below as the upright
    // picture to compare with.
    for (int orientation = 2; orientation <= 8; ++orientation) {
        const std::string name = "hopper_orientation_" + std::to_string(orientation) + ".jpg";
        fs::copy_file(images / name, work.Path() / "pics" / name, fs::copy_options::overwrite_existing);
    }
    fs::copy_file(images / "orientation_rectangle.jpg", work.Path() / "pics" / "rectangle.jpg");
    const Outcome o = PackAndUnpack("pics", {"--fit", "1920x1080"});
    ASSERT_EQ(o.status, 0) << o.err;
    const Rgb upright = DecodeJpeg(ReadHostFile(images / "hopper.jpg"));
    for (int orientation = 2; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const std::string packed = Unpacked("hopper_orientation_" + std::to_string(orientation) + ".jpg");
        // Each file was encoded on its own: upright they differ by about 5 a channel, turned
        // wrongly by 60 or more.
        EXPECT_LT(MeanDifference(DecodeJpeg(packed), upright), 8.0);
        EXPECT_EQ(corvessa_pak::ReadOrientation(packed), corvessa_pak::TOrientation::Normal);
    }
    // 2 x 1, to be turned a quarter anticlockwise.
    const Rgb rectangle = DecodeJpeg(Unpacked("rectangle.jpg"));
    EXPECT_EQ(rectangle.width, 1);
    EXPECT_EQ(rectangle.height, 2);
}

// The box is what the screen shows whole: a 400 x 380 screen shows 400 x 300 of a slide that
// stands 40 pixels above its middle.
TEST_F(PakPhotos, LargerPicturesMeetTheBoxOnOneSideWithTheirProportionsKept)
{
    // Worked against the 400 x 300 box: the portrait is held by its height, 900 * 300 / 1600 =
    // 168.75, so 169 wide; the odd one by its width, 333 * 400 / 1001 = 133.07, so 133 high. The
    // turned one is stored as 1200 x 900 but stands 900 x 1200, which gives 900 * 300 / 1200 = 225
    // wide.
    const struct {
        std::string name;
        // These are the sides as stored, before any turn; fitWidth and fitHeight below are those
        // after it.
        int width, height;
        int orientation;
        int fitWidth, fitHeight;  // where the picture must end up
    } cases[] = {
        {"landscape.jpg", 1600, 1200, 1, 400, 300},
        {"portrait.jpg", 900, 1600, 1, 169, 300},
        {"panorama.jpg", 2400, 300, 1, 400, 50},
        {"far-smaller.jpg", 3200, 2400, 1, 400, 300},  // shrunk by the decoder first
        {"turned.jpg", 1200, 900, 6, 225, 300},        // stands upright as a portrait
        {"odd.jpg", 1001, 333, 1, 400, 133},
        {"bitmap.bmp", 1000, 800, 1, 375, 300},
    };
    for (const auto& c : cases) {
        const Rgb picture = Quarters(c.width, c.height);
        if (c.name.ends_with(".bmp"))
            Put("pics/" + c.name, SolidBmp(c.width, c.height, 0x3366CC));
        else
            Put("pics/" + c.name, WithExifOrientation(EncodeJpeg(picture, 90, 2), c.orientation, false));
    }
    const Outcome o = PackAndUnpack("pics", {"--fit", "400x380"});
    ASSERT_EQ(o.status, 0) << o.err;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string packed = Unpacked(c.name);
        int width = 0, height = 0;
        if (c.name.ends_with(".bmp")) {
            // The size fields of a BMP end at byte 26, so this makes the reads below stay within
            // the string.
            ASSERT_GE(packed.size(), 26u);
            // Width and height stand at bytes 18 and 22, lowest byte first. Two bytes of each are
            // enough for sizes below 65536, and the casts keep a byte above 127 from turning
            // negative where char is signed.
            width = static_cast<uint8_t>(packed[18]) | static_cast<uint8_t>(packed[19]) << 8;
            height = static_cast<uint8_t>(packed[22]) | static_cast<uint8_t>(packed[23]) << 8;
        } else {
            const Rgb shown = DecodeJpeg(packed);
            width = shown.width;
            height = shown.height;
            EXPECT_EQ(JpegSubsampling(packed), 2) << "4:2:0, as cameras write";
            // A turned picture has its quarters in other corners than Quarters draws them at the
            // stored size, so the colours are compared for the unturned ones.
            if (c.orientation == 1) {
                EXPECT_LE(QuarterDifference(shown, Quarters(c.width, c.height)), 24);
            }
        }
        EXPECT_EQ(width, c.fitWidth);
        EXPECT_EQ(height, c.fitHeight);
        // Proportions kept to the pixel: the side that does not meet the box is within one.
        const bool sideways = c.orientation >= 5;
        const double across = sideways ? c.height : c.width, down = sideways ? c.width : c.height;
        // A width of 400 means the picture met the box on that side, and the height is checked
        // against it: the panorama gives 300 * 400 / 2400 = 50. Otherwise the height must be the
        // full 300 and the width is checked. A 400 x 300 result meets both sides and takes this
        // branch.
        if (width == 400) {
            EXPECT_LT(std::abs(height - down * 400 / across), 1.0);
        } else {
            EXPECT_EQ(height, 300);
            EXPECT_LT(std::abs(width - across * 300 / down), 1.0);
        }
    }
}

TEST_F(PakPhotos, BitmapsAndIconsAreMadeSmallerInTheirOwnFormatAsTheShowDrawsThem)
{
    Put("pics/a.ico", graphics_test::IcoFile({graphics_test::Plain24(256, 256, 0x20A040)}));
    Put("pics/b.bmp", SolidBmp(300, 150, 0xC08020));
    // The box is 100 x 80. The square icon is held by its height and becomes 80 x 80; the 300 x
    // 150 bitmap is held by its width and becomes 100 x 50.
    const Outcome o = PackAndUnpack("pics", {"--fit", "100x160"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const Outcome checked = tool.Run({"check", P("show.pak"), "--json"});
    ASSERT_EQ(checked.status, 0) << checked.out;
    // The text is matched as one run, so the order and spacing of the JSON fields are part of what
    // is tested.
    EXPECT_NE(checked.out.find("\"member\": \"a.ico\", \"loads\": true, \"severity\": \"ok\", \"problem\": null, "
                               "\"message\": null, \"width\": 80, \"height\": 80"),
              std::string::npos)
        << checked.out;
    EXPECT_NE(checked.out.find("\"member\": \"b.bmp\", \"loads\": true, \"severity\": \"ok\", \"problem\": null, "
                               "\"message\": null, \"width\": 100, \"height\": 50"),
              std::string::npos)
        << checked.out;
    // The colours stay: the icon's first pixel (blue, green, red, alpha) and the bitmap's.
    const std::string icon = Unpacked("a.ico");
    ASSERT_GT(icon.size(), 66u);
    // With one image in the file, the pixels follow 6 bytes of header, 16 of directory entry and
    // 40 of bitmap header, at byte 62. The colour 0x20A040 is stored as blue 40, green A0, red 20,
    // then a full alpha.
    EXPECT_EQ(icon.substr(62, 4), std::string("\x40\xA0\x20\xFF", 4));
    const std::string bitmap = Unpacked("b.bmp");
    ASSERT_GT(bitmap.size(), 57u);
    // The pixels start after the 14-byte file header and the 40-byte bitmap header. Rows may be
    // stored from the bottom up, which does not matter as the picture has one colour.
    EXPECT_EQ(bitmap.substr(54, 3), std::string("\x20\x80\xC0", 3));
}

TEST_F(PakPhotos, AJpegWrittenAgainKeepsItsColourProfile)
{
    const std::string profile = SrgbProfile();
    // An ICC header alone takes 128 bytes, so a longer profile has content after it. An empty one
    // would make the search at the end succeed in any file.
    ASSERT_GT(profile.size(), 128u);
    Put("pics/a.jpg", WithIccProfile(EncodeJpeg(Quarters(800, 600), 90, 2), profile));
    ASSERT_EQ(PackAndUnpack("pics", {"--fit", "400x380"}).status, 0);
    const std::string packed = Unpacked("a.jpg");
    // Half the original width proves that the JPEG was written again; a plain copy would keep the
    // profile without any work.
    EXPECT_EQ(DecodeJpeg(packed).width, 400);
    // The profile is sought as one unbroken run of bytes, which works as long as it fits into a
    // single JPEG segment.
    EXPECT_NE(packed.find(profile), std::string::npos);
}

// A JPEG cut short still loads in the saver (its missing part grey), so it goes in as it is;
// one that is no JPEG would halt the show, so it is left out with the saver's message.
TEST_F(PakPhotos, AJpegCutShortGoesInAsItIsWithAWarningAndNotAJpegIsLeftOut)
{
    // Noise compresses badly, so the picture data makes up nearly all of the file and a cut at
    // half its length falls inside that data, past the headers.
    const std::string whole = EncodeJpeg(Noise(800, 600, 3), 90, 2);
    Put("pics/a.jpg", whole.substr(0, whole.size() / 2));
    Put("pics/b.jpg", "GIF89a, not a JPEG");
    const Outcome o = PackAndUnpack("pics", {"--fit", "400x380"});
    ASSERT_EQ(o.status, 0) << o.err;
    // The first warning is compared whole, with its line end. If there were no line end, npos + 1
    // would wrap to 0 and the empty string would fail the comparison.
    EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1),
              "corvessa-pak: warning: a.jpg goes in as it is (its data ends before the picture does)\n");
    EXPECT_NE(o.err.find("corvessa-pak: warning: leaving out b.jpg: the saver would halt the show on it, saying "
                         "\"JPEG error #"),
              std::string::npos)
        << o.err;
    // Two line ends mean two warnings, so neither picture is reported twice and nothing else is
    // said.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 2) << o.err;
    EXPECT_EQ(Unpacked("a.jpg"), ReadHostFile(work.Path() / "pics" / "a.jpg"));
    EXPECT_FALSE(fs::exists(work.Path() / "out" / "b.jpg"));
}

TEST_F(PakPhotos, QualityDecidesHowJpegsAreWrittenAgain)
{
    Put("pics/a.jpg", EncodeJpeg(Quarters(800, 600), 95, 0));
    // The source is twice the size of the 400 x 300 box, so it has to be written again in each of
    // the three runs. Each size is taken before the next run, which replaces the unpacked file.
    ASSERT_EQ(PackAndUnpack("pics", {"--fit", "400x380", "--quality", "30"}).status, 0);
    const size_t low = Unpacked("a.jpg").size();
    ASSERT_EQ(PackAndUnpack("pics", {"--fit", "400x380"}).status, 0);
    const size_t usual = Unpacked("a.jpg").size();
    ASSERT_EQ(PackAndUnpack("pics", {"--fit", "400x380", "--quality", "100"}).status, 0);
    const size_t best = Unpacked("a.jpg").size();
    // File size stands in for quality: the default must fall strictly between 30 and 100.
    EXPECT_LT(low, usual);
    EXPECT_LT(usual, best);
}

TEST_F(PakPhotos, PicturesThatFitGoInByteForByteAndGifsAreOnlyWarnedAbout)
{
    // Exactly the size of the box: a picture that touches it on both sides counts as fitting and
    // is not written again.
    Put("pics/a.jpg", EncodeJpeg(Quarters(400, 300), 80, 1));
    Put("pics/b.bmp", SolidBmp(300, 200, 0x112233));
    Put("pics/c.gif", SolidGif(500, 100, {{0xFF0000, 10}, {0x00FF00, 10}}));
    Put("pics/d.gif", SolidGif(40, 30, {{0xFF0000, 10}}));
    const Outcome o = PackAndUnpack("pics", {"--fit", "400x380"});
    ASSERT_EQ(o.status, 0) << o.err;
    // The whole output is compared, so the GIF that fits, d.gif, and the two other pictures must
    // cause no warning.
    EXPECT_EQ(o.err, "corvessa-pak: warning: c.gif is a GIF of 500x100, more than the 400x300 that a screen of 400x380 "
                     "shows whole; GIFs are packed as they are, as an animation is not made again\n");
    for (const char* name : {"a.jpg", "b.bmp", "c.gif", "d.gif"})
        EXPECT_EQ(Unpacked(name), ReadHostFile(work.Path() / "pics" / name)) << name;
}

TEST_F(PakPhotos, TheArchiveIsTheSameWhateverTheNumberOfJobs)
{
    // The sizes run from 500 x 400 to 722 x 322, all larger than the 320 x 240 box, and the
    // orientations from 1 to 7. Every picture thus needs work, and of differing amounts, so that
    // with several jobs they may well finish out of order.
    for (int i = 0; i < 7; ++i) {
        const int orientation = 1 + i % 8;
        Put("pics/" + std::to_string(i) + ".jpg",
            WithExifOrientation(EncodeJpeg(Quarters(500 + 37 * i, 400 - 13 * i), 90, 2), orientation, i % 2 == 0));
    }
    Put("pics/z.bmp", SolidBmp(700, 90, 0x808000));
    std::string first;
    for (const char* jobs : {"1", "2", "5"}) {
        SCOPED_TRACE(jobs);
        // The tool is run directly because the archive itself is compared, and there is no need to
        // unpack it.
        const Outcome o = tool.Run({"create", "--show", P("pics"), P("show.pak"), "--fit", "320x320", "--jobs", jobs});
        ASSERT_EQ(o.status, 0) << o.err;
        const std::string archive = ReadHostFile(work.Path() / "show.pak");
        // The archive made with one job is the reference for the others. The comparison is wrapped
        // in EXPECT_TRUE so that a mismatch does not print two binary archives.
        if (first.empty())
            first = archive;
        else
            EXPECT_TRUE(archive == first);
    }
}

TEST_F(PakPhotos, MetafilesAreDrawnSmallerThroughTheirHeadersWhereTheirDrawingFollows)
{
    using namespace graphics_test;
    const std::vector<TWmfRecord> drawing{WmfBrush(0xFF0000), WmfSelect(0), WmfNullPen(), WmfSelect(1),
                                          WmfRectangle(0, 0, 2000, 1000)};
    // 2000 x 1000 units at 100 units to the inch: 1920 x 960 pixels.
    Put("pics/a.wmf", Wmf(drawing, TPlaceable{0, 0, 2000, 1000, 100}));
    // There is no placeable header here, so the size of 900 x 700 comes from the window extent
    // among the drawing records. A changed header could not make it smaller.
    Put("pics/b.wmf", Wmf({WmfWindowOrg(0, 0), WmfWindowExt(900, 700), WmfBrush(0xFF0000), WmfSelect(0),
                           WmfRectangle(0, 0, 900, 700)}));
    // 2000 x 1000 pixels of a 96-dpi screen, red on the left and blue on the right; then the
    // same in hundredths of a millimetre, which follow the recording device's millimetres
    // and pixels rather than the frame.
    const TEmfHeader screen{{0, 0, 1999, 999}, {0, 0, 52917, 26458}, {1920, 1080}, {508, 286}};
    // Draws red from the left edge to middle and blue from there to right, so one function serves
    // both the pixel and the millimetre version.
    const auto halves = [](int right, int middle, int bottom) {
        return Then(EmfRedRectangle(0, 0, middle, bottom),
                    {EmfBrush(1, RGB(0, 0, 255)), EmfSelect(1), EmfRectangle(middle, 0, right, bottom)});
    };
    Put("pics/c.emf", Emf(screen, halves(2000, 1000, 1000)));
    // Map mode 3 counts in hundredths of a millimetre with y growing upwards, so the bottom edge
    // is negative.
    Put("pics/d.emf", Emf(screen, Then({EmfSetMapMode(3)}, halves(52917, 26458, -26458))));
    // The box is 640 x 480. The placeable WMF of 1920 x 960 and the EMF of 2000 x 1000 are both
    // held by their width and must come out as 640 x 320.
    const Outcome o = PackAndUnpack("pics", {"--fit", "640x560"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "corvessa-pak: warning: b.wmf is 900x700, more than the 640x480 that a screen of 640x560 shows "
                     "whole, but cannot be made smaller: a WMF without a placeable header takes its size from its "
                     "drawing; make it smaller where it was drawn; packed as it is\n"
                     "corvessa-pak: warning: d.emf is 2000x1000, more than the 640x480 that a screen of 640x560 shows "
                     "whole, but cannot be made smaller: its drawing is placed in physical units that a smaller header "
                     "does not change; packed as it is\n");
    const Outcome checked = tool.Run({"check", P("show.pak"), "--json"});
    ASSERT_EQ(checked.status, 0) << checked.err;
    for (const char* name : {"a.wmf", "c.emf"})
        EXPECT_NE(checked.out.find(std::string("\"member\": \"") + name +
                                   "\", \"loads\": true, \"severity\": \"ok\", \"problem\": null, \"message\": null, "
                                   "\"width\": 640, \"height\": 320"),
                  std::string::npos)
            << name << checked.out;
    // Only the headers changed: the records that draw are the same.
    EXPECT_EQ(Unpacked("a.wmf").substr(22), ReadHostFile(work.Path() / "pics" / "a.wmf").substr(22));
    EXPECT_EQ(Unpacked("c.emf").substr(88), ReadHostFile(work.Path() / "pics" / "c.emf").substr(88));
    EXPECT_EQ(Unpacked("d.emf"), ReadHostFile(work.Path() / "pics" / "d.emf"));
    // The smaller EMF still shows both halves: 640 x 320 in the middle of 800 x 600, 40 up.
    const Outcome rendered = tool.Run({"render", P("show.pak"), "--screen", "800x600", "--out", P("look")});
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    // Slides follow the order of the file names, which makes c.emf the third.
    const Png c = ReadPng(work.Path() / "look" / "slide-003.png");
    ASSERT_EQ(c.width, 800);
    // The picture covers x from 80 to 720 and y from 100 to 420, that is 140 to 460 moved up by
    // 40. On its middle row, 200 lies in the left half, 600 in the right half, and 60 is outside,
    // where the screen stays black.
    EXPECT_EQ(c.At(200, 260), 0xFF0000u);
    EXPECT_EQ(c.At(600, 260), 0x0000FFu);
    EXPECT_EQ(c.At(60, 260), 0x000000u);
}

TEST_F(PakPhotos, WithoutFitLargeAndTurnedPicturesAreWarnedAboutWithTheCommandThatFixesThem)
{
    Put("pics/big.jpg", EncodeJpeg(Quarters(2000, 1000), 85, 2));
    Put("pics/side.jpg", WithExifOrientation(EncodeJpeg(Quarters(40, 30), 85, 2), 8, true));
    // A screen of 1366 x 768 shows 688 rows of a slide whole, so a picture of exactly the screen's
    // size is still too high for it, while 1920 x 1080 with its 1000 rows has room.
    Put("pics/ok.jpg", EncodeJpeg(Quarters(1366, 768), 85, 2));
    Put("pics/wide.bmp", SolidBmp(1400, 10, 0x000080));
    Put("pics/not really.jpg", "no picture");
    const Outcome o = PackAndUnpack("pics", {});
    ASSERT_EQ(o.status, 0) << o.err;
    // The exact text also fixes the order: warnings come by file name, and the command, with the
    // same folder and archive filled in, is given once at the end. big.jpg is named for both
    // screens because 2000 is wider than 1920 too.
    EXPECT_EQ(o.err,
              "corvessa-pak: warning: big.jpg is 2000x1000, more than screens of 1366x768 and 1920x1080 show whole\n"
              "corvessa-pak: warning: leaving out not really.jpg: the saver would halt the show on it, saying \"JPEG "
              "error #53.\"\n"
              "corvessa-pak: warning: ok.jpg is 1366x768, more than screens of 1366x768 show whole\n"
              "corvessa-pak: warning: side.jpg lies on its side: turn 90° anticlockwise (its EXIF orientation); the "
              "saver shows it as stored\n"
              "corvessa-pak: warning: wide.bmp is 1400x10, more than screens of 1366x768 show whole\n"
              "corvessa-pak: warning: to make the pictures fit the screen and stand upright: corvessa-pak create --show " +
                  P("pics") + " " + P("show.pak") + " --fit 1920x1080\n");
    // Without --fit the tool warns but changes nothing, so these four come back byte for byte,
    // side.jpg still on its side.
    for (const char* name : {"big.jpg", "side.jpg", "ok.jpg", "wide.bmp"})
        EXPECT_EQ(Unpacked(name), ReadHostFile(work.Path() / "pics" / name)) << name;
}

TEST_F(PakPhotos, CheckReportsHowAJpegLies)
{
    Put("pics/a.jpg", WithExifOrientation(EncodeJpeg(Quarters(40, 30), 85, 2), 6, false));
    Put("pics/b.jpg", EncodeJpeg(Quarters(40, 30), 85, 2));
    Put("pics/c.bmp", SolidBmp(4, 4, 0));
    ASSERT_EQ(tool.Run({"create", "--show", P("pics"), P("show.pak")}).status, 0);
    const Outcome text = tool.Run({"check", P("show.pak")});
    // The size reported is the stored one, 40 x 30, not the 30 x 40 it would have after the turn.
    EXPECT_NE(text.out.find("1  a.jpg: 40 x 30\n     lies on its side: turn 90° clockwise (its EXIF orientation); the "
                            "saver shows it as stored\n"),
              std::string::npos)
        << text.out;
    // The search starts at the line of b.jpg, since the note on a.jpg before it contains the same
    // word.
    EXPECT_EQ(text.out.find("lies", text.out.find("2  b.jpg")), std::string::npos) << text.out;
    const Outcome json = tool.Run({"check", P("show.pak"), "--json"});
    EXPECT_NE(json.out.find("\"width\": 40, \"height\": 30, \"orientation\": \"rotate-90\""), std::string::npos);
    EXPECT_NE(json.out.find("\"width\": 40, \"height\": 30, \"orientation\": \"normal\""), std::string::npos);
    // "screens" must follow the height directly, which leaves no place for an orientation field.
    EXPECT_NE(json.out.find("\"width\": 4, \"height\": 4, \"screens\""), std::string::npos) << "no orientation for a BMP";
}

TEST_F(PakPhotos, FitOptionMistakes)
{
    Put("pics/a.bmp", SolidBmp(4, 4, 0));
    const std::string see = " (see corvessa-pak --help)\n";
    // Each case has one mistake. A screen 80 pixels high leaves 80 - 80 = 0 rows for a slide and
    // is refused, while 10x100 leaves 20 and is accepted, so the complaint there is about the
    // quality. The case with 101 also covers an option joined to its value by an equals sign.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--fit", "0x100"}, "--fit needs a size such as 1920x1080, each side from 1 to 16384"},
        {{"--fit", "1920"}, "--fit needs a size such as 1920x1080, each side from 1 to 16384"},
        {{"--fit", "100x80"}, "--fit needs a screen more than 80 pixels high: slides stand 40 pixels above the "
                              "middle, so a screen shows them whole only within its height less 80"},
        {{"--fit", "10x100", "--quality", "0"}, "--quality needs a number from 1 to 100"},
        {{"--quality=101"}, "--quality needs a number from 1 to 100"},
        {{"--jobs", "0"}, "--jobs needs a number from 1 to 256"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"create", "--show", P("pics"), P("x.pak")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = tool.Run(args);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "corvessa-pak: " + c.message + see) << c.args[0];
    }
    // Without --show the archive comes first and then the files. The size is a valid one, so the
    // missing --show is what must be reported.
    EXPECT_EQ(tool.Run({"create", P("x.pak"), P("pics/a.bmp"), "--fit", "10x100"}).err, "corvessa-pak: --fit needs --show" + see);
    EXPECT_EQ(tool.Run({"create", P("x.pak"), P("pics/a.bmp"), "--quality", "90"}).err,
              "corvessa-pak: --quality needs --show" + see);
    // All the runs above name x.pak, so its absence shows that the options are checked before
    // anything is written there.
    EXPECT_FALSE(fs::exists(work.Path() / "x.pak"));
}

}  // namespace
