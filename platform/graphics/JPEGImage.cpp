/*
 * Shows a JPEG picture from its kept bytes, decoding pixels as late as it can. Load either opens a
 * region decoder, leaving the pixels until Draw needs them, or decodes the whole picture at once
 * when no such decoder is given. Draw works out which source pixels the clipping lets through, has
 * Decode fetch them if the held part lacks them, and stretches from that part. Load and Assign
 * gather their result in a TContent and pass it to Hold, so a failure before that leaves the old
 * picture in place.
 */
#include "platform/graphics/JPEGImage.h"

#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/files/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicBytes.h"
#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/JpegRegionDecoder.h"

namespace {
// Surface colours are 0x00RRGGBB while a palette entry starts with red, so 0xFF8000 becomes FF,
// 80, 00. The caller owns the handle; a surface without colours gives null.
HPALETTE PaletteOf(const TSurface& surface)
{
    std::vector<PALETTEENTRY> entries;
    for (int i = 0; i < surface.ColorCount(); ++i) {
        const uint32_t c = surface.Color(i);
        entries.push_back({static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 0});
    }
    return entries.empty() ? nullptr : CreatePalette(entries.data(), static_cast<int>(entries.size()));
}

// A stretching copy of size source pixels onto length destination pixels reads source pixel
// offset * size / length for the destination pixel at offset.
int SourceOffset(int offset, int size, int length)
{
    // The product is taken in 64 bits because offset times size can pass the range of int. The
    // length must not be zero, which DrawnArea rules out before calling.
    return static_cast<int>(int64_t{offset} * size / length);
}

int64_t ScreenPixels()
{
    HDC screen = GetScreenDC();
    return int64_t{GetDeviceCaps(screen, HORZRES)} * GetDeviceCaps(screen, VERTRES);
}
}  // namespace

void TJPEGImage::TPaletteRelease::operator()(HPALETTE palette) const { DeleteObject(palette); }

const TClassInfo& TJPEGImage::StaticClassInfo()
{
    static const TClassInfo info("TJPEGImage", &TGraphic::StaticClassInfo());
    return info;
}
const TClassInfo& TJPEGImage::ClassInfo() const { return StaticClassInfo(); }

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

TJpegPixelFormat TJPEGImage::PixelFormat() const
{
    // A picture whose pixels have not been decoded yet also answers jf24Bit.
    return FShown && FShown->PixelFormat() == pf8bit ? jf8Bit : jf24Bit;
}

void TJPEGImage::Hold(TContent content)
{
    FData = std::move(content.Data);
    FWidth = content.Width;
    FHeight = content.Height;
    FDecoder = std::move(content.Decoder);
    FShown = std::move(content.Shown);
    FShownArea = content.ShownArea;
    FPalette = std::move(content.Palette);
    Changed();
}

TRect TJPEGImage::DrawnArea(HDC dc, const TRect& rect) const
{
    // Besides drawing nothing, an empty rectangle would make SourceOffset divide by zero.
    if (rect.Width() == 0 || rect.Height() == 0) return {};
    const TRect whole{0, 0, FWidth, FHeight};
    TRect clip;
    // A mirrored copy is left to read what it reads from the whole picture.
    if (rect.Width() < 0 || rect.Height() < 0 || !GetClipBox(dc, &clip)) return whole;
    const TRect visible = IntersectRect(clip, rect);
    if (visible.IsEmpty()) return {};
    // The last visible pixel is mapped and 1 added, as the right and bottom edges are exclusive. A
    // picture 1000 wide drawn 500 wide at 0, with 100 to 200 visible, needs 200 up to 199 * 1000 /
    // 500 + 1 = 399.
    return {SourceOffset(visible.Left - rect.Left, FWidth, rect.Width()),
            SourceOffset(visible.Top - rect.Top, FHeight, rect.Height()),
            SourceOffset(visible.Right - 1 - rect.Left, FWidth, rect.Width()) + 1,
            SourceOffset(visible.Bottom - 1 - rect.Top, FHeight, rect.Height()) + 1};
}

