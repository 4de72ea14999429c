#pragma once
// A JPEG picture, at true colour, or on a screen of 256 colours or fewer at 8 bits with a
// palette of its own (but for CMYK files, see DecodeJpeg). Loading goes through the file as
// far as anything can make it fail; the pixels are decoded where they are drawn, a part at a
// time (see TJpegRegionDecoder), except for files whose parts cannot come out as the whole
// does, which are decoded whole at once. The file's bytes are kept, and saving writes them
// back unchanged.
//
// Ownership: the image owns its decoded part, its palette and its region decoder; its bytes
// are shared with copies and with the decoder, and never change.
#include <memory>
#include <string>

#include "platform/graphics/Graphic.h"

class TBitmap;
class TJpegRegionDecoder;

enum TJpegPixelFormat { jf24Bit, jf8Bit };

class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    // A JPEG keeps the size it was encoded at: as on the original platform, setting it does
    // nothing.
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    bool Empty() const override { return !FData; }
    HPALETTE Palette() const override { return FPalette.get(); }
    // How the decoded picture is held.
    TJpegPixelFormat PixelFormat() const;

    // Decodes the part of the picture that lands inside the canvas's clipping first, when it
    // is not held yet.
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
    // What a load or a copy leaves the picture holding.
    struct TContent {
        std::shared_ptr<const std::string> Data;
        int Width = 0, Height = 0;
        std::unique_ptr<TJpegRegionDecoder> Decoder;  // null when the whole picture is decoded
        std::unique_ptr<TBitmap> Shown;               // the decoded part, if any
        TRect ShownArea;                              // where it lies in the picture
        TOwnedPalette Palette;                        // 8-bit pictures only
    };

    void Load(std::string data);
    void Hold(TContent content);
    // The picture's pixels that drawing into rect of dc sets.
    TRect DrawnArea(HDC dc, const TRect& rect) const;
    void Decode(const TRect& area) const;

    std::shared_ptr<const std::string> FData;  // null when empty
    int FWidth = 0;
    int FHeight = 0;
    TOwnedPalette FPalette;
    // Drawing, also const drawing, decodes.
    mutable std::unique_ptr<TJpegRegionDecoder> FDecoder;
    mutable std::unique_ptr<TBitmap> FShown;
    mutable TRect FShownArea;
};
