// Creating, selecting and releasing bitmaps, brushes and palettes.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/graphics/GdiObjects.h"

namespace {
// Owns the live objects and DCs, keyed by the same address that callers hold as the handle.
// Looking an address up never reads through it, so a stale or foreign handle is simply not found.
// Lock guards both maps, not the objects inside them.
struct TRegistry {
    std::mutex Lock;
    std::unordered_map<const void*, std::unique_ptr<TGdiObject>> Objects;
    std::unordered_map<const void*, std::unique_ptr<TDeviceContext>> Contexts;
};

TRegistry& Registry()
{
    // Never destroyed, so handles released by other static objects at exit stay valid.
    static auto* registry = new TRegistry;
    return *registry;
}

// Marks the object as stock and gives up ownership to a plain pointer. Stock objects never enter
// the registry, so ReleaseObject would not find them.
TGdiObject* MakeStock(std::unique_ptr<TGdiObject> object)
{
    object->Stock = true;
    return object.release();  // lives for the whole process
}

// Made on the first call and shared from then on; initialisation of a function's static runs once
// even when several threads arrive together.
TGdiBitmap* StockBitmapObject()
{
    static TGdiObject* bitmap = MakeStock(std::make_unique<TGdiBitmap>(std::make_unique<TSurface>(1, 1, 1)));
    return static_cast<TGdiBitmap*>(bitmap);
}

// An index that names no stock brush gives null, and GetStockObject passes that result on.
TGdiBrush* StockBrush(int index)
{
    static TGdiObject* white = MakeStock(std::make_unique<TGdiBrush>(RGB(255, 255, 255), false));
    static TGdiObject* black = MakeStock(std::make_unique<TGdiBrush>(RGB(0, 0, 0), false));
    static TGdiObject* hollow = MakeStock(std::make_unique<TGdiBrush>(RGB(0, 0, 0), true));
    switch (index) {
    case WHITE_BRUSH: return static_cast<TGdiBrush*>(white);
    case BLACK_BRUSH: return static_cast<TGdiBrush*>(black);
    case NULL_BRUSH: return static_cast<TGdiBrush*>(hollow);
    default: return nullptr;
    }
}

TGdiPalette* StockPalette()
{
    // The 20 colours every palette device reserves for itself.
    static TGdiObject* palette = MakeStock(std::make_unique<TGdiPalette>(std::vector<PALETTEENTRY>{
        {0, 0, 0, 0}, {128, 0, 0, 0}, {0, 128, 0, 0}, {128, 128, 0, 0}, {0, 0, 128, 0},
        {128, 0, 128, 0}, {0, 128, 128, 0}, {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0}, {0, 255, 0, 0},
        {255, 255, 0, 0}, {0, 0, 255, 0}, {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0}}));
    return static_cast<TGdiPalette*>(palette);
}

// Compares addresses instead of reading the Stock flag, so it can be asked about a pointer whose
// object has already been freed.
bool IsStock(const void* object)
{
    return object == StockBitmapObject() || object == StockBrush(WHITE_BRUSH) || object == StockBrush(BLACK_BRUSH) ||
           object == StockBrush(NULL_BRUSH) || object == StockPalette();
}

// Makes a surface with the model's depth and its first ColorCount() colours. The model's pixels
// are not copied.
std::unique_ptr<TSurface> SurfaceLike(const TSurface& model, int width, int height)
{
    auto surface = std::make_unique<TSurface>(width, height, model.BitsPerPixel());
    std::vector<uint32_t> colors(model.Colors().begin(), model.Colors().begin() + model.ColorCount());
    surface->SetColors(colors);
    return surface;
}
}  // namespace

TGdiObject* RegisterObject(std::unique_ptr<TGdiObject> object)
{
    // The address has to be taken before the move, which leaves the unique_ptr empty.
    TGdiObject* handle = object.get();
    auto& registry = Registry();
    std::lock_guard guard(registry.Lock);
    registry.Objects.emplace(handle, std::move(object));
    return handle;
}

bool ReleaseObject(TGdiObject* object)
{
    // Declared outside the locked block so that the object is destroyed after the lock has been
    // let go, which keeps the lock short and out of reach of destructors.
    std::unique_ptr<TGdiObject> released;
    {
        auto& registry = Registry();
        std::lock_guard guard(registry.Lock);
        auto it = registry.Objects.find(object);
        // The unknown-handle test must come first, as there is no object whose Holders could be
        // read otherwise.
        if (it == registry.Objects.end() || it->second->Holders > 0) return false;
        released = std::move(it->second);
        registry.Objects.erase(it);
    }
    return true;
}

HDC AdoptContext(std::unique_ptr<TDeviceContext> dc)
{
    HDC handle = dc.get();
    auto& registry = Registry();
    std::lock_guard guard(registry.Lock);
    registry.Contexts.emplace(handle, std::move(dc));
    return handle;
}