void TJPEGImage::Decode(const TRect& area) const
{
    TRect wanted = area;
    // Parts drawn one after another are kept together while they fit the screen, so that a
    // screen painted a piece at a time decodes each piece once.
    if (FShown) {
        // The union is the rectangle around both parts, including any gap between them. On a 1920
        // by 1080 screen it may hold 2,073,600 pixels; beyond that only the new area is decoded
        // and the old part is let go.
        const TRect both = UnionRect(FShownArea, area);
        if (int64_t{both.Width()} * both.Height() <= ScreenPixels()) wanted = both;
    }
    // The bounds reported by the decoder are kept, not the ones asked for, because Draw's source
    // offsets depend on where the held pixels really start. The old part is replaced only once the
    // new bitmap is ready.
    TJpegRegion region = FDecoder->Decode(wanted);
    auto shown = std::make_unique<TBitmap>();
    shown->AssignSurface(std::move(region.Pixels));
    FShown = std::move(shown);
    FShownArea = region.Bounds;
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) const
{
    HDC dest = canvas.Handle();
    if (!dest || Empty()) return;
    const TRect area = DrawnArea(dest, rect);
    if (area.IsEmpty()) return;
    // Only a picture decoded a part at a time can lack a part.
    if (!FShown || IntersectRect(FShownArea, area) != area) Decode(area);
    HPALETTE previous = nullptr;
    if (FPalette) {
        previous = SelectPalette(dest, FPalette.get(), true);
        RealizePalette(dest);
    }
    // The copy reads the whole picture's coordinates from the part that is held.
    const int mode = SetStretchBltMode(dest, COLORONCOLOR);
    // The source rectangle keeps the full picture's size, so the scale is the same whichever part
    // is held. If that part starts at 200, the origin is -200 and picture column 200 reads bitmap
    // column 0.
    StretchBlt(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), FShown->Canvas()->Handle(), -FShownArea.Left,
               -FShownArea.Top, FWidth, FHeight, canvas.CopyMode());
    SetStretchBltMode(dest, mode);
    // A palette cannot be deleted while it is selected into a device context, so the previous one
    // goes back in.
    if (FPalette) SelectPalette(dest, previous, true);
}

void TJPEGImage::LoadFromStream(TStream& stream) { Load(ReadRemainingBytes(stream)); }

void TJPEGImage::Load(std::string bytes)
{
    TContent content;
    // The bytes are shared as const, so the decoder and later copies of the picture can use them
    // without duplicating the file.
    content.Data = std::make_shared<const std::string>(std::move(bytes));
    const bool palette = GetDeviceCaps(GetScreenDC(), BITSPIXEL) <= 8;
    content.Decoder = TJpegRegionDecoder::Open(content.Data, palette);
    if (content.Decoder) {
        content.Width = content.Decoder->Width();
        content.Height = content.Decoder->Height();
    } else {
        std::unique_ptr<TSurface> surface = DecodeJpeg(*content.Data, palette);
        // The surface's depth decides, not the palette flag: DecodeJpeg returns 32 bits for CMYK
        // files even when a palette was asked for.
        content.Palette.reset(surface->BitsPerPixel() == 8 ? PaletteOf(*surface) : nullptr);
        content.Width = surface->Width();
        content.Height = surface->Height();
        // Covering the whole picture means Draw finds every area it needs already held, so Decode
        // is not called without a decoder.
        content.ShownArea = {0, 0, content.Width, content.Height};
        content.Shown = std::make_unique<TBitmap>();
        content.Shown->AssignSurface(std::move(surface));
    }
    Hold(std::move(content));
}

void TJPEGImage::SaveToStream(TStream& stream) const
{
    if (FData && !FData->empty()) stream.WriteBuffer(FData->data(), static_cast<int32_t>(FData->size()));
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const
{
    auto copy = std::make_unique<TJPEGImage>();
    copy->Assign(this);
    return copy;
}

void TJPEGImage::Assign(const TPersistent* source)
{
    if (!source) return Hold({});
    const auto* other = dynamic_cast<const TJPEGImage*>(source);
    if (!other) return TGraphic::Assign(source);
    if (other == this) return;
    TContent content;
    content.Data = other->FData;
    content.Width = other->FWidth;
    content.Height = other->FHeight;
    // Each picture owns its decoder, so the copy gets one of its own; only the bytes are shared.
    content.Decoder = other->FDecoder ? other->FDecoder->Copy() : nullptr;
    if (other->FShown) {
        content.Shown = std::make_unique<TBitmap>();
        content.Shown->Assign(other->FShown.get());
        content.ShownArea = other->FShownArea;
    }
    // The palette is made anew from the copied bitmap's colours, because each picture deletes its
    // own handle.
    const TSurface* surface = content.Shown ? content.Shown->Surface() : nullptr;
    content.Palette.reset(other->FPalette && surface ? PaletteOf(*surface) : nullptr);
    Hold(std::move(content));
}

void TJPEGImage::ReadData(TStream& stream)
{
    std::string data = ReadSizedBlock(stream);
    // WriteData stores a picture without data as an empty block, so an empty block clears this
    // picture instead of reaching the decoder.
    if (data.empty()) return Assign(nullptr);
    Load(std::move(data));
}

void TJPEGImage::WriteData(TStream& stream) const { WriteSizedBlock(stream, FData ? *FData : std::string()); }
