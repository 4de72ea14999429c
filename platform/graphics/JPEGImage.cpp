#include "platform/graphics/JPEGImage.h"

#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/files/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicBytes.h"
#include "platform/graphics/JpegDecoder.h"

namespace {
HPALETTE PaletteOf(const TSurface& surface)
{
    std::vector<PALETTEENTRY> entries;
    for (int i = 0; i < surface.ColorCount(); ++i) {
        const uint32_t c = surface.Color(i);
        entries.push_back({static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 0});
    }
    return entries.empty() ? nullptr : CreatePalette(entries.data(), static_cast<int>(entries.size()));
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

int TJPEGImage::Width() const { return FBitmap ? FBitmap->Width() : 0; }
int TJPEGImage::Height() const { return FBitmap ? FBitmap->Height() : 0; }
bool TJPEGImage::Empty() const { return !FBitmap || FBitmap->Empty(); }

TJpegPixelFormat TJPEGImage::PixelFormat() const
{
    return FBitmap && FBitmap->PixelFormat() == pf8bit ? jf8Bit : jf24Bit;
}

void TJPEGImage::Hold(std::string data, std::unique_ptr<TBitmap> bitmap, TOwnedPalette palette)
{
    FData = std::move(data);
    FBitmap = std::move(bitmap);
    FPalette = std::move(palette);
    Changed();
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) const
{
    HDC dest = canvas.Handle();
    if (!dest || Empty()) return;
    HPALETTE previous = nullptr;
    if (FPalette) {
        previous = SelectPalette(dest, FPalette.get(), true);
        RealizePalette(dest);
    }
    FBitmap->Draw(canvas, rect);
    if (FPalette) SelectPalette(dest, previous, true);
}

void TJPEGImage::LoadFromStream(TStream& stream) { Load(ReadRemainingBytes(stream)); }

void TJPEGImage::Load(std::string data)
{
    std::unique_ptr<TSurface> surface = DecodeJpeg(data, GetDeviceCaps(GetScreenDC(), BITSPIXEL) <= 8);
    TOwnedPalette palette(surface->BitsPerPixel() == 8 ? PaletteOf(*surface) : nullptr);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->AssignSurface(std::move(surface));
    Hold(std::move(data), std::move(bitmap), std::move(palette));
}

void TJPEGImage::SaveToStream(TStream& stream) const
{
    if (!FData.empty()) stream.WriteBuffer(FData.data(), static_cast<int32_t>(FData.size()));
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const
{
    auto copy = std::make_unique<TJPEGImage>();
    copy->Assign(this);
    return copy;
}

void TJPEGImage::Assign(const TPersistent* source)
{
    if (!source) return Hold({}, nullptr, nullptr);
    const auto* other = dynamic_cast<const TJPEGImage*>(source);
    if (!other) return TGraphic::Assign(source);
    if (other == this) return;
    std::unique_ptr<TBitmap> bitmap;
    if (other->FBitmap) {
        bitmap = std::make_unique<TBitmap>();
        bitmap->Assign(other->FBitmap.get());
    }
    const TSurface* surface = bitmap ? bitmap->Surface() : nullptr;
    TOwnedPalette palette(other->FPalette && surface ? PaletteOf(*surface) : nullptr);
    Hold(other->FData, std::move(bitmap), std::move(palette));
}

void TJPEGImage::ReadData(TStream& stream)
{
    std::string data = ReadSizedBlock(stream);
    if (data.empty()) return Assign(nullptr);
    Load(std::move(data));
}

void TJPEGImage::WriteData(TStream& stream) const { WriteSizedBlock(stream, FData); }
