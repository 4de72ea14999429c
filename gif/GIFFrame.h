#pragma once
// TGIFFrame: one image of a GIF stream, as read and decoded.
//
// Ownership: the frame owns its four bitmaps and, when HasLocalPalette, its own colour
// table; Palette otherwise points at the control's GlobalPalette, which the frame never
// frees. Image links back to the control that owns the frame.
#include <cstdint>
#include <memory>

#include "gif/FrameContext.h"
#include "gif/FrameShape.h"
#include "gif/GIFTypes.h"

class TBitmap;
class TStream;

namespace GIFImage {

class TGIFImage;

class TGIFFrame {
public:
    explicit TGIFFrame(TGIFImage* owner);
    ~TGIFFrame();
    TGIFFrame(const TGIFFrame&) = delete;
    TGIFFrame& operator=(const TGIFFrame&) = delete;

    // Reads the image descriptor at the stream's position, its colour table and image data,
    // and builds the bitmaps. False for a stream that is not at an image or an image of no
    // width or height; read errors and bitmap errors are raised.
    bool ReadFrame(TStream& stream, const TFrameContext& context);
    // ReadFrame's steps before the image data, at which the stream is left; False as there.
    bool ReadLayout(TStream& stream, const TFrameContext& context);

    // Memory of the buffers ReadFrame builds: those the frame keeps (bitmap, mask, save
    // areas), and the rows it decodes into, which go once the bitmaps are built. Save areas
    // take the screen's format and are counted at its largest, 32 bits a pixel.
    uint64_t KeptBytes() const;
    uint64_t DecodingBytes() const;

    // What decoding the frame's image data needs of it.
    TFrameShape Shape() const { return {Width, Height, Interlaced, Transparent, TransparentIndex}; }

    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    TGIFImage* Image;               // the owning control
    int32_t LocalColorBits = 0;     // 1..8 with a local table, else 0
    int32_t Delay = 0;              // milliseconds
    TGIFDisposal Disposal = gdNone;
    bool HasLocalPalette = false;
    bool Interlaced = false;
    bool Transparent = false;
    uint8_t TransparentIndex = 0;   // copied whether or not Transparent is set
    TGifPalette* Palette = nullptr; // the local table, or the control's GlobalPalette
    std::unique_ptr<TBitmap> Bitmap;      // 8 bits a pixel; empty until read
    std::unique_ptr<TBitmap> Mask;        // 1 bit, set where transparent; only when Transparent
    std::unique_ptr<TBitmap> SavedImage;  // save areas for gdRestorePrevious
    std::unique_ptr<TBitmap> SavedMask;

private:
    bool ReadDescriptor(TStream& stream, TGifPalette& globalPalette);
    void ApplyControlExtension(const TControlExtension& extension, TGIFVersion version);
    void BuildBitmaps(TStream& stream, const TFrameContext& context);

    std::unique_ptr<TGifPalette> FLocalPalette;
};

// Bytes of a bitmap of that size and depth, its rows 4-byte aligned as surfaces keep them.
uint64_t BitmapBytes(int64_t width, int64_t height, int bitsPerPixel);

}  // namespace GIFImage
