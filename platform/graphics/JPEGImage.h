#pragma once
// A JPEG picture. Loading decodes it at once at full size: to 24-bit colour, or on a screen of
// 256 colours or fewer to 8 bits with a palette of its own (but for CMYK files, see
// DecodeJpeg). The file's bytes are kept, and saving writes them back unchanged.
//
// Ownership: the image owns its decoded bitmap and its palette.
#include <memory>
#include <string>

#include "platform/graphics/Graphic.h"

class TBitmap;

enum TJpegPixelFormat { jf24Bit, jf8Bit };

class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    int Width() const override;
    int Height() const override;
    // A JPEG keeps the size it was encoded at: as on the original platform, setting it does
    // nothing.
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    bool Empty() const override;
    HPALETTE Palette() const override { return FPalette.get(); }
    // How the decoded picture is held.
    TJpegPixelFormat PixelFormat() const;

    void Draw(TCanvas& canvas, const TRect& rect) const override;
    // Reads the rest of the stream as one JPEG file. Raises EInvalidGraphic("JPEG error #<n>")
    // when libjpeg refuses it; the picture held before stays on any error.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;
    std::unique_ptr<TGraphic> Clone() const override;
    // Copies another TJPEGImage; null empties this one.
    void Assign(const TPersistent* source) override;
    // Stored in layouts as a 32-bit length followed by the file.
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) const override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

private:
    struct TPaletteRelease {
        void operator()(HPALETTE palette) const;
    };
    using TOwnedPalette = std::unique_ptr<TGdiPalette, TPaletteRelease>;

    void Load(std::string data);
    void Hold(std::string data, std::unique_ptr<TBitmap> bitmap, TOwnedPalette palette);

    std::string FData;
    std::unique_ptr<TBitmap> FBitmap;  // null when empty
    TOwnedPalette FPalette;            // 8-bit pictures only
};
