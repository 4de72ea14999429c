// Every GIF of the third-party corpus against giflib's DGifSlurp: where giflib reads a file
// whole, our reader must find the same frames with the same fields and indices; every file,
// whole or broken, must load or fail cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gif_lib.h>

#include "gif/GIFImage.h"
#include "platform/files/HostPath.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "tests/support/TestSupport.h"

using namespace GIFImage;
namespace fs = std::filesystem;

namespace {

// Files whose info differs on purpose: our reader follows its own rules there.
const std::map<std::string, std::string> KnownDifferences = {
    // A frame placed at 65535,65535 widens the picture past what the composite bitmap can
    // hold, so the load fails where giflib, which composes nothing, reads the frame.
    {"pillow-tests/Tests/images/decompression_bomb_extents.gif", "picture too large to compose"},
    // Every NETSCAPE block sets the loop count as it is read, so the last of two wins.
    {"pillow-tests/Tests/images/duplicate_number_of_loops.gif", "last loop block wins"},
};

// One frame in terms both readers can fill. ReadWithControl initialises it by position, so the
// order of the fields matters: two ints swapped here would still compile there.
struct TFrameInfo {
    int Left = 0, Top = 0, Width = 0, Height = 0, Delay = 0, Disposal = 0, LocalBits = 0;
    bool Transparent = false, Interlaced = false;
    int Index = 0;
    std::vector<uint8_t> Indices;
    std::vector<uint8_t> Mask;  // empty unless transparent
};

// What is compared for a whole file. LoopCount starts at 1, the value that stands when no loop
// block is found, and scanLoop also takes 1 to mean not yet set.
struct TInfo {
    bool Version89a = false;
    int Width = 0, Height = 0, LoopCount = 1;
    std::vector<TFrameInfo> Frames;
};

// Covers each field but Indices and Mask. Difference compares these strings instead of the fields,
// so a field left out here would go unchecked.
std::string Describe(const TFrameInfo& f)
{
    std::ostringstream out;
    out << "left " << f.Left << " top " << f.Top << " width " << f.Width << " height " << f.Height << " delay "
        << f.Delay << " disposal " << f.Disposal << " transparent " << f.Transparent << " index " << f.Index
        << " local-bits " << f.LocalBits << " interlaced " << f.Interlaced;
    return out.str();
}

// The reference: giflib's reading, turned into the fields a GIF89a reader reports.
bool ReadWithGiflib(const fs::path& file, TInfo& info)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (!gif) return false;
    // A file that giflib reads only in part counts as broken: info stays as it was passed in and
    // the caller gets false.
    const bool whole = DGifSlurp(gif) == GIF_OK;
    if (whole) {
        const std::string header = testing_support::ReadHostFile(file).substr(0, 6);
        info.Version89a = header.size() == 6 && header[4] == '9';
        info.Width = gif->SWidth;
        info.Height = gif->SHeight;
        // The loop count sits in the block that continues the NETSCAPE2.0 one, so the two are
        // matched as neighbours. Its data is 1, low byte, high byte: 1, 5, 0 gives 5. A count
        // other than 1 stays once found, whereas our reader lets the last block win.
        auto scanLoop = [&](const ExtensionBlock* blocks, int count) {
            for (int i = 0; i + 1 < count; ++i)
                if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount >= 11 &&
                    std::memcmp(blocks[i].Bytes, "NETSCAPE2.0", 11) == 0 &&
                    blocks[i + 1].Function == CONTINUE_EXT_FUNC_CODE && blocks[i + 1].ByteCount >= 3 &&
                    blocks[i + 1].Bytes[0] == 1 && info.LoopCount == 1)
                    info.LoopCount = blocks[i + 1].Bytes[1] | blocks[i + 1].Bytes[2] << 8;
        };
        for (int n = 0; n < gif->ImageCount && n < MaxFrames; ++n) {
            const SavedImage& image = gif->SavedImages[n];
            scanLoop(image.ExtensionBlocks, image.ExtensionBlockCount);
            TFrameInfo f;
            f.Left = image.ImageDesc.Left;
            f.Top = image.ImageDesc.Top;
            f.Width = image.ImageDesc.Width;
            f.Height = image.ImageDesc.Height;
            f.Interlaced = image.ImageDesc.Interlace;
            f.LocalBits = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap->BitsPerPixel : 0;
            // With several usable graphic control blocks before one image, the last one sets the
            // fields.
            for (int e = 0; e < image.ExtensionBlockCount; ++e) {
                const ExtensionBlock& block = image.ExtensionBlocks[e];
                if (block.Function != GRAPHICS_EXT_FUNC_CODE || block.ByteCount < 4) continue;
                const int method = (block.Bytes[0] >> 2) & 7;
                // Methods 4 to 7 count as 2; 0 to 3 stand as they are.
                f.Disposal = method > 3 ? 2 : method;
                // Hundredths of a second, low byte first, become milliseconds: 3 gives 30.
                f.Delay = (block.Bytes[1] | block.Bytes[2] << 8) * 10;
                f.Transparent = (block.Bytes[0] & 1) && info.Version89a;
                f.Index = block.Bytes[3];
            }
            const size_t pixels = static_cast<size_t>(f.Width) * static_cast<size_t>(f.Height);
            f.Indices.assign(image.RasterBits, image.RasterBits + pixels);
            if (f.Transparent)
                for (uint8_t v : f.Indices) f.Mask.push_back(v == f.Index);
            // The picture grows to hold each frame: a screen 2 wide with a frame 3 wide at left 1
            // ends up 4 wide.
            info.Width = std::max(info.Width, f.Left + f.Width);
            info.Height = std::max(info.Height, f.Top + f.Height);
            info.Frames.push_back(std::move(f));
        }
        // Extension blocks after the last image belong to the file, not to a frame. Scanning them
        // last keeps to the order of the stream.
        scanLoop(gif->ExtensionBlocks, gif->ExtensionBlockCount);
    }
    DGifCloseFile(gif, &error);
    return whole;
}

