#pragma once
// Owners for the system's GDI handles, so that every one goes back on every way out.
#include <windows.h>

#include <memory>
#include <type_traits>

struct TGdiObjectRelease {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct TMemoryDCRelease {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

// A font, pen, brush or bitmap.
template <class THandle>
using TOwnedGdiObject = std::unique_ptr<std::remove_pointer_t<THandle>, TGdiObjectRelease>;
using TOwnedFont = TOwnedGdiObject<HFONT>;
using TOwnedBitmap = TOwnedGdiObject<HBITMAP>;
// A memory DC made by CreateCompatibleDC.
using TOwnedMemoryDC = std::unique_ptr<std::remove_pointer_t<HDC>, TMemoryDCRelease>;

// Selects object into dc for as long as it lives, then puts back what was there.
class TSelection {
public:
    TSelection(HDC dc, HGDIOBJ object) : FDC(dc), FPrevious(SelectObject(dc, object)) {}
    ~TSelection() { SelectObject(FDC, FPrevious); }
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;

private:
    HDC FDC;
    HGDIOBJ FPrevious;
};

// A 32-bit top-down DIB section and the memory DC it is selected into. Its pixels are
// 0x00RRGGBB words, rows Width apart, as the platform's surfaces hold them.
class TDibCanvas {
public:
    TDibCanvas(int width, int height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        FBitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        FDC.reset(CreateCompatibleDC(nullptr));
        if (!FBitmap || !FDC) return;
        FPixels = static_cast<uint32_t*>(bits);
        FPrevious = SelectObject(FDC.get(), FBitmap.get());
    }
    ~TDibCanvas()
    {
        if (FDC && FPixels) SelectObject(FDC.get(), FPrevious);
    }
    TDibCanvas(const TDibCanvas&) = delete;
    TDibCanvas& operator=(const TDibCanvas&) = delete;

    // Null when the system could not make the section.
    uint32_t* Pixels() const { return FPixels; }
    HDC DC() const { return FDC.get(); }

private:
    TOwnedBitmap FBitmap;
    TOwnedMemoryDC FDC;
    uint32_t* FPixels = nullptr;
    HGDIOBJ FPrevious = nullptr;
};
