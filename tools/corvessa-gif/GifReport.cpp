/*
 * Writes what a loaded picture holds, as text or as raw bytes. WriteInfo prints values straight
 * from the image, while DumpFrames has FrameIndices and FrameMask build each frame's bytes in
 * memory and hands them to WriteFile. Frames are numbered from 1 in both, as in the file names.
 */
#include "tools/corvessa-gif/GifReport.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/core/Exception.h"
#include "platform/graphics/Bitmap.h"

using namespace GIFImage;

namespace corvessa_gif {

namespace {

const char* DisposalName(TGIFDisposal disposal)
{
    // Any value other than the three named prints as previous.
    switch (disposal) {
    case gdNone: return "none";
    case gdLeave: return "leave";
    case gdRestoreBackground: return "background";
    default: return "previous";
    }
}

std::string FrameName(int number, const char* extension)
{
    char name[32];
    // Three digits are a minimum, not a limit: 7 gives frame-007.idx and 1000 gives
    // frame-1000.idx.
    std::snprintf(name, sizeof name, "frame-%03d.%s", number, extension);
    return name;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in its failed state and the write then does nothing, so this
    // one check reports that case too.
    if (!file) throw EWriteError("Cannot write " + path.string());
}

std::vector<uint8_t> FrameIndices(const TGIFFrame& frame)
{
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height));
    for (int y = 0; y < frame.Height; ++y) {
        const uint8_t* row = frame.Bitmap->ScanLine(y);
        // Copies exactly Width bytes, one a pixel, so any padding at the end of a bitmap row stays
        // out of the file.
        out.insert(out.end(), row, row + frame.Width);
    }
    return out;
}

std::vector<uint8_t> FrameMask(const TGIFFrame& frame)
{
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height));
    for (int y = 0; y < frame.Height; ++y) {
        const uint8_t* row = frame.Mask->ScanLine(y);
        // The mask packs eight pixels a byte, leftmost in the highest bit. For x = 10 this reads
        // row[1] and shifts it right by 5, and the & 1 leaves a byte of 0 or 1.
        for (int x = 0; x < frame.Width; ++x) out.push_back((row[x >> 3] >> (7 - (x & 7))) & 1);
    }
    return out;
}

}  // namespace

void WriteInfo(std::ostream& out, const TGIFImage& image)
{
    out << "version " << (image.Version() == gvGIF89a ? "GIF89a" : "GIF87a") << '\n'
        << "size " << image.ImageWidth() << ' ' << image.ImageHeight() << '\n'
        << "frames " << image.FrameCount() << '\n'
        << "loop " << image.LoopCount() << '\n';
    for (int n = 1; n <= image.FrameCount(); ++n) {
        const TGIFFrame& f = *image.Frames(n);
        // The int cast makes the index print as a number, where a char-sized type would print as a
        // character.
        out << "frame " << n << " left " << f.Left << " top " << f.Top << " width " << f.Width << " height "
            << f.Height << " delay " << f.Delay << " disposal " << DisposalName(f.Disposal) << " transparent "
            << (f.Transparent ? 1 : 0) << " index " << int(f.TransparentIndex) << " local-bits " << f.LocalColorBits
            << " interlaced " << (f.Interlaced ? 1 : 0) << '\n';
    }
}

void DumpFrames(const TGIFImage& image, const std::filesystem::path& dir)
{
    for (int n = 1; n <= image.FrameCount(); ++n) {
        const TGIFFrame& frame = *image.Frames(n);
        WriteFile(dir / FrameName(n, "idx"), FrameIndices(frame));
        if (frame.Transparent) WriteFile(dir / FrameName(n, "mask"), FrameMask(frame));
    }
}

}  // namespace corvessa_gif