// Puts a loaded image in the same terms as ReadWithGiflib. Frames counts from 1, and rows are
// fetched one at a time so that just the Width pixels of each are taken, without any padding of
// the bitmap row.
TInfo ReadWithControl(const TGIFImage& image)
{
    TInfo info;
    info.Version89a = image.Version() == gvGIF89a;
    info.Width = image.ImageWidth();
    info.Height = image.ImageHeight();
    info.LoopCount = image.LoopCount();
    for (int n = 1; n <= image.FrameCount(); ++n) {
        const TGIFFrame& frame = *image.Frames(n);
        TFrameInfo f{frame.Left, frame.Top, frame.Width, frame.Height, frame.Delay, frame.Disposal,
                     frame.LocalColorBits, frame.Transparent, frame.Interlaced, frame.TransparentIndex, {}, {}};
        // The index means nothing in an opaque frame. Difference zeroes giflib's as well, so a
        // leftover value cannot count as a mismatch.
        if (!f.Transparent) f.Index = 0;
        for (int y = 0; y < frame.Height; ++y) {
            const uint8_t* row = frame.Bitmap->ScanLine(y);
            f.Indices.insert(f.Indices.end(), row, row + frame.Width);
            if (frame.Transparent) {
                const uint8_t* bits = frame.Mask->ScanLine(y);
                for (int x = 0; x < frame.Width; ++x) f.Mask.push_back((bits[x >> 3] >> (7 - (x & 7))) & 1);
            }
        }
        info.Frames.push_back(std::move(f));
    }
    return info;
}

