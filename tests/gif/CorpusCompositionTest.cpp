// Every GIF of the third-party corpus that comes with composed reference frames, stepped
// through as corvessa-gif frames steps it and compared frame by frame:
//   pygif    .conf files naming raw RGBA frames, delay-0 images grouped into the next frame
//   peterdn  one coalesced PNG per image
//   image-rs the first image composed, as PNG
//   Pillow   the second image composed, as PNG
//   giflib   raw RGB of the screen after the last image
// A reference frame stands for our step at the last image it holds. Where a reference is
// transparent, our composite may be transparent too or, in a picture whose first frame is
// opaque (drawn without its mask), black: the control never shows the file's background colour. The references clip to the
// logical screen and ours grows to hold every frame, so only the screen is compared.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/files/HostPath.h"
#include "tests/support/TestSupport.h"
#include "tools/corvessa-gif/CompositeFrames.h"

using namespace GIFImage;
using corvessa_gif::TRgbaPicture;
namespace fs = std::filesystem;

namespace {

// Files whose reference differs from what the control shows, each for the reason given.
const std::map<std::string, std::string> KnownDifferences = {
    // A frame of no width or height fails the load; the reference shows one empty frame.
    {"pygif-gif-test-suite/test-suite/image-zero-width.gif", "a frame of no width fails the load"},
    {"pygif-gif-test-suite/test-suite/image-zero-height.gif", "a frame of no height fails the load"},
    {"pygif-gif-test-suite/test-suite/image-zero-size.gif", "a frame of no size fails the load"},
    // The reference is a file without images shown as one empty frame; a picture without
    // frames has no step to show.
    {"pygif-gif-test-suite/test-suite/no-data.gif", "no image, so no frame step"},
    // gif2rgb's raw overdraw: every image drawn in full, transparent pixels in their
    // palette colour, no disposal.
    {"giflib-5.2.2/pic/welcome2.gif", "reference ignores transparency and disposal"},
    {"giflib-5.2.2/pic/x-trans.gif", "reference ignores transparency"},
};

enum class TFormat { Rgba, Rgb, Png };

// How a reference's frames map to our steps.
enum class TMapping {
    EachImage,       // frame k is the composite after image k + 1
    GroupedByDelay,  // images of delay 0 join the next frame; a frame ends at a delay or the last image
    LastImage,       // the only frame is the composite after the last image
};

struct TReferenceFrame {
    fs::path File;
    TFormat Format = TFormat::Png;
};

struct TReference {
    std::string Name;  // the GIF, relative to the corpus
    fs::path Gif;
    TMapping Mapping = TMapping::EachImage;
    int Width = 0, Height = 0;  // of raw frames
    std::vector<TReferenceFrame> Frames;
};

// -- Reading the references --------------------------------------------------------------

bool ReadPng(const fs::path& path, TRgbaPicture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    picture.Width = static_cast<int>(image.width);
    picture.Height = static_cast<int>(image.height);
    picture.Pixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (png_image_finish_read(&image, nullptr, picture.Pixels.data(), 0, nullptr)) return true;
    png_image_free(&image);
    return false;
}

bool ReadFrame(const TReference& reference, const TReferenceFrame& frame, TRgbaPicture& picture)
{
    if (frame.Format == TFormat::Png) return ReadPng(frame.File, picture);
    const std::string bytes = testing_support::ReadHostFile(frame.File);
    const size_t channels = frame.Format == TFormat::Rgba ? 4 : 3;
    const size_t count = static_cast<size_t>(reference.Width) * static_cast<size_t>(reference.Height);
    if (bytes.size() != count * channels) return false;
    picture.Width = reference.Width;
    picture.Height = reference.Height;
    picture.Pixels.clear();
    for (size_t i = 0; i < count; ++i) {
        for (size_t c = 0; c < 3; ++c) picture.Pixels.push_back(static_cast<uint8_t>(bytes[i * channels + c]));
        picture.Pixels.push_back(channels == 4 ? static_cast<uint8_t>(bytes[i * 4 + 3]) : 255);
    }
    return true;
}

// [section] key = value, as the pygif suite writes its tests.
std::map<std::string, std::map<std::string, std::string>> ReadConf(const fs::path& path)
{
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::istringstream in(testing_support::ReadHostFile(path));
    std::string line, section;
    auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(" \t\r"));
        s.erase(s.find_last_not_of(" \t\r") + 1);
        return s;
    };
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
        } else if (const size_t eq = line.find('='); eq != std::string::npos) {
            sections[section][trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
        }
    }
    return sections;
}

std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

