#pragma once
// A still picture other than a JPEG (BMP, ICO, WMF, EMF), loaded by the saver's own picture
// holder, so that its size is the size the show gives it, and made smaller in its own format:
//
// - BMP and ICO are drawn as the show draws them, on black, scaled by libvips, and written
//   again: a 24-bit BMP, or an icon of one opaque 32-bit image.
// - A placeable WMF keeps every record: its header's units per inch grow, which draws it
//   smaller, as sharp as before.
// - A WMF without the placeable header, or an EMF, takes its size from its drawing or its
//   recording device, which cannot be changed without changing what it draws: it cannot be
//   made smaller here.
#include <memory>
#include <string>

#include "platform/core/Types.h"

class TPicture;

namespace corvessa_pak {

class TStillPicture {
public:
    // path is in the saver's form; raises the picture holder's exception when it does not load.
    explicit TStillPicture(const std::string& path);
    ~TStillPicture();
    TStillPicture(const TStillPicture&) = delete;
    TStillPicture& operator=(const TStillPicture&) = delete;

    TSize Size() const;
    // The file made to fit inside box, in its own format. Raises Exception saying why when
    // the picture cannot be made smaller.
    std::string FittedTo(TSize box) const;

private:
    std::string FPath;
    std::string FExtension;  // lower case, with its dot
    std::unique_ptr<TPicture> FPicture;
};

// An icon file holding one 32-bit image of the given pixels (0x00RRGGBB, rows top-down),
// fully opaque.
std::string OpaqueIconFile(TSize size, const uint32_t* pixels);

}  // namespace corvessa_pak
