/*
 * Keeps a picture as a GDI bitmap on a TSurface, with its palette and a lazily made canvas.
 * Resizing, converting, loading and assigning each build a complete new surface and hand it to
 * SetImage, which releases the old objects; Changed follows once the fields agree. The bitmap
 * moves between the canvas's DC and the outside: Canvas selects it in, Handle takes it out. An
 * empty bitmap has no handle but may still remember a size, format and palette.
 */
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Exception.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/BmpFormat.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/GraphicBytes.h"

class TBitmap::TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(const TBitmap* bitmap) : FBitmap(bitmap) {}

protected:
    // Selects the bitmap again in case Handle has taken it out of the DC since the last drawing.
    void PrepareHandle() override { FBitmap->SelectIntoCanvas(); }

private:
    const TBitmap* FBitmap;
};

namespace {
HPALETTE PaletteFromTable(const TSurface& surface)
{
    std::vector<PALETTEENTRY> entries;
    for (int i = 0; i < surface.ColorCount(); ++i) {
        const uint32_t c = surface.Color(i);
        // Colours are stored as 0xRRGGBB, so 0xFF8000 becomes red 255, green 128, blue 0.
        entries.push_back({static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 0});
    }
    return entries.empty() ? nullptr : CreatePalette(entries.data(), static_cast<int>(entries.size()));
}

HPALETTE CopyPalette(HPALETTE palette)
{
    if (!palette) return nullptr;
    // Called with no buffer, GetPaletteEntries returns the number of entries. The copy is needed
    // because each bitmap deletes its own palette.
    const unsigned count = GetPaletteEntries(palette, 0, 0, nullptr);
    std::vector<PALETTEENTRY> entries(count);
    GetPaletteEntries(palette, 0, count, entries.data());
    return CreatePalette(entries.data(), static_cast<int>(count));
}

std::unique_ptr<TSurface> CopySurface(const TSurface& source)
{
    auto copy = std::make_unique<TSurface>(source.Width(), source.Height(), source.BitsPerPixel());
    // Only the first ColorCount colours are in use. Rows can then be copied by the source's
    // stride, since both surfaces have the same width and depth.
    copy->SetColors({source.Colors().begin(), source.Colors().begin() + source.ColorCount()});
    for (int y = 0; y < source.Height(); ++y)
        std::memcpy(copy->ScanLine(y), source.ScanLine(y), static_cast<size_t>(source.Stride()));
    return copy;
}

// Copies pixels between two surfaces through fresh DCs, so the conversion rules apply with
// the default colours (white is the monochrome background).
void CopyPixels(TSurface& dest, TSurface& source)
{
    HDC to = CreateSurfaceDC(&dest);
    HDC from = CreateSurfaceDC(&source);
    BitBlt(to, 0, 0, std::min(dest.Width(), source.Width()), std::min(dest.Height(), source.Height()), from, 0, 0,
           SRCCOPY);
    DeleteDC(from);
    DeleteDC(to);
}

// pfDevice falls to the default and takes the screen's depth.
int FormatBits(TPixelFormat format, int deviceBits)
{
    switch (format) {
    case pf1bit: return 1;
    case pf8bit: return 8;
    case pf32bit: return 32;
    default: return deviceBits;
    }
}
}  // namespace

const TClassInfo& TBitmap::StaticClassInfo()
{
    static const TClassInfo info("TBitmap", &TGraphic::StaticClassInfo());
    return info;
}
const TClassInfo& TBitmap::ClassInfo() const { return StaticClassInfo(); }

TBitmap::TBitmap() = default;

TBitmap::~TBitmap()
{
    // The canvas goes first because it draws on FDC. The stock bitmap then replaces ours in the
    // DC, as GDI does not delete a bitmap that is still selected.
    FCanvas.reset();
    if (FDC) {
        SelectObject(FDC, GetStockBitmap());
        DeleteDC(FDC);
    }
    if (FHandle) DeleteObject(FHandle);
    if (FPalette) DeleteObject(FPalette);
}

int TBitmap::DeviceBits() const
{
    const int bits = GetDeviceCaps(GetScreenDC(), BITSPIXEL);
    // Rounds the screen's depth up to a supported one: 4 becomes 8, and 16 or 24 become 32.
    return bits == 1 ? 1 : bits <= 8 ? 8 : 32;
}

const TSurface* TBitmap::Surface() const { return FHandle ? SurfaceOf(FHandle) : nullptr; }

