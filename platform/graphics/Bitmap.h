#pragma once
// A picture held in memory: a GDI bitmap with an optional palette and a canvas to draw on
// it. Reads and writes BMP files.
//
// Ownership: the bitmap owns its HBITMAP, its HPALETTE, and the memory DC behind its canvas;
// all three go with it. Handle() lends the HBITMAP (taking it out of the canvas's DC, so it
// can be selected elsewhere); Canvas() puts it back.
#include <cstdint>
#include <memory>

#include "platform/graphics/Graphic.h"

class TCanvas;
class TSurface;

// pfDevice is the screen's format (32 bits, or 8 on an 8-bit screen).
enum TPixelFormat { pfDevice, pf1bit, pf8bit, pf32bit };

class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void SetWidth(int width) override { SetSize(width, FHeight); }
    void SetHeight(int height) override { SetSize(FWidth, height); }
    // Keeps the pixels that stay inside; new ones are black (index 0).
    void SetSize(int width, int height);
    bool Empty() const override { return !FHandle; }

    // A 1-bit picture whose colours are black then white. Setting it converts the pixels:
    // to monochrome, white becomes 1 and every other colour 0.
    bool Monochrome() const;
    void SetMonochrome(bool monochrome);
    TPixelFormat PixelFormat() const;
    void SetPixelFormat(TPixelFormat format);

    HBITMAP Handle();
    HPALETTE Palette() const override { return FPalette; }
    TCanvas* Canvas() const;
    // Row y, top row first, in the surface's own layout. EInvalidGraphic outside the picture.
    uint8_t* ScanLine(int y);
    const TSurface* Surface() const;  // null when empty
    // Takes over a surface made elsewhere (a decoded picture) as the new picture.
    void AssignSurface(std::unique_ptr<TSurface> surface);

    void Draw(TCanvas& canvas, const TRect& rect) const override;
    // A BMP file; "Bitmap image is not valid" when it is not one.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;  // nothing for an empty bitmap
    std::unique_ptr<TGraphic> Clone() const override;
    // Copies another TBitmap (pixels, colours, palette); null empties this one.
    void Assign(const TPersistent* source) override;

    // Stored in layouts as a 32-bit length followed by the BMP file.
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) const override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

private:
    class TBitmapCanvas;
    friend class TBitmapCanvas;

    void SetImage(HBITMAP handle, HPALETTE palette);
    void ConvertTo(int bitsPerPixel);
    int DeviceBits() const;
    void SelectIntoCanvas() const;

    HBITMAP FHandle = nullptr;
    HPALETTE FPalette = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    TPixelFormat FFormat = pfDevice;  // what SetSize makes
    // The canvas and its DC are made on first use, also by const drawing.
    mutable HDC FDC = nullptr;
    mutable std::unique_ptr<TCanvas> FCanvas;
};
