#pragma once
// A holder for one picture of any registered format. LoadFromFile picks the graphic class
// by the file's extension; stored layouts carry the picture in the binary property "Data":
// one length byte, the graphic's class name, then the graphic's own stored data.
//
// Ownership: the picture owns its graphic.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/graphics/Graphic.h"

class TBitmap;

class TPicture : public TPersistent {
public:
    using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

    TPicture();
    ~TPicture() override;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // Makes files with this extension (without its dot, any letter case) load through
    // graphics made by factory. "bmp", "jpg", "jpeg", "ico", "wmf" and "emf" are known from the start.
    static void RegisterFileFormat(const std::string& extension, TGraphicFactory factory);

    // Raises EInvalidGraphic("Unknown picture file extension (.<ext>)") before opening the
    // file when no format claims the extension. On any error the held picture is kept.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Holds a copy of graphic (none for null).
    void SetGraphic(const TGraphic* graphic);
    // The held picture as a bitmap; anything else is replaced by a new empty bitmap first.
    TBitmap* Bitmap();

    // Copies another picture or a graphic; null empties this one.
    void Assign(const TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

    // Fired after the held picture has been replaced or has changed.
    TNotifyEvent OnChange;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

private:
    void Hold(std::unique_ptr<TGraphic> graphic);
    void ReadData(TStream& stream);
    void WriteData(TStream& stream) const;

    std::unique_ptr<TGraphic> FGraphic;
};