void TBitmap::SelectIntoCanvas() const
{
    if (FDC && FHandle && GetCurrentObject(FDC, OBJ_BITMAP) != FHandle) SelectObject(FDC, FHandle);
}

TCanvas* TBitmap::Canvas() const
{
    if (!FCanvas) {
        FDC = CreateCompatibleDC(nullptr);
        FCanvas = std::make_unique<TBitmapCanvas>(this);
        FCanvas->SetHandle(FDC);
    }
    SelectIntoCanvas();
    return FCanvas.get();
}

HBITMAP TBitmap::Handle()
{
    // A bitmap can be selected into only one DC at a time, so it leaves ours before the caller
    // gets it. The handle still belongs to this object.
    if (FDC && FHandle && GetCurrentObject(FDC, OBJ_BITMAP) == FHandle) SelectObject(FDC, GetStockBitmap());
    return FHandle;
}

// Replaces the picture; the old bitmap and palette are released.
void TBitmap::SetImage(HBITMAP handle, HPALETTE palette)
{
    if (FDC) SelectObject(FDC, GetStockBitmap());
    if (FHandle) DeleteObject(FHandle);
    // Passing the current FPalette keeps it, which is how resizing and conversion hold on to the
    // palette.
    if (palette != FPalette && FPalette) DeleteObject(FPalette);
    FHandle = handle;
    FPalette = palette;
    const TSurface* surface = Surface();
    // Without a new surface the old size stays, so callers that empty the picture set FWidth and
    // FHeight themselves.
    FWidth = surface ? surface->Width() : FWidth;
    FHeight = surface ? surface->Height() : FHeight;
    SelectIntoCanvas();
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight) return;
    // One zero side means no surface, but the other side is remembered: on a new bitmap,
    // SetWidth(10) stores 10 x 0 and SetHeight(20) then creates 10 x 20.
    if (width == 0 || height == 0) {
        SetImage(nullptr, FPalette);
        FWidth = width;
        FHeight = height;
        Changed();
        return;
    }
    const TSurface* old = Surface();
    // An existing picture keeps its own depth and colours; FFormat decides only when there is
    // none.
    const int bits = old ? old->BitsPerPixel() : FormatBits(FFormat, DeviceBits());
    auto surface = std::make_unique<TSurface>(width, height, bits);
    if (old)
        surface->SetColors({old->Colors().begin(), old->Colors().begin() + old->ColorCount()});
    else if (bits == 8)
        surface->SetColors(DefaultColorTable8());
    // Must come before SetImage, which deletes the bitmap that owns the old surface.
    if (old) CopyPixels(*surface, *SurfaceOf(FHandle));
    SetImage(CreateBitmapOnSurface(std::move(surface)), FPalette);
    Changed();
}

bool TBitmap::Monochrome() const
{
    const TSurface* surface = Surface();
    return surface ? surface->IsMonochrome() : FFormat == pf1bit;
}

void TBitmap::SetMonochrome(bool monochrome)
{
    if (monochrome == Monochrome()) return;
    SetPixelFormat(monochrome ? pf1bit : pfDevice);
}

TPixelFormat TBitmap::PixelFormat() const
{
    const TSurface* surface = Surface();
    if (!surface) return FFormat;
    switch (surface->BitsPerPixel()) {
    case 1: return pf1bit;
    case 8: return pf8bit;
    default: return pf32bit;
    }
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    // Remembered even while empty, so that a later SetSize creates this format.
    FFormat = format;
    const TSurface* surface = Surface();
    const int bits = FormatBits(format, DeviceBits());
    // A 1-bit picture with other colours than black and white becomes monochrome too.
    if (surface && (surface->BitsPerPixel() != bits || (bits == 1 && !surface->IsMonochrome()))) {
        ConvertTo(bits);
        Changed();
    }
}

void TBitmap::ConvertTo(int bitsPerPixel)
{
    // Needs an existing picture; SetPixelFormat calls this only when there is a surface.
    TSurface& old = *SurfaceOf(FHandle);
    auto surface = std::make_unique<TSurface>(old.Width(), old.Height(), bitsPerPixel);
    if (bitsPerPixel == 8) surface->SetColors(DefaultColorTable8());
    CopyPixels(*surface, old);
    // A 32-bit picture has no use for a palette, and passing null makes SetImage delete the old
    // one.
    HPALETTE palette = bitsPerPixel == 32 ? nullptr : FPalette;
    SetImage(CreateBitmapOnSurface(std::move(surface)), palette);
}

