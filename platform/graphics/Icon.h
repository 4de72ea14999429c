#pragma once
// An icon picture. Of an icon file's images it shows the largest (see DecodeIcon), at its own
// size, and draws it the way Windows draws icons: where the icon is transparent
// what is already on the canvas stays. The file's bytes are kept, and saving writes them back
// unchanged.
//
// Ownership: the icon owns its bitmaps.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Graphic.h"

class TBitmap;

class TIcon : public TGraphic {
public:
    TIcon();
    ~TIcon() override;
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;

    int Width() const override;
    int Height() const override;
    // EInvalidOperation("Cannot change the size of an icon").
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    bool Empty() const override;

    // Images with an AND mask: the mask ANDed onto the canvas, then the image XORed on.
    // 32-bit images with alpha and PNG images: blended onto the canvas. Scaled to rect.
    void Draw(TCanvas& canvas, const TRect& rect) const override;
    // Reads one icon file from the stream's position up to the end of its last image; the
    // stream is left after it. EInvalidGraphic for a damaged file; the picture held before
    // stays on any error.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;
    std::unique_ptr<TGraphic> Clone() const override;
    // Copies another TIcon; null empties this one.
    void Assign(const TPersistent* source) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

private:
    void Hold(std::string data, std::unique_ptr<TBitmap> image, std::unique_ptr<TBitmap> mask,
              std::vector<uint8_t> alpha);

    std::string FData;
    std::unique_ptr<TBitmap> FImage;  // 32 bits; null when empty
    std::unique_ptr<TBitmap> FMask;   // 1 bit, 1 = transparent; null when the image has none
    std::vector<uint8_t> FAlpha;      // per pixel, rows top first; empty when not blended
};