// The first difference between the two readings, or "".
std::string Difference(const TInfo& ours, TInfo theirs)
{
    for (auto& f : theirs.Frames)
        if (!f.Transparent) f.Index = 0;
    std::ostringstream out;
    // The chain stops at the first mismatch, and the frame loop runs only when the frame counts
    // are equal, which keeps the index in range for both lists.
    if (ours.Version89a != theirs.Version89a) out << "version";
    else if (ours.Width != theirs.Width || ours.Height != theirs.Height)
        out << "size " << ours.Width << "x" << ours.Height << " vs " << theirs.Width << "x" << theirs.Height;
    else if (ours.LoopCount != theirs.LoopCount) out << "loop " << ours.LoopCount << " vs " << theirs.LoopCount;
    else if (ours.Frames.size() != theirs.Frames.size())
        out << "frames " << ours.Frames.size() << " vs " << theirs.Frames.size();
    else
        for (size_t i = 0; i < ours.Frames.size() && out.str().empty(); ++i) {
            const TFrameInfo& a = ours.Frames[i];
            const TFrameInfo& b = theirs.Frames[i];
            if (Describe(a) != Describe(b)) out << "frame " << i + 1 << ": " << Describe(a) << " vs " << Describe(b);
            else if (a.Indices != b.Indices) out << "frame " << i + 1 << " indices";
            else if (a.Mask != b.Mask) out << "frame " << i + 1 << " mask";
        }
    return out.str();
}

// Sorted because the directory iterator promises no order; failures then come in the same sequence
// on each run.
std::vector<fs::path> CorpusGifs(const fs::path& corpus)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (entry.is_regular_file() && ext == ".gif") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(GiflibDifferential, CorpusDecodesAsGiflibReadsIt)
{
    const fs::path corpus = testing_support::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "the picture corpus is not beside the checkout";
    const std::vector<fs::path> files = CorpusGifs(corpus);
    ASSERT_FALSE(files.empty());
    int compared = 0;
    for (const fs::path& file : files) {
        // Forward slashes on each platform, to match the keys of KnownDifferences.
        const std::string name = fs::relative(file, corpus).generic_string();
        TGIFImage image(nullptr);
        const bool loaded = image.LoadFromFile(SystemPath(file));
        // Checked before giflib is asked, so it holds for files giflib rejects too.
        EXPECT_EQ(loaded, !image.Empty()) << name;
        TInfo reference;
        if (!ReadWithGiflib(file, reference)) continue;  // broken for giflib: loading cleanly is enough
        const auto known = KnownDifferences.find(name);
        // A refused load counts as a difference, which is what the entry for the picture too large
        // to compose relies on.
        const std::string difference = loaded ? Difference(ReadWithControl(image), reference) : "not loaded";
        if (known != KnownDifferences.end()) {
            // A listed file has to keep differing, so an entry that no longer applies fails the
            // test.
            EXPECT_FALSE(difference.empty()) << name << " now reads as giflib does; drop it from the list";
            continue;
        }
        EXPECT_EQ(difference, "") << name;
        ++compared;
    }
    // Guards against a run that passes because giflib read next to nothing. Listed and rejected
    // files are not in the count.
    EXPECT_GT(compared, 100);
}

// There is no reference reading here. The one demand is that the result agrees with Empty(),
// whether or not enough of the file survived the cut to load.
TEST(GiflibDifferential, TruncatedCorpusFilesLoadOrFailCleanly)
{
    const fs::path corpus = testing_support::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "the picture corpus is not beside the checkout";
    for (const fs::path& file : CorpusGifs(corpus)) {
        const std::string bytes = testing_support::ReadHostFile(file);
        // Cut at a spread of places, including the 20 bytes giflib's own truncation test drops.
        std::set<size_t> cuts = {bytes.size() > 20 ? bytes.size() - 20 : 0, bytes.size() / 2, bytes.size() / 3, 13, 14};
        // A 100-byte file is cut at 80, 50, 33, 13 and 14; 13 is where the header and screen
        // descriptor end. The set drops repeated cuts.
        for (size_t cut : cuts) {
            if (cut >= bytes.size()) continue;
            TMemoryStream stream;
            stream.WriteBuffer(bytes.data(), static_cast<int32_t>(cut));
            TGIFImage image(nullptr);
            const bool loaded = image.LoadFromStream(stream);
            EXPECT_EQ(loaded, !image.Empty()) << file << " cut at " << cut;
        }
    }
}