std::vector<TReference> PygifReferences(const fs::path& corpus)
{
    std::vector<TReference> references;
    const fs::path dir = corpus / "pygif-gif-test-suite/test-suite";
    std::ifstream tests(dir / "TESTS");
    std::string test;
    while (std::getline(tests, test)) {
        if (test.empty()) continue;
        auto conf = ReadConf(dir / (test + ".conf"));
        auto& config = conf["config"];
        const std::vector<std::string> frames = SplitCommas(config["frames"]);
        if (frames.empty()) continue;  // no expected picture for this one
        TReference reference;
        reference.Gif = dir / config["input"];
        reference.Width = std::stoi(config["width"]);
        reference.Height = std::stoi(config["height"]);
        reference.Mapping = config["force-animation"] == "yes" ? TMapping::EachImage : TMapping::GroupedByDelay;
        for (const std::string& frame : frames) reference.Frames.push_back({dir / conf[frame]["pixels"], TFormat::Rgba});
        references.push_back(std::move(reference));
    }
    return references;
}

std::vector<TReference> PeterdnReferences(const fs::path& corpus)
{
    std::vector<TReference> references;
    const fs::path dir = corpus / "peterdn-gif-test-suite/gifs";
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".gif") continue;
        TReference reference;
        reference.Gif = entry.path();
        const std::string stem = entry.path().stem().string();
        if (fs::exists(dir / "frames" / (stem + ".png")))
            reference.Frames.push_back({dir / "frames" / (stem + ".png")});
        for (int n = 0; fs::exists(dir / "frames" / (stem + "-" + std::to_string(n) + ".png")); ++n)
            reference.Frames.push_back({dir / "frames" / (stem + "-" + std::to_string(n) + ".png")});
        references.push_back(std::move(reference));
    }
    return references;
}

std::vector<TReference> ImageRsReferences(const fs::path& corpus)
{
    std::vector<TReference> references;
    const fs::path root = corpus / "image-rs-tests/tests";
    for (const auto& entry : fs::recursive_directory_iterator(root / "reference/gif")) {
        if (entry.path().extension() != ".png") continue;
        TReference reference;
        // reference/gif/anim/oob.gif.png is the first frame of images/gif/anim/oob.gif
        const fs::path relative = fs::relative(entry.path(), root / "reference");
        reference.Gif = root / "images" / relative.parent_path() / relative.stem();
        reference.Frames.push_back({entry.path()});
        references.push_back(std::move(reference));
    }
    return references;
}

std::vector<TReference> PillowReferences(const fs::path& corpus)
{
    // Each reference shows Pillow's frame 1, counted from 0: the second image.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"dispose_prev_first_frame.gif", "dispose_prev_first_frame_seeked.png"},
        {"missing_background.gif", "missing_background_first_frame.png"},
        {"dispose_none_load_end.gif", "dispose_none_load_end_second.png"},
        {"different_transparency.gif", "different_transparency_merged.png"},
    };
    std::vector<TReference> references;
    const fs::path dir = corpus / "pillow-tests/Tests/images";
    for (const auto& [gif, png] : pairs) {
        TReference reference;
        reference.Gif = dir / gif;
        reference.Frames = {{}, {dir / png}};  // the first is never compared
        references.push_back(std::move(reference));
    }
    return references;
}

std::vector<TReference> GiflibReferences(const fs::path& corpus)
{
    std::vector<TReference> references;
    const fs::path dir = corpus / "giflib-5.2.2";
    for (const auto& entry : fs::directory_iterator(dir / "tests")) {
        if (entry.path().extension() != ".rgb") continue;
        TReference reference;
        reference.Gif = dir / "pic" / (entry.path().stem().string() + ".gif");
        reference.Mapping = TMapping::LastImage;
        // The raw frame is the logical screen, whose size the header gives.
        const std::string head = testing_support::ReadHostFile(reference.Gif).substr(0, 10);
        reference.Width = static_cast<uint8_t>(head[6]) | static_cast<uint8_t>(head[7]) << 8;
        reference.Height = static_cast<uint8_t>(head[8]) | static_cast<uint8_t>(head[9]) << 8;
        reference.Frames.push_back({entry.path(), TFormat::Rgb});
        references.push_back(std::move(reference));
    }
    return references;
}

std::vector<TReference> AllReferences(const fs::path& corpus)
{
    std::vector<TReference> all;
    for (auto collect : {PygifReferences, PeterdnReferences, ImageRsReferences, PillowReferences, GiflibReferences})
        for (TReference& reference : collect(corpus)) {
            reference.Name = fs::relative(reference.Gif, corpus).generic_string();
            all.push_back(std::move(reference));
        }
    std::sort(all.begin(), all.end(), [](const TReference& a, const TReference& b) { return a.Name < b.Name; });
    return all;
}

