// corvessa-gif frames: one RGBA PNG per frame step, read back here with libpng, and the
// answers to a picture that does not load and to wrong command lines.
#include <gtest/gtest.h>
#include <png.h>

#include <sstream>

#include "tests/gif/Pictures.h"
#include "tests/support/TestSupport.h"
#include "tools/corvessa-gif/GifCommands.h"

using namespace gif_test;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t Grey = 0x808080, Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF;
// The order sets the index used in the image data: 0 is Grey, 1 Red, 2 Green, 3 Blue. Index 0 is
// also the transparent one in the cases below, so a Grey pixel in a result would mean that
// transparency was ignored.
const std::vector<uint32_t> Colors{Grey, Red, Green, Blue};
const Bytes Trailer{0x3B};
// Lies outside 0 to 0xFFFFFF, so it cannot be mistaken for a colour, opaque black (0) included.
constexpr int64_t Clear = -1;  // alpha 0

struct TPng {
    int Width = 0, Height = 0;
    bool EightBitRgba = false;
    std::vector<int64_t> Pixels;  // 0xRRGGBB where alpha is 255, Clear where it is 0, else -2
};

// Reads with libpng's simplified interface. A file that cannot be read adds a test failure and
// returns a TPng without pixels, so the caller's comparisons go on without a crash.
TPng ReadPng(const fs::path& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    TPng png;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return png;
    }
    // At this point the format still describes the file. The assignment below replaces it with the
    // format wanted for the output, so the check has to come first, and the buffer size, which
    // depends on the format, has to come after.
    png.EightBitRgba = image.format == PNG_FORMAT_RGBA;
    png.Width = static_cast<int>(image.width);
    png.Height = static_cast<int>(image.height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
        png_image_free(&image);
        return png;
    }
    // Bytes FF 00 00 FF give 0xFF0000 and four zero bytes give Clear. Half transparency, or a
    // colour left under alpha 0, gives -2, which no expected picture contains.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const uint8_t alpha = rgba[i + 3];
        const int64_t colour = rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2];
        // Transparent pixels must be black too: the composite keeps them so.
        png.Pixels.push_back(alpha == 255 ? colour : alpha == 0 && colour == 0 ? Clear : -2);
    }
    return png;
}

// Steps count from 1 and are padded to three digits: step 1 is frame-001.png.
std::string FrameFile(int step)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%03d.png", step);
    return name;
}

// Runs the command inside the test process with string streams in place of the standard ones. Both
// texts are replaced whatever the status.
int RunTool(const std::vector<std::string>& args, std::string& out, std::string& err)
{
    std::ostringstream o, e;
    const int status = corvessa_gif::RunGifCommand(args, o, e);
    out = o.str();
    err = e.str();
    return status;
}

struct TStepPicture {
    int Width, Height;
    std::vector<int64_t> Pixels;
};

// One case: the bytes of a GIF and the picture expected after each of its steps, rows from the top
// down.
struct TFramesCase {
    const char* Name;
    Bytes Gif;
    std::vector<TStepPicture> Steps;
};

class FramesTool : public testing::TestWithParam<TFramesCase> {};

}  // namespace

TEST_P(FramesTool, WritesTheCompositeAfterEachStepAsAnRgbaPng)
{
    testing_support::TempDir dir;
    const fs::path gif = dir.Path() / "in.gif";
    // Built from iterators because GIF data contains zero bytes, which would end a C string.
    testing_support::WriteHostFile(gif, std::string(GetParam().Gif.begin(), GetParam().Gif.end()));
    const fs::path out = dir.Path() / "frames";
    std::string stdoutText, stderrText;
    // Stops the test here on failure, since there would be no frames worth reading.
    ASSERT_EQ(RunTool({"frames", gif.string(), out.string()}, stdoutText, stderrText), 0) << stderrText;
    EXPECT_EQ(stdoutText, "");
    const std::vector<TStepPicture>& steps = GetParam().Steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        const TPng png = ReadPng(out / FrameFile(static_cast<int>(i + 1)));
        EXPECT_TRUE(png.EightBitRgba) << "step " << i + 1;
        EXPECT_EQ(png.Width, steps[i].Width) << "step " << i + 1;
        EXPECT_EQ(png.Height, steps[i].Height) << "step " << i + 1;
        EXPECT_EQ(png.Pixels, steps[i].Pixels) << "step " << i + 1;
    }
    // The loop alone would not notice surplus files: with three steps, frame-004.png must not
    // exist.
    EXPECT_FALSE(fs::exists(out / FrameFile(static_cast<int>(steps.size() + 1))));
}

