#pragma once
// An abstract picture that can be loaded, saved and drawn onto a canvas. TPicture picks the
// concrete class by file extension; TBitmap is the built-in one.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/graphics/Gdi.h"

class TCanvas;
class TStream;

class TGraphic : public TPersistent {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    virtual bool Empty() const = 0;
    // The picture's colour palette, owned by the graphic; null when it has none.
    virtual HPALETTE Palette() const { return nullptr; }

    // Draws the whole picture into rect of the canvas, scaled to fit it.
    virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;

    // Streams hold the picture's own file format, read from or written at the current
    // position. A reader raises EInvalidGraphic when the data is not a valid picture.
    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) const = 0;
    void LoadFromFile(const std::string& fileName);  // a system path
    void SaveToFile(const std::string& fileName) const;

    // A new graphic of the same class holding the same picture.
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

    // A picture stored inside a layout (TPicture's "Data"): by default the file format
    // itself; a class whose format does not know its own length stores one first.
    virtual void ReadData(TStream& stream) { LoadFromStream(stream); }
    virtual void WriteData(TStream& stream) const { SaveToStream(stream); }

    bool Modified() const { return FModified; }
    void SetModified(bool modified) { FModified = modified; }
    // Fired after the picture has changed.
    TNotifyEvent OnChange;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    void Changed();

private:
    bool FModified = false;
};