uint8_t* TBitmap::ScanLine(int y)
{
    if (!FHandle || y < 0 || y >= FHeight) throw EInvalidGraphic("Scan line index out of range");
    return SurfaceOf(FHandle)->ScanLine(y);
}

void TBitmap::AssignSurface(std::unique_ptr<TSurface> surface)
{
    if (!surface || surface->Width() == 0 || surface->Height() == 0) {
        SetImage(nullptr, nullptr);
        FWidth = FHeight = 0;
    } else {
        SetImage(CreateBitmapOnSurface(std::move(surface)), nullptr);
    }
    Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const
{
    HDC dest = canvas.Handle();
    if (!dest || !FHandle) return;
    // Going through Canvas creates the DC if needed and selects the bitmap back after a call to
    // Handle.
    HDC source = Canvas()->Handle();
    HPALETTE previousPalette = nullptr;
    if (FPalette) {
        previousPalette = SelectPalette(dest, FPalette, true);
        RealizePalette(dest);
    }
    // A monochrome picture shows as black on white whatever colours the canvas's DC holds.
    const bool mono = Monochrome();
    const COLORREF text = mono ? SetTextColor(dest, RGB(0, 0, 0)) : 0;
    const COLORREF back = mono ? SetBkColor(dest, RGB(255, 255, 255)) : 0;
    // COLORONCOLOR drops surplus pixels when shrinking instead of merging them. The mode, colours
    // and palette changed here are put back after the copy, as the DC belongs to the caller's
    // canvas.
    const int mode = SetStretchBltMode(dest, COLORONCOLOR);
    StretchBlt(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), source, 0, 0, FWidth, FHeight,
               canvas.CopyMode());
    SetStretchBltMode(dest, mode);
    if (mono) {
        SetTextColor(dest, text);
        SetBkColor(dest, back);
    }
    if (FPalette) SelectPalette(dest, previousPalette, true);
}

void TBitmap::LoadFromStream(TStream& stream)
{
    // If reading throws, the current picture is untouched, because nothing has been replaced yet.
    TBmpImage image = ReadBmp(stream);
    // The palette has to be built before image.Surface is moved into the new bitmap.
    HPALETTE palette = image.Indexed ? PaletteFromTable(*image.Surface) : nullptr;
    FFormat = image.Surface->BitsPerPixel() == 1 ? pf1bit : image.Surface->BitsPerPixel() == 8 ? pf8bit : pf32bit;
    SetImage(CreateBitmapOnSurface(std::move(image.Surface)), palette);
    Changed();
}

void TBitmap::SaveToStream(TStream& stream) const
{
    if (const TSurface* surface = Surface()) WriteBmp(stream, *surface);
}

std::unique_ptr<TGraphic> TBitmap::Clone() const
{
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(this);
    return copy;
}

void TBitmap::Assign(const TPersistent* source)
{
    if (!source) {
        SetImage(nullptr, nullptr);
        FWidth = FHeight = 0;
        Changed();
        return;
    }
    const auto* other = dynamic_cast<const TBitmap*>(source);
    // Sources of other types are left to the base class.
    if (!other) return TGraphic::Assign(source);
    if (other == this) return;
    FFormat = other->FFormat;
    if (const TSurface* surface = other->Surface()) {
        // Pixels and palette are both duplicated, so either bitmap can change or go without
        // affecting the other.
        SetImage(CreateBitmapOnSurface(CopySurface(*surface)), CopyPalette(other->FPalette));
    } else {
        SetImage(nullptr, CopyPalette(other->FPalette));
        FWidth = other->FWidth;
        FHeight = other->FHeight;
    }
    Changed();
}

void TBitmap::ReadData(TStream& stream)
{
    const int32_t length = ReadSizedBlockLength(stream);
    // A zero length must not reach CopyFrom, which would take it as a request to rewind and copy
    // the whole stream.
    if (length <= 0) {
        Assign(nullptr);
        return;
    }
    TMemoryStream data;
    data.CopyFrom(stream, length);
    // Copying leaves the position at the end of data. Decoding from this separate stream confines
    // the BMP reader to its block and leaves stream just after it.
    data.SetPosition(0);
    LoadFromStream(data);
}

void TBitmap::WriteData(TStream& stream) const
{
    TMemoryStream data;
    // An empty bitmap writes nothing here, giving a block of length 0 that ReadData turns back
    // into an empty bitmap.
    SaveToStream(data);
    WriteSizedBlock(stream, data.Memory(), data.Size());
}