// In the first case, frame 2 paints the two right pixels of the top row Green; its disposal makes
// them Clear again before frame 3 adds Red in the middle of the bottom row. In the second, frame 2
// is disposed of by putting back what lay beneath, so its Blue is 0 again in step 3 while the
// earlier Green stays. In the last, the second frame at (1, 1) makes the picture 2 by 2, and the
// first step already has that size.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FramesTool,
    testing::Values(
        // Frame 1 transparent where index 0, left in place; frame 2 opaque, cleared after
        // it is shown; frame 3 transparent again over what frame 2's disposal left.
        TFramesCase{"TransparencyAndDisposal",
                    Concat({HeadWithColors("GIF89a", 3, 2, Colors), LoopBlock(0),
                            Frame(1, 10, true, 0), Image(0, 0, 2, 2, {1, 0, 2, 3}),
                            Frame(2, 10), Image(1, 0, 2, 1, {2, 2}),
                            Frame(1, 10, true, 0), Image(0, 1, 3, 1, {0, 1, 0}), Trailer}),
                    {{3, 2, {Red, Clear, Clear, Green, Blue, Clear}},
                     {3, 2, {Red, Green, Green, Green, Blue, Clear}},
                     {3, 2, {Red, Clear, Clear, Green, Red, Clear}}}},
        // Without transparency nothing is see-through: undrawn pixels are opaque black.
        TFramesCase{"OpaqueOnBlack",
                    Concat({HeadWithColors("GIF89a", 3, 1, Colors), Image(1, 0, 1, 1, {2}),
                            Frame(3, 10), Image(2, 0, 1, 1, {3}), Image(0, 0, 1, 1, {1}), Trailer}),
                    {{3, 1, {0, Green, 0}}, {3, 1, {0, Green, Blue}}, {3, 1, {Red, Green, 0}}}},
        // Frame 1 is opaque, so the control draws the picture without its mask: what a
        // later transparent frame or a cleared area leaves is the composite's black, shown
        // opaque, although the picture has transparency.
        TFramesCase{"OpaqueFirstFrameHidesLaterTransparency",
                    Concat({HeadWithColors("GIF89a", 3, 1, Colors), Frame(2, 10), Image(0, 0, 2, 1, {1, 2}),
                            Frame(1, 10, true, 0), Image(1, 0, 2, 1, {0, 3}), Trailer}),
                    {{3, 1, {Red, Green, 0}}, {3, 1, {0, 0, Blue}}}},
        // A frame reaching past the logical screen widens the picture.
        TFramesCase{"FramePastTheScreen",
                    Concat({HeadWithColors("GIF87a", 1, 1, Colors), Image(0, 0, 1, 1, {1}),
                            Image(1, 1, 1, 1, {3}), Trailer}),
                    {{2, 2, {Red, 0, 0, 0}}, {2, 2, {Red, 0, 0, Blue}}}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TNotLoadedCase {
    const char* Name;
    std::optional<Bytes> Gif;  // none: no file at all
};

class FramesToolNotLoaded : public testing::TestWithParam<TNotLoadedCase> {};

// The message is expected on standard output, not on the error stream. The output folder must not
// appear either, so the picture has to be loaded before the folder is made.
TEST_P(FramesToolNotLoaded, SaysNotLoadedAndEndsWithStatusOne)
{
    testing_support::TempDir dir;
    const fs::path gif = dir.Path() / "in.gif";
    if (GetParam().Gif) testing_support::WriteHostFile(gif, std::string(GetParam().Gif->begin(), GetParam().Gif->end()));
    std::string out, err;
    EXPECT_EQ(RunTool({"frames", gif.string(), (dir.Path() / "frames").string()}, out, err), 1);
    EXPECT_EQ(out, "not loaded\n");
    EXPECT_FALSE(fs::exists(dir.Path() / "frames"));
}

// In the second case a sound first frame is followed by one of width 0: the whole picture counts
// as not loaded, rather than yielding the one good frame.
INSTANTIATE_TEST_SUITE_P(
    Files, FramesToolNotLoaded,
    testing::Values(TNotLoadedCase{"NotAGif", Concat({Text("GIX89a"), Bytes{1, 0, 1, 0, 0, 0, 0}, Trailer})},
                    TNotLoadedCase{"FrameOfNoWidth",
                                   Concat({HeadWithColors("GIF89a", 2, 1, Colors), Image(0, 0, 2, 1, {1, 2}),
                                           Image(0, 0, 0, 1, {}), Trailer})},
                    TNotLoadedCase{"Missing", std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FramesToolCommandLine, WrongArgumentsShowTheUsageWithStatusTwo)
{
    // Covers too few arguments, one too many, and a misspelt command with the right number. The
    // sizes 1, 2, 4 and 3 all differ, so the size printed on failure tells which case it was.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"frames"}, {"frames", "a.gif"}, {"frames", "a.gif", "dir", "more"}, {"frame", "a", "b"}}) {
        std::string out, err;
        EXPECT_EQ(RunTool(args, out, err), 2) << args.size();
        EXPECT_NE(err.find("corvessa-gif frames FILE DIR"), std::string::npos);
    }
}

// Help that was asked for goes to standard output and leaves the error stream empty, whereas wrong
// arguments put the usage on the error stream.
TEST(FramesToolCommandLine, HelpPrintsTheUsageOnStandardOutputWithStatusZero)
{
    for (const char* help : {"--help", "-h"}) {
        std::string out, err;
        EXPECT_EQ(RunTool({help}, out, err), 0) << help;
        EXPECT_NE(out.find("usage: corvessa-gif info FILE\n"), std::string::npos) << help;
        EXPECT_NE(out.find("corvessa-gif frames FILE DIR"), std::string::npos) << help;
        EXPECT_EQ(err, "") << help;
    }
}