// -- Comparing -----------------------------------------------------------------------------

// The step each reference frame stands for, or an empty list when they cannot be matched.
std::vector<int> StepsOf(const TReference& reference, const TGIFImage& image)
{
    std::vector<int> steps;
    const int images = image.FrameCount();
    switch (reference.Mapping) {
    case TMapping::EachImage:
        for (size_t k = 0; k < reference.Frames.size(); ++k) steps.push_back(static_cast<int>(k) + 1);
        break;
    case TMapping::GroupedByDelay:
        for (int n = 1; n <= images; ++n)
            if (image.Frames(n)->Delay > 0 || n == images) steps.push_back(n);
        break;
    case TMapping::LastImage:
        steps.push_back(images);
        break;
    }
    if (steps.size() != reference.Frames.size() || (!steps.empty() && steps.back() > images)) return {};
    return steps;
}

std::string Hex(const uint8_t* p)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", p[0], p[1], p[2], p[3]);
    return text;
}

// The first pixel where ours cannot stand for the reference, or "".
std::string FirstMismatch(const TRgbaPicture& ours, const TRgbaPicture& reference, bool oursMasked)
{
    if (ours.Width < reference.Width || ours.Height < reference.Height)
        return "size " + std::to_string(ours.Width) + "x" + std::to_string(ours.Height) + " vs " +
               std::to_string(reference.Width) + "x" + std::to_string(reference.Height);
    for (int y = 0; y < reference.Height; ++y)
        for (int x = 0; x < reference.Width; ++x) {
            const uint8_t* a = &ours.Pixels[(static_cast<size_t>(y) * static_cast<size_t>(ours.Width) + x) * 4];
            const uint8_t* b = &reference.Pixels[(static_cast<size_t>(y) * static_cast<size_t>(reference.Width) + x) * 4];
            const bool oursBlack = a[0] == 0 && a[1] == 0 && a[2] == 0;
            bool same = false;
            if (b[3] == 255)
                same = a[3] == 255 && std::equal(a, a + 3, b);
            else if (b[3] == 0)
                same = (a[3] == 0 && oursBlack) || (!oursMasked && a[3] == 255 && oursBlack);
            if (!same)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): ours " + Hex(a) + ", reference " +
                       Hex(b);
        }
    return "";
}

// The first difference between our steps and the reference's frames, or "".
std::string Difference(const TReference& reference)
{
    TGIFImage image(nullptr);
    image.SetAutoSize(true);
    if (!image.LoadFromFile(SystemPath(reference.Gif))) return "not loaded";
    const std::vector<int> steps = StepsOf(reference, image);
    if (steps.empty())
        return std::to_string(reference.Frames.size()) + " reference frames for " +
               std::to_string(image.FrameCount()) + " images";
    std::vector<TRgbaPicture> composites(static_cast<size_t>(image.FrameCount()) + 1);
    corvessa_gif::StepThroughFrames(image, [&](int step, const TRgbaPicture& composite) {
        if (std::find(steps.begin(), steps.end(), step) != steps.end()) composites[static_cast<size_t>(step)] = composite;
    });
    for (size_t k = 0; k < reference.Frames.size(); ++k) {
        if (reference.Frames[k].File.empty()) continue;
        TRgbaPicture expected;
        if (!ReadFrame(reference, reference.Frames[k], expected)) return "unreadable " + reference.Frames[k].File.string();
        const std::string mismatch =
            FirstMismatch(composites[static_cast<size_t>(steps[k])], expected, image.Frames(1)->Transparent);
        if (!mismatch.empty())
            return "frame " + std::to_string(k) + " (step " + std::to_string(steps[k]) + ") " + mismatch;
    }
    return "";
}

}  // namespace

TEST(CorpusComposition, EveryStepShowsWhatTheReferenceFramesShow)
{
    const fs::path corpus = testing_support::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "the picture corpus is not beside the checkout";
    const std::vector<TReference> references = AllReferences(corpus);
    int compared = 0;
    size_t known = 0;
    for (const TReference& reference : references) {
        const std::string difference = Difference(reference);
        if (KnownDifferences.count(reference.Name)) {
            ++known;
            EXPECT_NE(difference, "") << reference.Name << " now matches its reference; drop it from the list";
            continue;
        }
        EXPECT_EQ(difference, "") << reference.Name;
        ++compared;
    }
    EXPECT_EQ(known, KnownDifferences.size()) << "a listed file has no reference any more";
    // 75 pygif tests with frames, 13 peterdn, 9 image-rs, 4 Pillow, 8 giflib.
    EXPECT_EQ(compared + static_cast<int>(known), 109);
}
