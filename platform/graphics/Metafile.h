#pragma once
// A metafile picture: a Windows metafile (WMF, placeable or not) or an enhanced metafile
// (EMF), told apart by their headers. Loading draws it once into pixels at the size its header
// gives at 96 dots per inch (see ConvertWmf and ConvertEmf for where the size comes from);
// Draw scales those pixels. The file's bytes are kept, and saving writes them back unchanged.
//
// What the metafile leaves undrawn is black and the picture is drawn opaque: on the saver's
// black window that is what an undrawn background looks like, and a metafile played onto a
// black canvas on Windows looks the same.
//
// Ownership: the metafile owns its rendered bitmap.
#include <memory>
#include <string>

#include "platform/graphics/Graphic.h"
#include "platform/graphics/MetafileDrawing.h"

class TBitmap;

class TMetafile : public TGraphic {
public:
    TMetafile();
    ~TMetafile() override;
    TMetafile(const TMetafile&) = delete;
    TMetafile& operator=(const TMetafile&) = delete;

    int Width() const override;
    int Height() const override;
    // Draws the metafile anew at the given size.
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    bool Empty() const override;
    // True for an EMF file, false for a WMF file.
    bool Enhanced() const { return FDrawing.Enhanced; }

    void Draw(TCanvas& canvas, const TRect& rect) const override;
    // Reads the rest of the stream as one metafile. EInvalidGraphic("Metafile is not valid")
    // when it is none or is damaged; the picture held before stays on any error.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;
    std::unique_ptr<TGraphic> Clone() const override;
    // Copies another TMetafile; null empties this one.
    void Assign(const TPersistent* source) override;
    // Stored in layouts as a 32-bit length followed by the file.
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) const override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

private:
    void Load(std::string data);
    void Render(int width, int height);

    std::string FData;
    TMetafileDrawing FDrawing;
    std::unique_ptr<TBitmap> FBitmap;  // null when empty
};
