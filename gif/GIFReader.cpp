// TGIFImage's reading side: the load operations and the block-by-block parse of a stream.
//
//   header         "GIF" "87a"|"89a"
//   screen         u16 width | u16 height | flags: bit 7 global table, bits 0-2 size | background | aspect
//   global table   3 x 2^(size + 1) bytes, when flagged
//   blocks         21 label ... (extensions) | 2C image descriptor ... | 3B trailer
//
// The stream is held whole in WorkStream, so every read is a memory copy. Where the stream
// ends inside a block whose reads carry no length check (a block start, an extension, a
// local colour table, image data), the missing bytes read as zero and the parse ends at
// the end of the stream, keeping what was read.
#include <algorithm>
#include <cstring>

#include "gif/GIFImage.h"
#include "platform/core/Exception.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/MemoryBudget.h"
#include "platform/core/ScopeExit.h"
#include "platform/files/FileFunctions.h"
#include "platform/files/MemoryStream.h"

namespace GIFImage {

namespace {

// Windows' MulDiv for non-negative arguments: rounded to the nearest, halves upwards.
int32_t MulDiv(int64_t number, int64_t numerator, int64_t denominator)
{
    if (denominator == 0) return -1;
    return static_cast<int32_t>((2 * number * numerator + denominator) / (2 * denominator));
}

}  // namespace

// What a load will hold at once, frame by frame: every frame's kept buffers, then the two
// composites at the picture's final size and the rows of the largest frame being decoded.
// Counting those rows on top of everything is a little more than the load ever holds (they
// are gone before the composites come), and keeps the sum simple.
struct TGIFImage::TPictureNeeds {
    TMemoryTotal Total;
    int32_t Frames = 0;
    int64_t Width = 0;
    int64_t Height = 0;
    bool Transparency = false;
    uint64_t LargestDecoding = 0;

