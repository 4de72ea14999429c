/*
 * Works out which part of the screen the logo visibly covers and which part a slide covers, so
 * that the two can be compared. The logo comes from the GIF stored in the form's layout resource;
 * its visible part is measured once, relative to its own corner, and then moved to its place for
 * each screen size asked about. A logo that is missing or does not load ends as an empty
 * rectangle.
 */
#include "tools/corvessa-pak/LogoPlace.h"

#include <optional>

#include "gif/GIFImage.h"
#include "platform/core/Resources.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Surface.h"
#include "platform/layout/LayoutParser.h"
#include "shell/SlidePlacement.h"

namespace corvessa_pak {

namespace {

struct TLogo {
    TSize Size;
    TRect Shown;  // from the logo's top-left corner
};

const TLayoutObject* Child(const TLayoutObject& parent, const std::string& name)
{
    for (const TLayoutObject& child : parent.Children)
        if (child.Name == name) return &child;
    return nullptr;
}

// The stored "Data" of the GIF control: a 32-bit length, then the file.
std::optional<std::vector<uint8_t>> LogoFile()
{
    const auto layout = FindResource("TSaverForm");
    if (!layout) return std::nullopt;
    const TLayoutObject form = ParseLayout(*layout);
    const TLayoutObject* logo = Child(form, "LOGO");
    if (!logo) return std::nullopt;
    for (const TLayoutProperty& property : logo->Properties)
        if (property.Name == "Data" && property.Value.Bytes.size() > 4)
            return std::vector<uint8_t>(property.Value.Bytes.begin() + 4, property.Value.Bytes.end());
    return std::nullopt;
}

TLogo ReadLogo()
{
    TLogo logo;
    const auto file = LogoFile();
    if (!file) return logo;
    TMemoryStream stream;
    stream.WriteBuffer(file->data(), static_cast<int32_t>(file->size()));
    // Writing left the position at the end, and the loader reads from the current position.
    stream.SetPosition(0);
    GIFImage::TGIFImage gif(nullptr);
    if (!gif.LoadFromStream(stream)) return logo;
    logo.Size = {gif.ImageWidth(), gif.ImageHeight()};
    const TBitmap* first = gif.FirstFrameBitmap();
    const TSurface* pixels = first ? first->Surface() : nullptr;
    if (!pixels) return logo;
    for (int y = 0; y < pixels->Height(); ++y)
        for (int x = 0; x < pixels->Width(); ++x)
            if ((pixels->PixelColor(x, y) & 0xFFFFFF) != 0) logo.Shown = UnionRect(logo.Shown, Bounds(x, y, 1, 1));
    return logo;
}

}  // namespace

TRect LogoShownOn(TSize screen)
{
    // Read at the first call and kept, since nothing in it depends on the screen.
    static const TLogo logo = ReadLogo();
    if (logo.Shown.IsEmpty()) return {};
    // As the show places it (Slideshow.cpp): halves rounded towards zero.
    return OffsetRect(logo.Shown, screen.cx / 2 - logo.Size.cx / 2, screen.cy - logo.Size.cy / 2 - SlideLift);
}

TRect SlideOn(TSize screen, TSize slide)
{
    const TPoint place = SlideTopLeft(screen, slide, SlideLift);
    // Cut to the screen, so a slide larger than it counts only with the part that shows.
    return IntersectRect(Bounds(place.X, place.Y, slide.cx, slide.cy), Rect(0, 0, screen.cx, screen.cy));
}

}  // namespace corvessa_pak
