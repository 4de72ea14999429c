#include "gif/GIFFrame.h"

#include "gif/DIB.h"
#include "gif/FrameDecoder.h"
#include "gif/GIFImage.h"
#include "platform/core/LittleEndian.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Bitmap.h"

namespace GIFImage {

TGIFFrame::TGIFFrame(TGIFImage* owner) : Image(owner), Bitmap(std::make_unique<TBitmap>()) {}

TGIFFrame::~TGIFFrame()
{
    Mask.reset();
    SavedMask.reset();
    SavedImage.reset();
    FLocalPalette.reset();
    Bitmap.reset();
}

uint64_t BitmapBytes(int64_t width, int64_t height, int bitsPerPixel)
{
    return static_cast<uint64_t>((width * bitsPerPixel + 31) / 32 * 4) * static_cast<uint64_t>(height);
}

bool TGIFFrame::ReadFrame(TStream& stream, const TFrameContext& context)
{
    if (!ReadLayout(stream, context)) return false;
    BuildBitmaps(stream, context);
    return true;
}

bool TGIFFrame::ReadLayout(TStream& stream, const TFrameContext& context)
{
    if (!ReadDescriptor(stream, *context.GlobalPalette)) return false;
    ApplyControlExtension(context.ControlExtension, context.Version);
    return true;
}

uint64_t TGIFFrame::KeptBytes() const
{
    uint64_t bytes = BitmapBytes(Width, Height, 8);
    if (Transparent) bytes += BitmapBytes(Width, Height, 1);
    if (Disposal == gdRestorePrevious) bytes += BitmapBytes(Width, Height, 32) + BitmapBytes(Width, Height, 1);
    return bytes;
}

uint64_t TGIFFrame::DecodingBytes() const
{
    return BitmapBytes(Width, Height, 8) + (Transparent ? BitmapBytes(Width, Height, 1) : 0);
}

//   2C | u16 left | u16 top | u16 width | u16 height | flags: bit 7 local table, bit 6
//   interlaced, bits 0-2 table size | local table, 3 x 2^(size + 1) bytes, when flagged
bool TGIFFrame::ReadDescriptor(TStream& stream, TGifPalette& globalPalette)
{
    uint8_t descriptor[10];
    stream.ReadBuffer(descriptor, sizeof descriptor);
    if (descriptor[0] != 0x2C) return false;
    Left = LoadLE16(descriptor + 1);
    Top = LoadLE16(descriptor + 3);
    Width = LoadLE16(descriptor + 5);
    Height = LoadLE16(descriptor + 7);
    if (Width == 0 || Height == 0) return false;
    const uint8_t flags = descriptor[9];
    if (flags & 0x80) {
        HasLocalPalette = true;
        LocalColorBits = (flags & 7) + 1;
        FLocalPalette = std::make_unique<TGifPalette>();
        Palette = FLocalPalette.get();
        stream.Read(Palette->data(), 3 << LocalColorBits);  // a short table is not an error
    } else {
        HasLocalPalette = false;
        Palette = &globalPalette;
        LocalColorBits = 0;
    }
    Interlaced = (flags & 0x40) != 0;
    return true;
}

void TGIFFrame::ApplyControlExtension(const TControlExtension& extension, TGIFVersion version)
{
    static constexpr TGIFDisposal Disposals[8] = {gdNone, gdLeave, gdRestoreBackground, gdRestorePrevious,
                                                  gdRestoreBackground, gdRestoreBackground, gdRestoreBackground,
                                                  gdRestoreBackground};
    const uint8_t flags = extension[1];
    Disposal = Disposals[(flags >> 2) & 7];
    Delay = LoadLE16(extension.data() + 2) * 10;
    // GIF87a knows no transparency, whatever an extension in such a stream says.
    Transparent = (flags & 1) != 0 && version == gvGIF89a;
    TransparentIndex = extension[4];
}

void TGIFFrame::BuildBitmaps(TStream& stream, const TFrameContext& context)
{
    if (Disposal == gdRestorePrevious) {
        SavedImage = std::make_unique<TBitmap>();
        SavedImage->SetSize(Width, Height);
        SavedMask = std::make_unique<TBitmap>();
        SavedMask->SetMonochrome(true);
        SavedMask->SetSize(Width, Height);
    }
    // The load's own row streams, emptied: their bytes read as zero, as fresh ones would.
    TMemoryStream& pixels = *context.PixelRows;
    pixels.SetSize(0);
    TMemoryStream* maskRows = nullptr;
    if (Transparent) {
        maskRows = context.MaskRows;
        maskRows->SetSize(0);
        Mask = std::make_unique<TBitmap>();
    }
    auto header = std::make_unique<TDibHeader>();
    DecodeImageData(Shape(), stream, pixels, maskRows, context.Progress);

    // Without a table of its own, a frame gets as many colours as the largest table seen
    // so far, entries past the global table's end included.
    const int colors = 1 << (HasLocalPalette ? LocalColorBits : context.ColorBits);
    header->SetInfo(Width, Height, 8, static_cast<uint32_t>(colors));
    for (int i = 0; i < colors; ++i)
        header->SetColor(i, (*Palette)[3 * i], (*Palette)[3 * i + 1], (*Palette)[3 * i + 2]);
    LoadDIB(*Bitmap, *header, pixels);

    if (Transparent) {
        header->SetInfo(Width, Height, 1, 2);
        header->SetColor(0, 0, 0, 0);
        header->SetColor(1, 255, 255, 255);
        LoadDIB(*Mask, *header, *maskRows);
    }
}

}  // namespace GIFImage