    void Add(const TGIFFrame& frame)
    {
        Total.Add(frame.KeptBytes(), "GIF frame");
        Width = std::max<int64_t>(Width, frame.Left + frame.Width);
        Height = std::max<int64_t>(Height, frame.Top + frame.Height);
        Transparency = Transparency || frame.Transparent;
        LargestDecoding = std::max(LargestDecoding, frame.DecodingBytes());
    }
    void Finish()
    {
        const uint64_t composites = BitmapBytes(Width, Height, 32) + (Transparency ? BitmapBytes(Width, Height, 1) : 0);
        Total.Add(composites + LargestDecoding, "GIF composites");
    }
};

bool TGIFImage::LoadFromFile(const std::string& fileName)
{
    if (!FileExists(fileName)) return false;
    FWorkStream->LoadFromFile(fileName);
    return RunParse();
}

bool TGIFImage::LoadFromStream(TStream& stream)
{
    FWorkStream->LoadFromStream(stream);
    return RunParse();
}

bool TGIFImage::RunParse()
{
    try {
        if (!ParseStream()) Abort();
    } catch (const Exception&) {
        Clear();
        return false;
    }
    return true;
}

void TGIFImage::Progress()
{
    if (!OnProgress) return;
    const int64_t position = FWorkStream->Position();
    const int64_t size = FWorkStream->Size();
    OnProgress(this, static_cast<int32_t>(position), static_cast<int32_t>(size), MulDiv(100, position, size),
               FKeepOnProcessing);
    if (!FKeepOnProcessing) Abort();
}

bool TGIFImage::ParseStream()
{
    ClearFrames();
    FControlExtension = {};
    FDataStream->LoadFromStream(*FWorkStream);
    if (FWorkStream->Size() == 0) return false;
    const auto releaseRows = [this] {
        FDecodingRows->Clear();
        FDecodingMaskRows->Clear();
    };
    // The streams a parse works in are released on every way out of it.
    TScopeExit emptier([this, releaseRows] {
        FWorkStream->Clear();
        releaseRows();
    });
    FWorkStream->SetPosition(0);
    if (!ReadHeader()) return false;
    ReadScreenDescriptor();
    CheckPictureFits();
    if (!ReadBlocksUntilEnd()) return false;
    releaseRows();  // every frame is decoded: the rows go before the composites come
    Progress();
    FinishParse();
    return true;
}

bool TGIFImage::ReadHeader()
{
    uint8_t header[6];
    FWorkStream->ReadBuffer(header, sizeof header);
    if (std::memcmp(header, "GIF", 3) != 0) return false;
    // Only the fifth byte tells the versions apart; the fourth and sixth are not examined.
    FVersion = header[4] == '9' ? gvGIF89a : gvGIF87a;
    return true;
}

void TGIFImage::ReadScreenDescriptor()
{
    uint8_t screen[7];
    FWorkStream->ReadBuffer(screen, sizeof screen);
    FScreenWidth = LoadLE16(screen);
    FScreenHeight = LoadLE16(screen + 2);
    const uint8_t flags = screen[4];
    if (flags & 0x80) {
        FColorBits = (flags & 7) + 1;
        // Entries past the table keep what they held before.
        FWorkStream->ReadBuffer(FGlobalPalette.data(), 3 << FColorBits);
    } else {
        FGlobalPalette.fill(0);
    }
}

// The sum is made before any frame is decoded: charged as the frames were decoded, a picture
// of a few kilobytes asking for gigabytes of frames would spend seconds filling the budget
// before being refused. The blocks are walked by the load's own loop and image data is
// skipped sub-block by sub-block, as the decoder consumes it, so the frames measured are
// those the load reads whenever it can succeed.
void TGIFImage::CheckPictureFits()
{
    const int64_t start = FWorkStream->Position();
    const TControlExtension extension = FControlExtension;
    const int32_t loopCount = FLoopCount;
    TPictureNeeds needs;
    needs.Width = FScreenWidth;
    needs.Height = FScreenHeight;
    ReadBlocksUntilEnd(&needs);
    needs.Finish();
    FWorkStream->SetPosition(start);
    FControlExtension = extension;
    FLoopCount = loopCount;
}

bool TGIFImage::ReadBlocksUntilEnd(TPictureNeeds* needs)
{
    while (FWorkStream->Position() < FWorkStream->Size() && FKeepOnProcessing) {
        if (!needs) Progress();
        uint8_t block[2] = {0, 0};
        FWorkStream->Read(block, 2);
        if (block[0] == 0x21) {
            switch (block[1]) {
            case 0x01: ReadPlainText(); break;
            case 0xF9: ReadGraphicControl(); break;
            case 0xFF: ReadApplication(); break;
            case 0xFE:  // comment
            default:
                // Every extension is a chain of sub-blocks, so one whose label means nothing
                // here is passed over whole, whatever bytes it holds.
                SkipChain(ReadByte());
                break;
            }
        } else if (block[0] == 0x2C) {
            FWorkStream->Seek(-2, soCurrent);
            const TFrameResult result = needs ? MeasureImage(*needs) : ReadImage();
            if (result == TFrameResult::Failed) return false;
            if (result == TFrameResult::Stop) break;
        } else if (block[0] == 0x3B) {
            break;
        }
        // Anything else: the two bytes are dropped.
    }
    return true;
}

uint8_t TGIFImage::ReadByte()
{
    uint8_t value = 0;
    FWorkStream->Read(&value, 1);
    return value;
}

void TGIFImage::SkipBytes(int32_t count)
{
    const int64_t end = FWorkStream->Size();
    FWorkStream->SetPosition(std::min(FWorkStream->Position() + count, end));
}

void TGIFImage::SkipChain(uint8_t length)
{
    while (length != 0) {
        SkipBytes(length);
        length = ReadByte();
    }
}

void TGIFImage::ReadPlainText()
{
    SkipBytes(ReadByte());  // the text grid and colours; nothing is drawn
    SkipChain(ReadByte());
}

void TGIFImage::ReadGraphicControl()
{
    // Six bytes whatever the block size byte says; a later extension before the same
    // image replaces this one.
    TControlExtension extension{};
    FWorkStream->Read(extension.data(), static_cast<int32_t>(extension.size()));
    FControlExtension = extension;
}

//   21 FF | 0B "NETSCAPE" "2.0" | 03 01 loop-count (u16) | 00
void TGIFImage::ReadApplication()
{
    uint8_t identifier[255] = {};
    FWorkStream->Read(identifier, ReadByte());
    uint8_t length = ReadByte();
    if (std::memcmp(identifier, "NETSCAPE", 8) == 0 && std::memcmp(identifier + 8, "2.0", 3) == 0) {
        // The sub-block's first byte (its kind) is not examined.
        uint8_t data[255] = {};
        FWorkStream->Read(data, length);
        FLoopCount = LoadLE16(data + 1);
        length = ReadByte();
    }
    SkipChain(length);
}

TFrameContext TGIFImage::FrameContext()
{
    TFrameContext context{FVersion, FColorBits, &FGlobalPalette, FControlExtension,
                          FDecodingRows.get(), FDecodingMaskRows.get(), {}};
    // Rows report progress only while a handler listens, as found when the frame starts.
    if (OnProgress) context.Progress = [this] { Progress(); };
    return context;
}

TGIFImage::TFrameResult TGIFImage::ReadImage()
{
    if (FFrameCount == MaxFrames) return TFrameResult::Stop;
    ++FFrameCount;
    auto& slot = FFrames[static_cast<size_t>(FFrameCount - 1)];
    slot = std::make_unique<TGIFFrame>(this);
    TGIFFrame& frame = *slot;
    if (!frame.ReadFrame(*FWorkStream, FrameContext())) {
        FWorkStream->Seek(0, soEnd);
        Progress();
        return TFrameResult::Failed;
    }
    FColorBits = std::max(FColorBits, frame.LocalColorBits);
    FHasTransparency = FHasTransparency || frame.Transparent;
    if (FFirstImageOnly) {
        FWorkStream->Seek(0, soEnd);
        return TFrameResult::Stop;
    }
    // A graphic control extension applies to the next image only.
    FControlExtension = {};
    return TFrameResult::Read;
}

TGIFImage::TFrameResult TGIFImage::MeasureImage(TPictureNeeds& needs)
{
    constexpr int64_t DescriptorBytes = 10;
    if (needs.Frames == MaxFrames) return TFrameResult::Stop;
    // A frame the load cannot read fails the load there, with the load's own progress and
    // error; the measure only stops.
    TGIFFrame frame(this);
    if (FWorkStream->Size() - FWorkStream->Position() < DescriptorBytes ||
        !frame.ReadLayout(*FWorkStream, FrameContext()))
        return TFrameResult::Stop;
    ++needs.Frames;
    needs.Add(frame);
    ReadByte();  // the minimum code size
    SkipChain(ReadByte());
    if (FFirstImageOnly) return TFrameResult::Stop;
    FControlExtension = {};
    return TFrameResult::Read;
}

void TGIFImage::FinishParse()
{
    FImageWidth = FScreenWidth;
    FImageHeight = FScreenHeight;
    for (int32_t n = 1; n <= FFrameCount; ++n) {
        const TGIFFrame& frame = *FFrames[static_cast<size_t>(n - 1)];
        FImageWidth = std::max(FImageWidth, frame.Left + frame.Width);
        FImageHeight = std::max(FImageHeight, frame.Top + frame.Height);
    }
    CompleteLoad();
}

}  // namespace GIFImage