// Removes the DC from the registry and hands its ownership to the caller; the DC dies with the
// returned pointer unless it is kept.
std::unique_ptr<TDeviceContext> TakeContext(HDC dc)
{
    auto& registry = Registry();
    std::lock_guard guard(registry.Lock);
    auto it = registry.Contexts.find(dc);
    if (it == registry.Contexts.end()) return nullptr;
    std::unique_ptr<TDeviceContext> taken = std::move(it->second);
    registry.Contexts.erase(it);
    return taken;
}

HBITMAP GetStockBitmap() { return StockBitmapObject(); }

// Each call must be paired with a DropObject when the state lets go of the object, or
// ReleaseObject would go on refusing it.
void HoldObject(TGdiObject* object)
{
    if (object && !object->Stock) ++object->Holders;
}

void DropObject(TGdiObject* object)
{
    if (object && !object->Stock) --object->Holders;
}

// The handles are stored without HoldObject because all of them are stock objects, which are not
// counted.
TDeviceState FreshDeviceState(bool memory)
{
    TDeviceState state;
    state.Bitmap = memory ? StockBitmapObject() : nullptr;
    state.Brush = StockBrush(WHITE_BRUSH);
    state.Palette = StockPalette();
    return state;
}

// Null for a null handle and for a screen DC, which has no surface, so callers must test the
// result before drawing.
TSurface* TargetOf(HDC dc)
{
    if (!dc) return nullptr;
    switch (dc->Kind) {
    case TDeviceContext::TKind::Memory: return dc->State.Bitmap ? dc->State.Bitmap->Surface.get() : nullptr;
    case TDeviceContext::TKind::Surface: return dc->WindowSurface;
    default: return nullptr;
    }
}

// Built once, always with 256 entries: 215 cube colours, 40 greys, then white at index 255.
const std::vector<uint32_t>& DefaultColorTable8()
{
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t;
        // 6x6x6 cube without its white corner, which takes the last place.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    if (r + g + b < 15) t.push_back(static_cast<uint32_t>((r * 51) << 16 | (g * 51) << 8 | b * 51));
        // The cube has filled 215 places, so i runs from 1 to 40 and the greys rise from 6 (255 /
        // 41) to 248 (10200 / 41), without repeating black or white.
        for (int i = 1; t.size() < 255; ++i) {
            const auto v = static_cast<uint32_t>(i * 255 / 41);
            t.push_back(v << 16 | v << 8 | v);
        }
        t.push_back(0xFFFFFF);
        return t;
    }();
    return table;
}

uint32_t ColorToValue(const TSurface& surface, COLORREF color)
{
    // The mask drops the top byte of the COLORREF, leaving the three colour channels to convert.
    const uint32_t pixel = ColorRefToPixel(color & 0xFFFFFF);
    if (surface.BitsPerPixel() == 32) return pixel;
    return static_cast<uint32_t>(NearestColorIndex(surface, pixel));
}

HBITMAP CreateBitmapOnSurface(std::unique_ptr<TSurface> surface)
{
    if (!surface) return nullptr;
    return AdoptObject(std::make_unique<TGdiBitmap>(std::move(surface)));
}

HBITMAP CreateSurfaceBitmap(int width, int height, int bitsPerPixel)
{
    // Only negative sizes are refused here; a zero width or height goes on to TSurface.
    if (width < 0 || height < 0 || (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 32)) return nullptr;
    auto surface = std::make_unique<TSurface>(width, height, bitsPerPixel);
    if (bitsPerPixel == 8) surface->SetColors(DefaultColorTable8());
    return CreateBitmapOnSurface(std::move(surface));
}

// The zero-size test comes before the DC is looked at, so a zero size gives the 1x1 monochrome
// bitmap whatever the DC's format.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    if (width < 0 || height < 0) return nullptr;
    if (width == 0 || height == 0) return CreateSurfaceBitmap(1, 1, 1);
    if (dc && dc->Kind == TDeviceContext::TKind::Memory && dc->State.Bitmap)
        return CreateBitmapOnSurface(SurfaceLike(*dc->State.Bitmap->Surface, width, height));
    const int bits = GetDeviceCaps(dc ? dc : GetScreenDC(), BITSPIXEL);
    // Device depths between the supported ones round up: 4 bits give an 8-bit bitmap, 16 bits a
    // 32-bit one.
    return CreateSurfaceBitmap(width, height, bits == 1 ? 1 : bits <= 8 ? 8 : 32);
}

HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* bits)
{
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 32)) return nullptr;
    HBITMAP bitmap = CreateSurfaceBitmap(width, height, static_cast<int>(bitsPerPixel));
    if (!bitmap || !bits) return bitmap;
    TSurface& surface = *bitmap->Surface;
    // rowBytes is the step between source rows, usedBytes the part that holds pixels. Three pixels
    // at 8 bits step by (24 + 15) / 16 * 2 = 4 bytes, of which (24 + 7) / 8 = 3 are copied.
    const size_t rowBytes = (static_cast<size_t>(width) * bitsPerPixel + 15) / 16 * 2;
    const size_t usedBytes = (static_cast<size_t>(width) * bitsPerPixel + 7) / 8;
    const auto* source = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
        std::memcpy(surface.ScanLine(y), source + rowBytes * static_cast<size_t>(y), usedBytes);
        // Pixel values are 0x00RRGGBB, so whatever the caller left in the fourth byte is cleared;
        // otherwise equal colours could compare as different.
        if (bitsPerPixel == 32)
            for (int x = 0; x < width; ++x) surface.Pixels32(y)[x] &= 0xFFFFFF;
    }
    return bitmap;
}

TSurface* SurfaceOf(HBITMAP bitmap) { return bitmap ? bitmap->Surface.get() : nullptr; }

HBRUSH CreateSolidBrush(COLORREF color) { return AdoptObject(std::make_unique<TGdiBrush>(color & 0xFFFFFF, false)); }

// Copies the entries, so the caller's array need not outlive the call.
HPALETTE CreatePalette(const PALETTEENTRY* entries, int count)
{
    if (!entries || count <= 0 || count > 65536) return nullptr;
    return AdoptObject(std::make_unique<TGdiPalette>(std::vector<PALETTEENTRY>(entries, entries + count)));
}

unsigned GetPaletteEntries(HPALETTE palette, unsigned start, unsigned count, PALETTEENTRY* entries)
{
    if (!palette) return 0;
    const auto size = static_cast<unsigned>(palette->Entries.size());
    // A null buffer asks for the palette's size, whatever start and count are.
    if (!entries) return size;
    // Must precede the subtraction below, which is unsigned and would wrap around. With 20
    // entries, start 18 and count 5, two entries are copied.
    if (start >= size) return 0;
    const unsigned n = std::min(count, size - start);
    std::copy_n(palette->Entries.begin() + start, n, entries);
    return n;
}

HGDIOBJ GetStockObject(int index)
{
    if (index == DEFAULT_PALETTE) return StockPalette();
    return StockBrush(index);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    if (!dc || !object) return nullptr;
    switch (object->Kind) {
    case TGdiObject::TKind::Bitmap: {
        auto* bitmap = static_cast<TGdiBitmap*>(object);
        if (dc->Kind != TDeviceContext::TKind::Memory) return nullptr;
        // Keeps a bitmap current in one memory DC at most. The stock bitmap is exempt because all
        // fresh memory DCs share it.
        if (!bitmap->Stock && bitmap->SelectedInto && bitmap->SelectedInto != dc) return nullptr;
        HBITMAP previous = dc->State.Bitmap;
        // Selecting the current bitmap again changes neither its count nor its link to the DC.
        if (previous == bitmap) return previous;
        if (previous && !previous->Stock) previous->SelectedInto = nullptr;
        DropObject(previous);
        if (!bitmap->Stock) bitmap->SelectedInto = dc;
        HoldObject(bitmap);
        dc->State.Bitmap = bitmap;
        return previous;
    }
    case TGdiObject::TKind::Brush: {
        HBRUSH previous = dc->State.Brush;
        // Dropping before holding is harmless when both are the same brush: the count goes down
        // and up again, and nothing is freed at zero.
        DropObject(previous);
        HoldObject(object);
        dc->State.Brush = static_cast<TGdiBrush*>(object);
        return previous;
    }
    default:
        return nullptr;  // palettes go through SelectPalette
    }
}

HGDIOBJ GetCurrentObject(HDC dc, int kind)
{
    if (!dc) return nullptr;
    switch (kind) {
    case OBJ_BITMAP: return dc->State.Bitmap;
    case OBJ_BRUSH: return dc->State.Brush;
    case OBJ_PAL: return dc->State.Palette;
    default: return nullptr;
    }
}

bool DeleteObject(HGDIOBJ object)
{
    if (!object) return false;
    // Answered before the registry is asked, which does not know stock objects and would report
    // failure.
    if (IsStock(object)) return true;
    return ReleaseObject(object);
}

// Works like the brush case of SelectObject and returns the replaced palette, so the caller can
// select it back before deleting its own.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool /*forceBackground*/)
{
    if (!dc || !palette) return nullptr;
    HPALETTE previous = dc->State.Palette;
    DropObject(previous);
    HoldObject(palette);
    dc->State.Palette = palette;
    return previous;
}

unsigned RealizePalette(HDC dc)
{
    if (!dc || !dc->State.Palette) return 0;
    // A device without RC_PALETTE maps no entries, even though the DC still records its palette.
    if (!(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) return 0;
    return static_cast<unsigned>(dc->State.Palette->Entries.size());
}
